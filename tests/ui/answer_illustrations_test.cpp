#include "quiz_app_fixture.h"

#include <answer_illustrations.h>
#include <quiz_fonts.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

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
