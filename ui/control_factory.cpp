#include "control_factory.h"
#include "answer_illustrations.h"
#include "fallback_faces.h"
#include "qt_text.h"
#include "quiz_style.h"
#include "submit_button.h"

#include <QLabel>
#include <QLineEdit>
#include <limits>

namespace quiz::ui {
namespace {

QLabel* createLabel(QWidget& window, Role role, const QString& text) {
    auto* label = new QLabel(&window);
    // Texts are shown as they stand: a quote in a prompt must not make it rich text. The
    // format comes first: setting it sets the text again (QLabel of Qt 6.4 and 6.8), and a
    // screen reader would hear of each setting as a change of the label's name.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::NoFocus);

    // Labels sit on the button face but say which text colour they use themselves.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    switch (role) {
    case Role::Heading:
        palette.setColor(QPalette::WindowText, headingColour);
        break;
    case Role::Prompt:
        palette.setColor(QPalette::WindowText, promptColour);
        break;
    case Role::AnswersCaption:
        palette.setColor(QPalette::WindowText, answersCaptionColour);
        break;
    default:
        palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
        break;
    }
    label->setPalette(palette);
    return label;
}

QLineEdit* createAnswerField(QWidget& window) {
    auto* field = new QLineEdit(&window);
    // The field sets no limit of its own: whatever the learner types is the answer.
    field->setMaxLength(std::numeric_limits<int>::max());
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, answerFieldColour);
    field->setPalette(palette);
    // A character the stand-in faces lack is drawn from an installed face, not as a box.
    drawTypedCharacters(*field);
    return field;
}

QWidget* createWidget(QWidget& window, Role role, const QString& text) {
    switch (role) {
    case Role::AnswerField:
        return createAnswerField(window);
    case Role::SubmitButton:
        return new SubmitButton(text, &window);
    case Role::Picture:
        return new AnswerPictureView(&window);
    case Role::Document:
        return new AnswerDocumentView(&window);
    default:
        return createLabel(window, role, text);
    }
}

} // namespace

QWidget* createControl(QWidget& window, const ControlLayout& layout, std::string_view name,
                       const QString& text) {
    QWidget* control = createWidget(window, layout.role, text);
    control->setObjectName(toQString(name));
    control->setGeometry(toPixels(layout.box));
    if (layout.font)
        control->setFont(quizFont(*layout.font));
    return control;
}

void setUpWindow(QWidget& window, std::string_view name, const QString& title, int clientWidth,
                 int clientHeight) {
    window.setObjectName(toQString(name));
    window.setWindowTitle(title);
    window.resize(toPixels(clientWidth), toPixels(clientHeight));
    window.setBackgroundRole(QPalette::Button);
    window.setAutoFillBackground(true);
}

} // namespace quiz::ui
