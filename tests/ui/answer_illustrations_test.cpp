#include "quiz_app_fixture.h"

#include <answer_document.h>
#include <answer_illustrations.h>
#include <qt_text.h>
#include <quiz_fonts.h>

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QRawFont>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Where a text has ink, in pixels from the start of its pen.
struct InkSpan {
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    qreal width() const { return right - left; }
};

// The ink of `text` in the embedded Liberation Sans at `pixels` per em, from the face's
// design alone: its outlines and advances in font units, scaled without hinting or rounding.
InkSpan designInk(const QString& text, qreal pixels) {
    QFile file(u":/fonts/LiberationSans-Regular.ttf"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QRawFont face(file.readAll(), 1, QFont::PreferNoHinting);
    face.setPixelSize(face.unitsPerEm());
    const qreal scale = pixels / face.unitsPerEm();
    const QList<quint32> glyphs = face.glyphIndexesForString(text);
    const QList<QPointF> advances =
        face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics | QRawFont::KernedAdvances);
    InkSpan span;
    qreal pen = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QRectF ink = face.boundingRect(glyphs[i]);
        if (!ink.isEmpty()) {
            span.left = std::min(span.left, (pen + ink.left()) * scale);
            span.right = std::max(span.right, (pen + ink.right()) * scale);
        }
        pen += advances[i].x();
    }
    return span;
}

// The columns of `shot` with a pixel at least half covered by black ink between the rows
// `top` and `bottom`, as an ink span from x 0: each edge found to the nearest pixel.
InkSpan drawnInk(const QImage& shot, int top, int bottom) {
    InkSpan span;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                span.left = std::min(span.left, qreal(x));
                span.right = std::max(span.right, qreal(x + 1));
            }
    return span;
}

} // namespace

class AnswerIllustrationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    // The graphs fill Image1 pixel for pixel: no scaling, border or margin.
    void pictureFillsItsBoxExactly() {
        QuizUnderTest quiz;
        QWidget* form8 = quiz.show(u"Form8"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form8));
        auto* picture = form8->findChild<QWidget*>(u"Image1"_s);
        QCOMPARE(picture->geometry(), QRect(72, 224, 378, 133));
        QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
        const QImage expected =
            QImage(u":/answer_picture.gif"_s).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
        QVERIFY(!picture->accessibleName().isEmpty());
        QVERIFY(!picture->accessibleDescription().isEmpty());
    }

    // A white four-inch page in the box's top-left corner, the box's button face around it.
    void documentPageSitsInTheTopLeftCorner() {
        QuizUnderTest quiz;
        QWidget* form12 = quiz.show(u"Form12"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form12));
        auto* document = form12->findChild<quiz::ui::AnswerDocumentView*>(u"OLE1"_s);
        QCOMPARE(document->geometry(), QRect(32, 240, 441, 185));
        QCOMPARE(quiz::ui::AnswerDocumentView::pageSize(), QSize(384, 167));

        const QImage shot = form12->grab().toImage();
        const QRect page(document->mapTo(form12, document->contentsRect().topLeft()),
                         QSize(384, 167));
        const QColor face = form12->palette().color(QPalette::Button);
        const auto colourAt = [&shot](int x, int y) { return shot.pixelColor(x, y); };
        // Inside the page, between the lines of text and right of the shortest line.
        QCOMPARE(colourAt(page.right() - 2, page.top() + 2), QColor(Qt::white));
        QCOMPARE(colourAt(page.right() - 2, page.bottom() - 2), QColor(Qt::white));
        QCOMPARE(colourAt(page.left() + 300, page.top() + 78), QColor(Qt::white));
        // Right of the page and below it, inside the box's border.
        QCOMPARE(colourAt(page.right() + 20, page.top() + 50), face);
        QCOMPARE(colourAt(page.left() + 100, page.bottom() + 6), face);
        QCOMPARE(colourAt(page.right() + 20, page.bottom() + 6), face);
        // And there is text on it: some ink in the first line.
        bool ink = false;
        for (int x = page.left(); x < page.left() + 200 && !ink; ++x)
            for (int y = page.top(); y < page.top() + 14 && !ink; ++y)
                ink = qGray(colourAt(x, y).rgb()) < 100;
        QVERIFY(ink);
    }

    // Every line is drawn at 10 pt, 13⅓ pixels at 96 DPI, with the widths the face gives
    // there: not at 13 pixels, where line 2 would end some 10 pixels short of the page's
    // right edge. Each line starts at the page's left edge.
    void documentLinesAtTenPoints_data() {
        QTest::addColumn<int>("line");
        for (int line = 1; line <= 11; ++line)
            if (!quiz::answerDocumentLines[std::size_t(line - 1)].text.empty())
                QTest::addRow("line %d", line) << line;
    }
    void documentLinesAtTenPoints() {
        QFETCH(int, line);
        QuizUnderTest quiz;
        QWidget* form12 = quiz.show(u"Form12"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form12));
        auto* document = form12->findChild<quiz::ui::AnswerDocumentView*>(u"OLE1"_s);
        const QRect pageRect(document->contentsRect().topLeft(),
                             quiz::ui::AnswerDocumentView::pageSize());
        const QImage page = document->grab().toImage().copy(pageRect);

        const quiz::AnswerDocumentLine& laidOut = quiz::answerDocumentLines[std::size_t(line - 1)];
        const QString text = quiz::ui::toQString(laidOut.text);
        // From the line's top to its baseline: ink of no other line reaches there.
        const int top = int(std::lround(laidOut.topHundredthsMm * 96.0 / 2540.0));
        const InkSpan drawn = drawnInk(page, top, top + 12);
        const InkSpan atTenPoints = designInk(text, 40.0 / 3);
        const InkSpan atThirteenPixels = designInk(text, 13);
        qInfo("ink %g to %g, %g wide; at 13 1/3 px %g to %g, %g wide; at 13 px %g wide", drawn.left,
              drawn.right, drawn.width(), atTenPoints.left, atTenPoints.right, atTenPoints.width(),
              atThirteenPixels.width());
        QVERIFY(std::abs(drawn.left - atTenPoints.left) <= 1.0);
        QVERIFY(std::abs(drawn.width() - atTenPoints.width()) <= 1.5);
        QVERIFY(std::abs(drawn.width() - atTenPoints.width()) <
                std::abs(drawn.width() - atThirteenPixels.width()));
    }

    // What a screen reader reads is the document's own text, read from its RTF.
    void documentTextComesFromTheRtf() {
        QuizUnderTest quiz;
        auto* document = quiz.show(u"Form12"_s)->findChild<quiz::ui::AnswerDocumentView*>();
        const QStringList paragraphs = document->documentText().split(u'\n');
        QCOMPARE(paragraphs.size(), 3);
        QVERIFY(paragraphs[0].startsWith(u"  1. Стеклянный баллон"_s));
        QVERIFY(paragraphs[1].isEmpty());
        QVERIFY(paragraphs[2].endsWith(u"В баллоне вакуум или инертный газ. "_s));
        QCOMPARE(document->accessibleDescription(), document->documentText());
    }

    // Clicking, double-clicking and typing into the document change nothing that counts.
    void documentIgnoresClicksAndTyping() {
        QuizUnderTest quiz;
        QWidget* form12 = quiz.show(u"Form12"_s);
        QVERIFY(QTest::qWaitForWindowActive(form12));
        auto* document = form12->findChild<QWidget*>(u"OLE1"_s);
        QTest::mouseClick(document, Qt::LeftButton, {}, QPoint(40, 20));
        QTest::mouseDClick(document, Qt::LeftButton, {}, QPoint(40, 20));
        QTest::keyClicks(document, u"12"_s);
        QTest::keyClick(document, Qt::Key_Return);
        QTest::keyClick(document, Qt::Key_Space);
        QVERIFY(form12->isVisible());
        QCOMPARE(quiz.windows.window("Form13"), nullptr);
        QVERIFY(form12->findChild<QLineEdit*>(u"Text1"_s)->text().isEmpty());
        QCOMPARE(QApplication::activeWindow(), form12);
    }
};

QTEST_MAIN(AnswerIllustrationsTest)
#include "answer_illustrations_test.moc"
