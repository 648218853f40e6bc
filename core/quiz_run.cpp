#include "quiz_run.h"

#include <iostream>

namespace quiz {

QuizRun::QuizRun(WindowLayer& windows, const QuestionBank& bank)
    : m_windows(windows), m_bank(bank) {}

void QuizRun::start() {
    m_windows.showWindow(m_bank.questionAt(1).windowName);
}

void QuizRun::submitAnswer(std::size_t questionNumber) {
    const Question& question = m_bank.questionAt(questionNumber);
    if (questionNumber == 1)
        m_correctCount = 0;

    // Text against text, code unit for code unit: " 1", "01" or a full-width one never score.
    if (m_windows.readAnswerText(question.windowName) == question.correctAnswer) {
        // Widened, the sum of a count and 1 is 1 to 256: only the top of the range can be
        // passed.
        const auto widened = static_cast<std::int16_t>(m_correctCount + 1);
        if (widened > UINT8_MAX) {
            // A count that wrapped to 0 would show a wrong result; stop here instead,
            // with the question's window still shown.
            std::cerr << "light-quanta-quiz: the count of correct answers cannot go past "
                      << int{UINT8_MAX} << "; question " << questionNumber
                      << " was not submitted\n";
            return;
        }
        m_correctCount = static_cast<std::uint8_t>(widened);
    }

    m_windows.hideWindow(question.windowName);
    m_windows.showWindow(questionNumber < m_bank.questionCount()
                             ? m_bank.questionAt(questionNumber + 1).windowName
                             : resultWindowName);
}

} // namespace quiz
