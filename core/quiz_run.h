#pragma once

#include "question_bank.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quiz {

// The window that follows the last question and shows the count.
inline constexpr std::string_view resultWindowName = "Form16";

// What the quiz run needs of the windows; the ui layer implements it, tests fake it.
class WindowLayer {
public:
    virtual ~WindowLayer() = default;

    // Modeless: creates the window at its first showing and returns once it is shown.
    virtual void showWindow(std::string_view windowName) = 0;
    // Hides the window; it keeps its controls and their content.
    virtual void hideWindow(std::string_view windowName) = 0;
    // The whole text of the question window's answer field, unchanged.
    virtual std::u16string readAnswerText(std::string_view windowName) const = 0;
};

// The one quiz run of the process: walks the learner through the bank's windows in
// order and counts the answers that equal the correct ones.
class QuizRun final {
public:
    explicit QuizRun(WindowLayer& windows, const QuestionBank& bank = QuestionBank::standard());
    QuizRun(const QuizRun&) = delete;
    QuizRun& operator=(const QuizRun&) = delete;

    void start();
    void submitAnswer(std::size_t questionNumber);
    std::uint8_t getCorrectCount() const { return m_correctCount; }

private:
    WindowLayer& m_windows;
    const QuestionBank& m_bank;
    std::uint8_t m_correctCount = 0;
};

} // namespace quiz
