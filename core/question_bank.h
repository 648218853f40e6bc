#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace quiz {

// How a question window offers its numbered answers.
enum class AnswerDisplay { Labels, Picture, Document };

struct AnswerOption {
    unsigned number;          // what the learner types to choose this answer
    std::u16string_view text; // the whole caption, number and point included
    std::string_view labelName;
};

struct Question {
    unsigned number;
    std::string_view windowName;
    std::string_view buttonName;
    std::u16string_view caption;
    std::u16string_view prompt;
    AnswerDisplay display;
    std::span<const AnswerOption> options; // empty for Picture and Document
    std::u16string_view correctAnswer;
};

// A fixed, ordered table of questions numbered 1 to questionCount(). The quiz uses
// standard(); tests may build other banks over tables of their own.
class QuestionBank {
public:
    explicit constexpr QuestionBank(std::span<const Question> questions) : m_questions(questions) {}

    static const QuestionBank& standard();

    std::size_t questionCount() const { return m_questions.size(); }
    // Throws std::out_of_range for a number outside 1 to questionCount().
    const Question& questionAt(std::size_t number) const;

private:
    std::span<const Question> m_questions;
};

} // namespace quiz
