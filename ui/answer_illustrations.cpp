#include "answer_illustrations.h"
#include "image_resource.h"
#include "qt_text.h"
#include "quiz_style.h"

#include <answer_document.h>
#include <rtf_reader.h>

#include <QAccessible>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quiz::ui {
namespace {

constexpr double hundredthsMmPerInch = 2540.0;
constexpr double pixelsPerInch = 96.0;
constexpr double pointsPerInch = 72.0;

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
        paragraphs << toQString(paragraph);
    return paragraphs.join(u'\n');
}

} // namespace

AnswerPictureView::AnswerPictureView(QWidget* parent)
    : QWidget(parent), m_picture(readImageResource(u":/answer_picture.gif"_s, "gif")) {
    setFocusPolicy(Qt::NoFocus);
}

QString AnswerPictureView::spokenName() {
    return u"Графики 1, 2 и 3 зависимости силы фототока от напряжения"_s;
}

QString AnswerPictureView::spokenDescription() {
    return u"1. Прямая, выходящая из начала координат. 2. Кривая начинается левее вертикальной "
           u"оси, растет и выходит на горизонтальный участок насыщения. 3. Кривая, которая "
           u"растет все быстрее."_s;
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

// The laid-out lines as glyphs placed on the page, their baselines on whole pixels, in
// `face` at exactly its size in points: 10 pt is 13⅓ pixels, where a QFont of Qt 6.4 or 6.8
// would round its size to 13 and leave every line some 10 pixels short of the page's width.
// Every glyph keeps its place, so runs of spaces are drawn as that many spaces. Each line
// knows where it stands in `text` and where each of its characters is drawn, so that the
// caret and a screen reader find the text where it is seen.
QList<AnswerDocumentView::PlacedLine> AnswerDocumentView::placeLines(const QFont& face,
                                                                     const QString& text) {
    QRawFont font = QRawFont::fromFont(face);
    font.setPixelSize(face.pointSizeF() * pixelsPerInch / pointsPerInch);
    const int ascent = static_cast<int>(std::lround(font.ascent()));
    const auto spans = answerDocumentLineSpans(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    QList<PlacedLine> lines;
    for (std::size_t i = 0; i < answerDocumentLines.size(); ++i) {
        const AnswerDocumentLine& line = answerDocumentLines[i];
        const QList<quint32> glyphs = font.glyphIndexesForString(toQString(line.text));
        PlacedLine placed;
        const int baseline = pixelsFromHundredthsMm(line.topHundredthsMm) + ascent;
        QList<QPointF> positions;
        QPointF pen(0, baseline);
        for (const QPointF& advance :
             font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances)) {
            positions << pen;
            placed.edges << pen.x();
            pen += advance;
        }
        placed.edges << pen.x();
        placed.glyphs.setRawFont(font);
        placed.glyphs.setGlyphIndexes(glyphs);
        placed.glyphs.setPositions(positions);
        // Each line's boxes reach from its top to the next line's, as the lines are set.
        placed.top = pixelsFromHundredthsMm(line.topHundredthsMm);
        placed.bottom =
            pixelsFromHundredthsMm(line.topHundredthsMm + answerDocumentLineStepHundredthsMm);
        // A text that does not break into these lines leaves them out of the caret's reach.
        placed.start = spans ? static_cast<int>((*spans)[i].start) : -1;
        placed.end = spans ? static_cast<int>((*spans)[i].end) : -1;
        lines << placed;
    }
    return lines;
}

AnswerDocumentView::AnswerDocumentView(QWidget* parent)
    : QFrame(parent), m_text(readDocumentText()) {
    // Two pixels for the classic recessed border of a document box (see paintEvent).
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(quizFont(documentFont));
    m_lines = placeLines(font(), m_text);
}

QString AnswerDocumentView::spokenName() {
    return u"Фотоэлементы 1 и 2"_s;
}

QSize AnswerDocumentView::pageSize() {
    return {pixelsFromHundredthsMm(answerDocumentWidthHundredthsMm),
            pixelsFromHundredthsMm(answerDocumentHeightHundredthsMm)};
}

void AnswerDocumentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The classic sunken edge, two pixels wide: dark and darker at the top and left, light
    // and then the box's own face at the bottom and right. Filled as logical pixels, it
    // keeps its width on a high-DPI screen, where drawn lines are one device pixel thin.
    const QPalette& colours = palette();
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w - 1, 1, colours.color(QPalette::Dark));
    painter.fillRect(0, 0, 1, h - 1, colours.color(QPalette::Dark));
    painter.fillRect(1, 1, w - 3, 1, colours.color(QPalette::Shadow));
    painter.fillRect(1, 1, 1, h - 3, colours.color(QPalette::Shadow));
    painter.fillRect(0, h - 1, w, 1, colours.color(QPalette::Light));
    painter.fillRect(w - 1, 0, 1, h, colours.color(QPalette::Light));
    const QRect page(contentsRect().topLeft(), pageSize());
    painter.fillRect(page, Qt::white);
    painter.setPen(Qt::black);
    // The lines are drawn where the page puts them, so they break as laid out whatever
    // the stand-in face's widths.
    for (const PlacedLine& line : m_lines)
        painter.drawGlyphRun(page.topLeft(), line.glyphs);
    if (hasFocus()) {
        // A dotted mark round the page, the classic look of a focused document box.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(page.adjusted(0, 0, -1, -1));
    }
}

