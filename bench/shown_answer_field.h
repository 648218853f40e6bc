#pragma once

#include <fallback_faces.h>
#include <lost_window_watch.h>
#include <qt_window_layer.h>
#include <quiz_accessibility.h>
#include <quiz_run.h>
#include <toolkit_notes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QWindow>

// The quiz's windows and its run, wired as the program's entry point wires them.
struct QuizOnScreen {
    QuizOnScreen() {
        quiz::desktop::holdBackToolkitNotes(quiz::desktop::sessionNotes);
        quiz::desktop::holdBackToolkitNotes(quiz::ui::fallbackFaceNotes);
        quiz::ui::installQuizAccessibility();
        QCoreApplication::instance()->installNativeEventFilter(&lostWindowWatch);
    }

    quiz::desktop::LostWindowWatch lostWindowWatch;
    quiz::ui::QtWindowLayer windows{run};
    quiz::QuizRun run{windows};
};

// form1's answer field once form1 is on the screen, or none if it did not come within 10 s:
// a paste is timed into the field as the learner sees it.
inline QLineEdit* shownAnswerField(quiz::ui::QtWindowLayer& windows) {
    QWidget* form1 = windows.window("form1");
    QElapsedTimer waited;
    waited.start();
    while (!form1->windowHandle()->isExposed() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return form1->windowHandle()->isExposed()
               ? form1->findChild<QLineEdit*>(QStringLiteral("Text1"))
               : nullptr;
}
