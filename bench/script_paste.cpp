#include "shown_answer_field.h"
#include <installed_faces.h>

#include <quiz_fonts.h>
#include <quiz_style.h>
#include <stand_in_faces.h>
#include <window_layouts.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Letters of ten scripts, most of which the stand-in faces lack: Greek, Arabic, Hebrew,
// Devanagari, Thai, CJK ideographs, emoji, Georgian, Armenian and runes.
constexpr std::array<Range, 10> tenScripts{{{U'\u0391', U'\u03A1'},
                                            {U'\u0621', U'\u064A'},
                                            {U'\u05D0', U'\u05EA'},
                                            {U'\u0905', U'\u0939'},
                                            {U'\u0E01', U'\u0E2E'},
                                            {U'\u4E00', U'\u9FFF'},
                                            {U'\U0001F600', U'\U0001F64F'},
                                            {U'\u10D0', U'\u10FA'},
                                            {U'\u0531', U'\u0556'},
                                            {U'\u16A0', U'\u16EA'}}};

// `count` characters of `range`, taken in turn from its first, again from the start at its end.
void append(QString& text, Range range, long count) {
    for (long i = 0; i < count; ++i) {
        const char32_t character =
            range.first + static_cast<char32_t>(i) % (range.last - range.first + 1);
        text += QString::fromUcs4(&character, 1);
    }
}

// The pasted text: `count` characters of one script, or of the ten in ten equal runs.
QString textOf(const char* script, long count) {
    QString text;
    if (std::strcmp(script, "cyrillic") == 0) // the stand-in faces have these
        append(text, {U'\u0410', U'\u044F'}, count);
    else if (std::strcmp(script, "cjk") == 0) // U+4E00 to U+9FFF: 20,992 ideographs
        append(text, {U'\u4E00', U'\u9FFF'}, count);
    else if (std::strcmp(script, "astral") == 0) // beyond the Basic Multilingual Plane
        append(text, {U'\U00020000', U'\U0002FFFF'}, count);
    else if (std::strcmp(script, "ten-scripts") == 0)
        for (std::size_t i = 0; i < tenScripts.size(); ++i)
            append(text, tenScripts[i],
                   count / 10 + (i < static_cast<std::size_t>(count % 10) ? 1 : 0));
    return text;
}

// A plain QLineEdit of Text1's size in a window of form1's, with the fonts and the font
// configuration any Qt program has on this machine: the peer of the quiz's field.
QLineEdit* shownPlainField(QWidget& window) {
    const quiz::ui::QuestionWindowLayout& form1 = quiz::ui::questionWindowLayout("form1");
    window.resize(quiz::ui::toPixels(form1.clientWidth), quiz::ui::toPixels(form1.clientHeight));
    auto* field = new QLineEdit(&window);
    for (const quiz::ui::ControlLayout& control : form1.fixedControls)
        if (control.role == quiz::ui::Role::AnswerField)
            field->setGeometry(quiz::ui::toPixels(control.box));
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.windowHandle()->isExposed() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return window.windowHandle()->isExposed() ? field : nullptr;
}

} // namespace

// A paste into form1's Text1 of the real quiz, in a script the stand-in faces may lack: the
// time from Ctrl+V until the field has taken the text and drawn it with the faces it needs,
// in a fresh program, as a learner's first paste is. With faces-known the installed faces
// for the text are registered and given to the field before: what is left is the toolkit's
// own work of laying out and drawing that many glyphs. With plain-field the paste goes to
// a plain QLineEdit instead.
//   bench_script_paste cyrillic|cjk|astral|ten-scripts COUNT [faces-known|plain-field]
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const char* script = argc > 1 ? argv[1] : "cjk";
    const long count = argc > 2 ? std::atol(argv[2]) : 20992;
    const char* variant = argc > 3 ? argv[3] : "";
    const QString text = textOf(script, count);
    if (text.isEmpty()) {
        std::fputs("usage: bench_script_paste cyrillic|cjk|astral|ten-scripts COUNT "
                   "[faces-known|plain-field]\n",
                   stderr);
        return 2;
    }

    QWidget plainWindow;
    std::optional<QuizOnScreen> program;
    QLineEdit* field = nullptr;
    if (std::strcmp(variant, "plain-field") == 0) {
        field = shownPlainField(plainWindow);
    } else {
        quiz::ui::registerQuizFonts();
        program.emplace();
        program->run.start();
        field = shownAnswerField(program->windows);
    }
    if (!field)
        return 1;
    field->setFocus();
    if (std::strcmp(variant, "faces-known") == 0) {
        const QList<uint> characters = text.toUcs4();
        QStringList families{quiz::desktop::standInFamily()};
        for (const QString& file : quiz::desktop::installedFaceFilesFor(
                 quiz::desktop::standInFamily(), {characters.begin(), characters.end()}))
            families +=
                QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
        QFont font = field->font();
        font.setFamilies(families);
        field->setFont(font);
    }
    QGuiApplication::clipboard()->setText(text);
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    field->paste(); // what Ctrl+V does
    field->repaint();
    const qint64 elapsed = timer.nsecsElapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The characters drawn from a face rather than as boxes, each counted once.
    const QFontMetrics metrics(field->font());
    QList<uint> characters = text.toUcs4();
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    const auto shown =
        std::count_if(characters.begin(), characters.end(),
                      [&metrics](uint character) { return metrics.inFontUcs4(character); });
    std::printf("paste-us %lld\npeak-rss-kib %ld\nholds %s\nshown %lld of %lld\n",
                static_cast<long long>(elapsed / 1000), usage.ru_maxrss,
                field->text() == text ? "whole" : "other", static_cast<long long>(shown),
                static_cast<long long>(characters.size()));
    return 0;
}
