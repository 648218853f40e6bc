#include "answer_illustrations.h"
#include "image_resource.h"
#include "qt_text.h"
#include "quiz_style.h"

#include <answer_document.h>
#include <rtf_reader.h>

#include <QFile>
#include <QPainter>
#include <QRawFont>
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

// The laid-out lines as glyphs placed on the page, their baselines on whole pixels, in
// `face` at exactly its size in points: 10 pt is 13⅓ pixels, where a QFont of Qt 6.4 or 6.8
// would round its size to 13 and leave every line some 10 pixels short of the page's width. Every
// glyph keeps its place, so runs of spaces are drawn as that many spaces.
QList<QGlyphRun> documentLines(const QFont& face) {
    QRawFont font = QRawFont::fromFont(face);
    font.setPixelSize(face.pointSizeF() * pixelsPerInch / pointsPerInch);
    const int ascent = static_cast<int>(std::lround(font.ascent()));
    QList<QGlyphRun> lines;
    for (const AnswerDocumentLine& line : answerDocumentLines) {
        const QList<quint32> glyphs = font.glyphIndexesForString(toQString(line.text));
        QList<QPointF> positions;
        QPointF pen(0, pixelsFromHundredthsMm(line.topHundredthsMm) + ascent);
        for (const QPointF& advance :
             font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances)) {
            positions << pen;
            pen += advance;
        }
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        lines << run;
    }
    return lines;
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

AnswerDocumentView::AnswerDocumentView(QWidget* parent)
    : QFrame(parent), m_text(readDocumentText()) {
    // Two pixels for the classic recessed border of a document box (see paintEvent).
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(quizFont(documentFont));
    m_lines = documentLines(font());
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
    for (const QGlyphRun& line : m_lines)
        painter.drawGlyphRun(page.topLeft(), line);
    if (hasFocus()) {
        // A dotted mark round the page, the classic look of a focused document box.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(page.adjusted(0, 0, -1, -1));
    }
}

} // namespace quiz::ui
