#include "quiz_app_fixture.h"
#include "quiz_facts_qt.h"
#include "quiz_keys.h"

#include <quiz_fonts.h>

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

class ResultWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    void wholeRunFromTheKeyboard_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("shown");
        const QStringList correct = quiz_facts::allRightAnswers();
        QStringList onlyLast(15, QString());
        onlyLast.back() = correct.back();
        QStringList allButTwo = correct;
        allButTwo[3] = allButTwo[12] = u"5"_s;
        QTest::newRow("all correct") << correct << u"15"_s;
        QTest::newRow("none typed") << QStringList(15, QString()) << u"0"_s;
        QTest::newRow("1 everywhere") << QStringList(15, u"1"_s) << u"7"_s;
        QTest::newRow("2 everywhere") << QStringList(15, u"2"_s) << u"5"_s;
        QTest::newRow("3 everywhere") << QStringList(15, u"3"_s) << u"3"_s;
        QTest::newRow("only question 15") << onlyLast << u"1"_s;
        QTest::newRow("all but two") << allButTwo << u"13"_s;
    }

    // Fifteen windows answered with real keys, then the result as the learner sees it.
    void wholeRunFromTheKeyboard() {
        QFETCH(QStringList, answers);
        QFETCH(QString, shown);
        QuizUnderTest quiz;
        quiz.run.start();
        for (int n = 1; n <= 15; ++n) {
            QWidget* window = quiz.window(quiz_facts::windowOf(n));
            QVERIFY2(window && QTest::qWaitForWindowActive(window),
                     qPrintable(u"question %1"_s.arg(n)));
            answerFromKeyboard(window, answers[n - 1], n % 2 ? Qt::Key_Space : Qt::Key_Return);
        }
        QWidget* result = quiz.window(quiz_facts::windowOf(16));
        QVERIFY(result && result->isVisible());
        QCOMPARE(result->windowTitle(), quiz_facts::titleOf(16));
        auto* count = result->findChild<QLabel*>(u"Label2"_s);
        QCOMPARE(count->text(), shown);
        QCOMPARE(count->font().pointSizeF(), 30.0);
        QCOMPARE(result->findChild<QLabel*>(u"Label1"_s)->font().pointSizeF(), 13.5);
        QCOMPARE(result->findChild<QLabel*>(u"Label1"_s)->text(),
                 quiz_facts::text(quiz_facts::countCaption));
        // Both digits fit their box side by side, from its left edge.
        const QFontMetrics metrics(count->font());
        QVERIFY(metrics.horizontalAdvance(count->text()) <= count->width());
        QVERIFY(metrics.height() <= count->height());
        QCOMPARE(count->alignment(), Qt::AlignLeft | Qt::AlignTop);
        for (int n = 1; n <= 15; ++n)
            QVERIFY(!quiz.window(quiz_facts::windowOf(n))->isVisible());
    }

    void countKeepsTheWindowsFace() {
        QuizUnderTest quiz;
        QWidget* result = quiz.show(u"Form16"_s);
        auto* count = result->findChild<QLabel*>(u"Label2"_s);
        QCOMPARE(count->text(), u"0"_s);
        QCOMPARE(count->font().family(), result->font().family());
        QCOMPARE(count->font().weight(), result->font().weight());
        QCOMPARE(result->findChildren<QWidget*>().size(), 2);
        QCOMPARE(result->focusWidget(), nullptr);
    }
};

QTEST_MAIN(ResultWindowTest)
#include "result_window_test.moc"
