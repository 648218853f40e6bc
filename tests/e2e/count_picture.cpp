// Shows the result window alone, as the quiz shows it after COUNT right answers, on the
// display the quiz runs on; it ends when the window is closed. quiz_under_xvfb holds the
// count that a whole run shows against this picture of the count the typed answers give.
// The count comes from a bank of the tool's own, whose COUNT questions are each answered
// right, so the picture owes nothing to the quiz's question bank.
//   count_picture COUNT

#include <desktop_session.h>
#include <qt_window_layer.h>
#include <quiz_fonts.h>
#include <quiz_run.h>

#include <QApplication>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads every answer as the right one, or every answer as empty, and shows nothing.
class AnsweringLayer final : public quiz::WindowLayer {
public:
    explicit AnsweringLayer(std::u16string typed) : m_typed(std::move(typed)) {}
    void showWindow(std::string_view) override {}
    void hideWindow(std::string_view) override {}
    std::u16string readAnswerText(std::string_view) const override { return m_typed; }

private:
    std::u16string m_typed;
};

} // namespace

int main(int argc, char* argv[]) {
    unsigned count = 0;
    const char* end = argc == 2 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 2 || std::from_chars(argv[1], end, count).ptr != end || count > 255) {
        std::fputs("usage: count_picture COUNT (0 to 255)\n", stderr);
        return 2;
    }
    argc = 1; // the toolkit takes no count for an option of its own
    const auto app = quiz::desktop::startInDesktopSession<QApplication>(argc, argv);
    if (!quiz::ui::registerQuizFonts())
        return EXIT_FAILURE;

    // COUNT questions, each answered right; for 0 one question, answered with nothing.
    std::vector<quiz::Question> questions;
    for (unsigned n = 1; n <= std::max(count, 1u); ++n)
        questions.push_back({.number = n,
                             .windowName = "counted",
                             .buttonName = "Command3",
                             .caption = u"",
                             .prompt = u"",
                             .display = quiz::AnswerDisplay::Labels,
                             .options = {},
                             .correctAnswer = u"right"});
    const quiz::QuestionBank bank(questions);
    AnsweringLayer answering(count ? u"right" : u"");
    quiz::QuizRun counted(answering, bank);
    counted.start();
    for (std::size_t n = 1; n <= questions.size(); ++n)
        counted.submitAnswer(n);

    quiz::ui::QtWindowLayer windows(counted);
    windows.showWindow(quiz::resultWindowName);
    return QApplication::exec();
}
