#include "shown_answer_field.h"

#include <quiz_fonts.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

long residentMiB() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    if (statm)
        std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

long peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

// A long paste into form1's Text1 of the real quiz: the time until the field has taken and
// drawn it, and the memory it holds while shown and once its window is hidden. The other
// ways tell where that memory goes: the same text set rather than pasted (no undo steps),
// the field without shaping, or showing nothing of its text.
//   bench_long_paste [MEGABYTES] [paste|set|no-shaping|no-echo]
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quiz::ui::registerQuizFonts();
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 10;
    const char* way = argc > 2 ? argv[2] : "paste";

    QuizOnScreen program;
    program.run.start();
    QLineEdit* field = shownAnswerField(program.windows);
    if (!field)
        return 1;
    if (std::strcmp(way, "no-shaping") == 0) {
        QFont font = field->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        field->setFont(font);
    }
    if (std::strcmp(way, "no-echo") == 0)
        field->setEchoMode(QLineEdit::NoEcho);
    field->setFocus();

    const QString text(static_cast<qsizetype>(megabytes) * 1000 * 1000, u'1');
    QGuiApplication::clipboard()->setText(text);
    QCoreApplication::processEvents();
    const long before = residentMiB();
    QElapsedTimer timer;
    timer.start();
    // Ctrl+V does no more than paste().
    if (std::strcmp(way, "set") == 0)
        field->setText(text);
    else
        field->paste();
    field->repaint();
    const qint64 elapsed = timer.elapsed();
    const long shown = residentMiB();
    field->window()->hide();
    QCoreApplication::processEvents();
    std::printf("%ld MB %s: %lld ms; resident %ld MiB before, %ld MiB shown, %ld MiB hidden; "
                "peak %ld MiB; field holds %lld characters\n",
                megabytes, way, static_cast<long long>(elapsed), before, shown, residentMiB(),
                peakMiB(), static_cast<long long>(field->text().size()));
    return 0;
}
