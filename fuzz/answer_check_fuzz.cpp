// Plays the standard quiz through with arbitrary answer texts: for each of the fifteen
// questions a length byte, then that many UTF-16 code units taken from the input's bytes.
// The count must grow by one exactly when the text equals the question's correct answer,
// and every submit must hide the question's window and show the next one.
#include <quiz_run.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool holds, const char* what, std::size_t question) {
    if (!holds) {
        std::fprintf(stderr, "answer_check_fuzz: question %zu: %s\n", question, what);
        std::abort();
    }
}

// Answers every window with the one text given last, and writes down what the run does.
class FuzzedWindows final : public quiz::WindowLayer {
public:
    std::u16string answer;
    mutable std::vector<std::string> calls; // reading the field is one of them

    void showWindow(std::string_view name) override {
        calls.push_back("show " + std::string(name));
    }
    void hideWindow(std::string_view name) override {
        calls.push_back("hide " + std::string(name));
    }
    std::u16string readAnswerText(std::string_view name) const override {
        calls.push_back("read " + std::string(name));
        return answer;
    }
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // Up to 255 code units; fewer where the input runs out.
    std::u16string nextAnswer() {
        if (m_pos == m_size)
            return {};
        const std::size_t wanted = m_data[m_pos++];
        const std::size_t units = std::min(wanted, (m_size - m_pos) / 2);
        std::u16string text(units, u'\0');
        std::memcpy(text.data(), m_data + m_pos, units * 2);
        m_pos += units * 2;
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quiz::QuestionBank& bank = quiz::QuestionBank::standard();
    FuzzedWindows windows;
    quiz::QuizRun run(windows);
    run.start();
    require(windows.calls == std::vector<std::string>{"show form1"},
            "the run did not start by showing its window", 1);
    Input input(data, size);

    for (std::size_t number = 1; number <= bank.questionCount(); ++number) {
        const quiz::Question& question = bank.questionAt(number);
        windows.answer = input.nextAnswer();
        windows.calls.clear();
        const unsigned before = run.getCorrectCount();
        run.submitAnswer(number);

        const unsigned expected = before + (windows.answer == question.correctAnswer ? 1U : 0U);
        require(run.getCorrectCount() == expected, "the count is wrong", number);
        const std::string window(question.windowName);
        const std::string next(number < bank.questionCount()
                                   ? bank.questionAt(number + 1).windowName
                                   : quiz::resultWindowName);
        require(windows.calls ==
                    std::vector<std::string>{"read " + window, "hide " + window, "show " + next},
                "the run did not read its own window once and go on to the next", number);
    }
    return 0;
}
