#pragma once

#include <qt_window_layer.h>
#include <quiz_run.h>

#include <QGuiApplication>
#include <QString>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

// A whole quiz, its windows on the current platform: the window layer and the quiz run,
// wired as the program's entry point wires them. Left to each test: the stand-in faces
// (registerQuizFonts, in its initTestCase); left out: the desktop session the entry point
// starts the toolkit in (see desktop_session.h), the desktop file name and the window
// icon. A test of the session runs the real program.
class QuizUnderTest {
public:
    QuizUnderTest() { windows.attach(run); }

    // Shows the named window through the window layer, as the quiz run would.
    QWidget* show(const QString& name) {
        windows.showWindow(name.toStdString());
        return windows.window(name.toStdString());
    }
    QWidget* window(const QString& name) const { return windows.window(name.toStdString()); }

    quiz::ui::QtWindowLayer windows;
    quiz::QuizRun run{windows};
};

// A learner's click comes after reading the window: within the desktop's double-click
// interval of a window's showing its button takes no click.
inline void waitBeforeClicking() {
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}
