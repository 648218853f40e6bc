#include "quiz_app_fixture.h"

#include <answer_document.h>
#include <answer_illustrations.h>
#include <qt_text.h>
#include <quiz_fonts.h>
#include <stand_in_faces.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QRawFont>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Where a text has ink, in pixels from the start of its pen.
struct InkSpan {
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    qreal width() const { return right - left; }
};

// The ink of `text` in the quiz's Liberation Sans at `pixels` per em, from the face's
// design alone: its outlines and advances in font units, scaled without hinting or rounding.
InkSpan designInk(const QString& text, qreal pixels) {
    QFile file(quiz::desktop::standInFaceFiles().first());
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
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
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

    // The box is recessed: a two-pixel edge, darker than the box's face at the top and left
    // and lighter at the bottom and right, with no grey line inside the light edge.
    void documentBoxIsSunken_data() {
        QTest::addColumn<QLine>("outer");
        QTest::addColumn<QLine>("inner");
        QTest::addColumn<bool>("shadowed");
        // Along each edge of the 441 × 185 box, short of the corners.
        QTest::newRow("top") << QLine(2, 0, 438, 0) << QLine(2, 1, 438, 1) << true;
        QTest::newRow("left") << QLine(0, 2, 0, 182) << QLine(1, 2, 1, 182) << true;
        QTest::newRow("bottom") << QLine(2, 184, 438, 184) << QLine(2, 183, 438, 183) << false;
        QTest::newRow("right") << QLine(440, 2, 440, 182) << QLine(439, 2, 439, 182) << false;
    }
    void documentBoxIsSunken() {
        QFETCH(QLine, outer);
        QFETCH(QLine, inner);
        QFETCH(bool, shadowed);
        QuizUnderTest quiz;
        QWidget* form12 = quiz.show(u"Form12"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form12));
        auto* document = form12->findChild<quiz::ui::AnswerDocumentView*>(u"OLE1"_s);
        QCOMPARE(document->size(), QSize(441, 185));
        QCOMPARE(document->contentsRect().topLeft(), QPoint(2, 2));
        const QImage shot = document->grab().toImage();
        const int face = qGray(document->palette().color(QPalette::Button).rgb());
        // The darkest and the lightest grey along a line of the edge.
        const auto greys = [&shot](const QLine& line) {
            std::pair<int, int> range{255, 0};
            for (int y = line.y1(); y <= line.y2(); ++y)
                for (int x = line.x1(); x <= line.x2(); ++x) {
                    const int grey = qGray(shot.pixel(x, y));
                    range = {std::min(range.first, grey), std::max(range.second, grey)};
                }
            return range;
        };
        const auto [outerDarkest, outerLightest] = greys(outer);
        const auto [innerDarkest, innerLightest] = greys(inner);
        qInfo("face %d, outer %d to %d, inner %d to %d", face, outerDarkest, outerLightest,
              innerDarkest, innerLightest);
        if (shadowed) {
            QVERIFY(outerLightest < face);
            QVERIFY(innerLightest < outerDarkest);
        } else {
            QVERIFY(outerDarkest > face);
            QVERIFY(innerDarkest >= face);
        }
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
        QCOMPARE(QAccessible::queryAccessibleInterface(document)->text(QAccessible::Description),
                 document->documentText());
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
