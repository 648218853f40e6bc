#pragma once

#include <fallback_faces.h>
#include <qt_window_layer.h>
#include <quiz_accessibility.h>
#include <quiz_run.h>
#include <toolkit_notes.h>

#include <QGuiApplication>
#include <QString>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

// A whole quiz, its windows on the current platform: the window layer and the quiz run,
// wired as the program's entry point wires them, with the toolkit's notes held back and the
// windows' accessibility. Left to each test: the stand-in faces (registerQuizFonts, in its
// initTestCase); left out: the desktop session the entry point starts the toolkit in (see
// desktop_session.h), the lost-window watch, the desktop file name and the window icon. A
// test of the session runs the real program.
class QuizUnderTest {
public:
    QuizUnderTest() {
        quiz::desktop::holdBackToolkitNotes(quiz::desktop::sessionNotes);
        quiz::desktop::holdBackToolkitNotes(quiz::ui::fallbackFaceNotes);
        quiz::ui::installQuizAccessibility();
    }

    // Shows the named window through the window layer, as the quiz run would.
    QWidget* show(const QString& name) {
        windows.showWindow(name.toStdString());
        return windows.window(name.toStdString());
    }
    QWidget* window(const QString& name) const { return windows.window(name.toStdString()); }

    quiz::ui::QtWindowLayer windows{run};
    quiz::QuizRun run{windows};
};

// A learner's click comes after reading the window: within the desktop's double-click
// interval of a window's showing its button takes no click.
inline void waitBeforeClicking() {
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}
