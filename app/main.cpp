#include "window_icon.h"

#include <desktop_session.h>
#include <fallback_faces.h>
#include <lost_window_watch.h>
#include <qt_window_layer.h>
#include <quiz_accessibility.h>
#include <quiz_fonts.h>
#include <quiz_run.h>
#include <toolkit_notes.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const auto app = quiz::desktop::startInDesktopSession<QApplication>(argc, argv);
    // Desktops find the quiz's entry by this name; title bars and task lists show the icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIZ_APP_ID));
    QApplication::setWindowIcon(QPixmap::fromImage(windowIcon()));
    // Without its face every label would be drawn in boxes or cut short: better to say so.
    QString unloaded;
    if (!quiz::ui::registerQuizFonts(&unloaded)) {
        std::fprintf(stderr, "light-quanta-quiz: the font file %s could not be loaded\n",
                     qPrintable(unloaded));
        return EXIT_FAILURE;
    }

    // Before the bridge to a screen reader comes up, and before any window is shown: the
    // toolkit's lines that say nothing to the learner held back, the windows as a screen
    // reader meets them, and the end of the run when another client destroys its window.
    quiz::desktop::holdBackToolkitNotes(quiz::desktop::sessionNotes);
    quiz::desktop::holdBackToolkitNotes(quiz::ui::fallbackFaceNotes);
    quiz::ui::installQuizAccessibility();
    quiz::desktop::LostWindowWatch lostWindowWatch;
    app->installNativeEventFilter(&lostWindowWatch);

    // The windows and the run refer to each other; neither owns the other.
    struct {
        quiz::ui::QtWindowLayer windows{run};
        quiz::QuizRun run{windows};
    } program;
    program.run.start();
    return QApplication::exec();
}
