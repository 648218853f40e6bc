#include <answer_document.h>
#include <qt_text.h>
#include <question_bank.h>
#include <window_layouts.h>
#include <window_texts.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quiz;
using namespace quiz::ui;

// The peer for the steps: each question window as a Qt developer would typically write it,
// from the quiz's own texts (window_texts.h), boxes and font sizes, in plain widgets: QLabels, a
// QLineEdit and a QPushButton at fixed places, the picture in a QLabel, the document's lines in a
// QLabel on a white frame. Each window is made when it is first needed; its button hides it and
// shows the next, the last one a result window with its count.
namespace {

QRect pixels(const Box& box) {
    return {box.left / twipsPerPixel, box.top / twipsPerPixel, box.width / twipsPerPixel,
            box.height / twipsPerPixel};
}

QFont fontOf(const FontStyle& style) {
    QFont font(u"Liberation Sans"_s);
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    return font;
}

QWidget* makeControl(QWidget& window, const ControlLayout& control, const Question& question,
                     const std::function<void()>& next) {
    QWidget* widget = nullptr;
    switch (control.role) {
    case Role::AnswerField:
        widget = new QLineEdit(&window);
        break;
    case Role::SubmitButton: {
        auto* button = new QPushButton(controlText(control, question), &window);
        QObject::connect(button, &QPushButton::clicked, &window, next);
        widget = button;
        break;
    }
    case Role::Picture: {
        auto* picture = new QLabel(&window);
        picture->setPixmap(QPixmap(u":/answer_picture.gif"_s));
        widget = picture;
        break;
    }
    case Role::Document: {
        auto* page = new QFrame(&window);
        page->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        page->setAutoFillBackground(true);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
        QStringList lines;
        for (const AnswerDocumentLine& line : answerDocumentLines)
            lines << toQString(line.text);
        auto* text = new QLabel(lines.join(u'\n'), page);
        text->setFont(fontOf(documentFont));
        text->move(2, 2);
        widget = page;
        break;
    }
    default: {
        auto* label = new QLabel(controlText(control, question), &window);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
    }
    }
    widget->setGeometry(pixels(control.box));
    if (control.font)
        widget->setFont(fontOf(*control.font));
    return widget;
}

std::unique_ptr<QWidget> questionWindow(const Question& question,
                                        const std::function<void()>& next) {
    const QuestionWindowLayout& layout = questionWindowLayout(question.windowName);
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(toQString(question.caption));
    window->setFixedSize(layout.clientWidth / twipsPerPixel, layout.clientHeight / twipsPerPixel);
    makeControl(
        *window,
        {.name = "Label2", .role = Role::Prompt, .box = layout.promptBox, .font = promptFont},
        question, next);
    for (const auto& controls : {layout.fixedControls, layout.answerArea})
        for (const ControlLayout& control : controls)
            makeControl(*window, control, question, next);
    return window;
}

std::unique_ptr<QWidget> resultWindow() {
    const ResultWindowLayout& layout = resultWindowLayout();
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(toQString(resultTitle));
    window->setFixedSize(layout.clientWidth / twipsPerPixel, layout.clientHeight / twipsPerPixel);
    for (const ControlLayout& control : layout.controls) {
        auto* label = new QLabel(control.role == Role::Count ? u"0"_s : toQString(countCaptionText),
                                 window.get());
        label->setGeometry(pixels(control.box));
        if (control.font)
            label->setFont(fontOf(*control.font));
    }
    return window;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QuestionBank& bank = QuestionBank::standard();
    std::vector<std::unique_ptr<QWidget>> windows;
    std::function<void()> showNext = [&] {
        if (!windows.empty())
            windows.back()->hide();
        const std::size_t number = windows.size() + 1;
        windows.push_back(number <= bank.questionCount()
                              ? questionWindow(bank.questionAt(number), showNext)
                              : resultWindow());
        QWidget& window = *windows.back();
        window.show();
        window.activateWindow();
        if (auto* field = window.findChild<QLineEdit*>())
            field->setFocus();
    };
    showNext();
    return QApplication::exec();
}
