#include "quiz_app_fixture.h"
#include "quiz_facts_qt.h"

#include <quiz_fonts.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    void focusOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        for (int n = 1; n <= 15; ++n)
            QTest::newRow(qPrintable(quiz_facts::windowOf(n)))
                << quiz_facts::windowOf(n) << quiz_facts::focusOrderOf(n);
    }

    // The first control has the focus at showing; Tab and Shift+Tab go round and wrap.
    void focusOrder() {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QCOMPARE(focusName(), order.front());
        for (qsizetype i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focusName(), order[i % order.size()]);
        }
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focusName(), order[i]);
        }
    }

    void buttonPresses_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("mouse") << 0;
    }

    // On Form2 the button has the focus: one press submits once and Form3 follows.
    void buttonPresses() {
        QFETCH(int, key);
        QuizUnderTest quiz;
        QWidget* form2 = quiz.show(u"Form2"_s);
        QVERIFY(QTest::qWaitForWindowActive(form2));
        auto* button = form2->findChild<QAbstractButton*>(u"Command2"_s);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        if (key)
            QTest::keyClick(button, Qt::Key(key));
        else {
            waitBeforeClicking();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!form2->isVisible());
        QWidget* form3 = quiz.window(u"Form3"_s);
        QVERIFY(form3 && form3->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form3));
        QCOMPARE(focusName(), u"Text1"_s);
    }

    void keysThatPressNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter in the field") << u"form1"_s << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in the field") << u"form1"_s << int(Qt::Key_Enter);
        QTest::newRow("Esc in the field") << u"form1"_s << int(Qt::Key_Escape);
        QTest::newRow("Esc on the button") << u"Form4"_s << int(Qt::Key_Escape);
    }

    void keysThatPressNothing() {
        QFETCH(QString, window);
        QFETCH(int, key);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        auto* field = shown->findChild<QLineEdit*>(u"Text1"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(shown->isVisible());
        QCOMPARE(quiz.windows.window("Form2"), nullptr);
        QCOMPARE(quiz.windows.window("Form5"), nullptr);
        // Digits typed while the button has the focus are lost; in the field they stay.
        QCOMPARE(field->text(), field->hasFocus() ? u"1"_s : QString());
    }

    void heldEnterSubmitsOnce() {
        QuizUnderTest quiz;
        QWidget* form4 = quiz.show(u"Form4"_s);
        QVERIFY(QTest::qWaitForWindowActive(form4));
        auto* button = form4->findChild<QAbstractButton*>(u"Command3"_s);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::keyPress(button, Qt::Key_Return);
        for (int repeat = 0; repeat < 5; ++repeat) {
            QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(button, &repeated);
        }
        QTest::keyRelease(button, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(quiz.window(u"Form5"_s)->isVisible());
        QCOMPARE(quiz.windows.window("Form6"), nullptr);
    }

    void keyStreams_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("shown");
        struct Key {
            const char* name;
            Qt::Key key;
            bool keypad;
            QString text;
        };
        const Key keys[] = {{"Return", Qt::Key_Return, false, u"\r"_s},
                            {"keypad Enter", Qt::Key_Enter, true, u"\r"_s},
                            {"Space", Qt::Key_Space, false, u" "_s}};
        // P and R press and release the key, p and r as the toolkit marks a repeat.
        struct Stream {
            const char* name;
            const char* window;
            const char* events;
            const char* shown;
        };
        const Stream streams[] = {
            {"two strokes", "Form4", "P R P R", "Form6"},
            {"held, as the X server repeats it", "Form4", "P P P P P P R", "Form5"},
            {"held, then a stroke", "Form4", "P P P P R P R", "Form6"},
            {"held, repeats marked", "Form4", "P r p r p r p R", "Form5"},
            {"released in the next window's field", "Form2", "P R Tab P R", "Form4"},
        };
        for (const Key& key : keys)
            for (const Stream& stream : streams)
                QTest::addRow("%s, %s", key.name, stream.name)
                    << int(key.key) << key.keypad << key.text << QString::fromLatin1(stream.window)
                    << QString::fromLatin1(stream.events) << QString::fromLatin1(stream.shown);
    }

    // Key events as the accessibility bridge of Qt 6.4 hands them on while a screen reader
    // listens, without their time and the key's code, each to the window that has the focus
    // by then: a key held down submits one question whichever window each event reaches, a
    // key held from the window before submits nothing, and every stroke after its release
    // submits one.
    void keyStreams() {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QString, text);
        QFETCH(QString, window);
        QFETCH(QString, events);
        QFETCH(QString, shown);
        QuizUnderTest quiz;
        QWidget* first = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowActive(first));
        for (const QString& event : events.split(u' ')) {
            const bool tab = event == u"Tab"_s;
            const bool press = tab || event.compare(u"P"_s, Qt::CaseInsensitive) == 0;
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                if (!tab && (type == QEvent::KeyPress) != press)
                    continue;
                QKeyEvent sent(type, tab ? int(Qt::Key_Tab) : key,
                               keypad && !tab ? Qt::KeypadModifier : Qt::NoModifier,
                               tab ? u"\t"_s : text, event.isLower());
                QApplication::sendEvent(QGuiApplication::focusWindow(), &sent);
                QCoreApplication::processEvents();
            }
        }
        // Every window from the first to the one shown was submitted once, none after it.
        const int last = shown.mid(4).toInt();
        for (int n = window.mid(4).toInt(); n < last; ++n) {
            QWidget* submitted = quiz.window(u"Form%1"_s.arg(n));
            QVERIFY(submitted && !submitted->isVisible());
        }
        QWidget* current = quiz.window(shown);
        QVERIFY(current && current->isVisible());
        QCOMPARE(quiz.windows.window(u"Form%1"_s.arg(last + 1).toStdString()), nullptr);
    }

    // No length limit of its own: far past the toolkit's default of 32767 characters.
    void longAnswerIsReadWhole() {
        QuizUnderTest quiz;
        QWidget* form1 = quiz.show(u"form1"_s);
        QVERIFY(QTest::qWaitForWindowActive(form1));
        // One key event may carry a whole text, as an input method sends it.
        const QString typed = u"1234567890"_s.repeated(10000);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, typed,
                            Qt::NoModifier);
        QCOMPARE(quiz.windows.readAnswerText("form1"), typed.toStdU16String());
        QCOMPARE(form1->findChild<QLineEdit*>(u"Text1"_s)->width(), 57);
    }

    void fieldKeepsItsTextWhenHidden() {
        QuizUnderTest quiz;
        QWidget* form3 = quiz.show(u"Form3"_s);
        QVERIFY(QTest::qWaitForWindowActive(form3));
        QTest::keyClicks(QApplication::focusWidget(), u" 2 "_s);
        quiz.windows.hideWindow("Form3");
        QCOMPARE(quiz.windows.readAnswerText("Form3"), std::u16string(u" 2 "));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