QPoint AnswerDocumentView::pageOrigin() const {
    return contentsRect().topLeft();
}

int AnswerDocumentView::lineIndexAt(int offset) const {
    if (m_lines.isEmpty() || m_lines.front().start < 0 || offset < 0 || offset > m_text.size())
        return -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (offset < m_lines[i].end)
            return static_cast<int>(i);
    return static_cast<int>(m_lines.size() - 1); // the end of the text
}

std::pair<int, int> AnswerDocumentView::lineAt(int offset) const {
    const int line = lineIndexAt(offset);
    if (line < 0)
        return {-1, -1};
    return {m_lines[line].start, m_lines[line].end};
}

int AnswerDocumentView::lineEndCaret(int line) const {
    const PlacedLine& placed = m_lines[line];
    if (line == m_lines.size() - 1 || placed.end == placed.start)
        return placed.end;
    const QChar last = m_text.at(placed.end - 1);
    return last.isSpace() ? placed.end - 1 : placed.end;
}

int AnswerDocumentView::caretNear(int line, qreal x) const {
    const PlacedLine& placed = m_lines[line];
    const int drawn = static_cast<int>(placed.edges.size()) - 1;
    int best = placed.start;
    for (int i = 0; i <= drawn && placed.start + i <= lineEndCaret(line); ++i)
        if (std::abs(placed.edges[i] - x) < std::abs(placed.edges[best - placed.start] - x))
            best = placed.start + i;
    return best;
}

QRect AnswerDocumentView::characterBox(int offset) const {
    const int line = lineIndexAt(offset);
    if (line < 0)
        return {};
    const PlacedLine& placed = m_lines[line];
    const int index = offset - placed.start;
    const int drawn = static_cast<int>(placed.edges.size()) - 1;
    QRectF box(0, placed.top, 0, placed.bottom - placed.top);
    if (index < drawn) {
        box.setLeft(placed.edges[index]);
        box.setRight(placed.edges[index + 1]);
    } else {
        // Drawn on no line: an empty box where the line ends.
        box.moveLeft(placed.edges.back());
    }
    const QRect aligned = box.toAlignedRect();
    return (index < drawn ? aligned : QRect(aligned.left(), aligned.top(), 0, aligned.height()))
        .translated(pageOrigin());
}

int AnswerDocumentView::offsetAt(QPoint point) const {
    const QPointF onPage = QPointF(point - pageOrigin()) + QPointF(0.5, 0.5);
    for (const PlacedLine& line : m_lines) {
        if (line.start < 0 || onPage.y() < line.top || onPage.y() >= line.bottom)
            continue;
        for (qsizetype i = 0; i + 1 < line.edges.size(); ++i)
            if (onPage.x() >= line.edges[i] && onPage.x() < line.edges[i + 1])
                return line.start + static_cast<int>(i);
    }
    return -1;
}

void AnswerDocumentView::setCaret(int offset) {
    offset = std::clamp(offset, 0, static_cast<int>(m_text.size()));
    if (offset == m_caret)
        return;
    m_caret = offset;
    QAccessibleTextCursorEvent moved(this, m_caret);
    QAccessible::updateAccessibility(&moved);
}

void AnswerDocumentView::keyPressEvent(QKeyEvent* event) {
    const int line = lineIndexAt(m_caret);
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (line < 0 || (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)) {
        QFrame::keyPressEvent(event);
        return;
    }
    const bool control = modifiers == Qt::ControlModifier;
    const int lastLine = static_cast<int>(m_lines.size() - 1);
    std::optional<int> to;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (control)
            break;
        if (!m_goalX)
            m_goalX = characterBox(m_caret).left() - pageOrigin().x();
        const int next = std::clamp(line + (event->key() == Qt::Key_Up ? -1 : 1), 0, lastLine);
        event->accept();
        setCaret(caretNear(next, *m_goalX));
        return;
    }
    case Qt::Key_Home:
        to = control ? 0 : m_lines[line].start;
        break;
    case Qt::Key_End:
        to = control ? static_cast<int>(m_text.size()) : lineEndCaret(line);
        break;
    case Qt::Key_Left:
        to = control ? std::nullopt : std::optional(m_caret - 1);
        break;
    case Qt::Key_Right:
        to = control ? std::nullopt : std::optional(m_caret + 1);
        break;
    default:
        break;
    }
    if (!to) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    m_goalX.reset();
    setCaret(*to);
}

void AnswerDocumentView::mousePressEvent(QMouseEvent* event) {
    // A click on a character puts the caret before it, as in any read-only text.
    if (event->button() == Qt::LeftButton) {
        if (const int offset = offsetAt(event->position().toPoint()); offset >= 0) {
            m_goalX.reset();
            setCaret(offset);
        }
    }
    QFrame::mousePressEvent(event);
}

} // namespace quiz::ui
