#include "answer_illustrations.h"
#include "answer_document.h"
#include "quiz_style.h"
#include "rtf_reader.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quiz::ui {
namespace {

constexpr double hundredthsMmPerInch = 2540.0;
constexpr double pixelsPerInch = 96.0;

int pixelsFromHundredthsMm(double hundredthsMm) {
    return static_cast<int>(std::lround(hundredthsMm * pixelsPerInch / hundredthsMmPerInch));
}

QString readDocumentText() {
    QFile source(u":/answer_document.rtf"_s);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray rtf = source.readAll();
    const RtfResult result = readRtf(std::string_view(rtf.constData(), std::size_t(rtf.size())));
    if (const auto* error = std::get_if<RtfError>(&result)) {
        // A broken build asset: say so instead of reading half a text aloud.
        std::fprintf(stderr, "light-quanta-quiz: the document of question 12: %s at byte %zu\n",
                     error->message.c_str(), error->offset);
        return {};
    }
    QStringList paragraphs;
    for (const auto& paragraph : std::get<RtfText>(result).paragraphs)
        paragraphs << QString::fromStdU16String(paragraph);
    return paragraphs.join(u'\n');
}

// OLE1 as a screen reader meets it: a read-only document whose text it can read, with
// nothing to select and no caret.
class AccessibleDocument final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleDocument(AnswerDocumentView* view)
        : QAccessibleWidget(view, QAccessible::Document) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override {
        return documentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(documentText().size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString documentText() const {
        return static_cast<const AnswerDocumentView*>(widget())->documentText();
    }
};

// Qt knows neither illustration's class and would offer both as plain widgets.
QAccessibleInterface* accessibleIllustration(const QString& className, QObject* object) {
    if (className == QLatin1StringView(AnswerPictureView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1StringView(AnswerDocumentView::staticMetaObject.className()))
        return new AccessibleDocument(static_cast<AnswerDocumentView*>(object));
    return nullptr;
}

} // namespace

AnswerPictureView::AnswerPictureView(QWidget* parent)
    : QWidget(parent), m_picture(u":/answer_picture.gif"_s) {
    // Before the name: setting it makes Qt build and keep the accessible interface.
    QAccessible::installFactory(accessibleIllustration);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(u"Графики 1, 2 и 3 зависимости силы фототока от напряжения"_s);
    setAccessibleDescription(
        u"1. Прямая, выходящая из начала координат. 2. Кривая начинается левее вертикальной "
        u"оси, растет и выходит на горизонтальный участок насыщения. 3. Кривая, которая "
        u"растет все быстрее."_s);
}

void AnswerPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // On a high-DPI screen each picture pixel covers ratio × ratio device pixels. At a whole
    // ratio it is copied into a square of them, as sharp as at 96 DPI; at 1.25 or 1.5 that
    // would draw some strokes a device pixel thicker than their neighbours, so the picture
    // is filtered there instead.
    const qreal ratio = devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
    painter.drawImage(QPoint(0, 0), m_picture);
}

AnswerDocumentView::AnswerDocumentView(QWidget* parent)
    : QFrame(parent), m_text(readDocumentText()) {
    QAccessible::installFactory(accessibleIllustration);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(quizFont({.points = answerDocumentFontPointSize}));
    setAccessibleName(u"Фотоэлементы 1 и 2"_s);
    setAccessibleDescription(m_text);
}

QSize AnswerDocumentView::pageSize() {
    return {pixelsFromHundredthsMm(answerDocumentWidthHundredthsMm),
            pixelsFromHundredthsMm(answerDocumentHeightHundredthsMm)};
}

void AnswerDocumentView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect page(contentsRect().topLeft(), pageSize());
    painter.fillRect(page, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font());
    // The lines are drawn where the page puts them, so they break as laid out whatever
    // the stand-in face's widths; drawText keeps every run of spaces.
    const int ascent = painter.fontMetrics().ascent();
    for (const AnswerDocumentLine& line : answerDocumentLines)
        painter.drawText(page.left(),
                         page.top() + pixelsFromHundredthsMm(line.topHundredthsMm) + ascent,
                         QString::fromUtf16(line.text.data(), qsizetype(line.text.size())));
    if (hasFocus()) {
        // A dotted mark round the page, the classic look of a focused document box.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(page.adjusted(0, 0, -1, -1));
    }
}

QWidget* createAnswerPicture(QWidget& window) {
    return new AnswerPictureView(&window);
}
QWidget* createAnswerDocument(QWidget& window) {
    return new AnswerDocumentView(&window);
}

} // namespace quiz::ui
