#include "window_icon.h"

#include <desktop_session.h>
#include <qt_window_layer.h>
#include <quiz_fonts.h>
#include <quiz_run.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const auto app = quiz::desktop::startInDesktopSession(argc, argv);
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

    quiz::ui::QtWindowLayer windows;
    quiz::QuizRun run(windows);
    windows.attach(run);
    run.start();
    return QApplication::exec();
}
