#pragma once

#include <QString>
#include <string_view>

namespace quiz {
struct Question;
}

namespace quiz::ui {

struct ControlLayout;

// The texts that the windows show beside the bank's, each written once.
inline constexpr std::u16string_view headingText = u"Физика 11 Световые кванты";
inline constexpr std::u16string_view answersCaptionText = u"Ответы:";
inline constexpr std::u16string_view fieldCaptionText = u"номер ответа";
inline constexpr std::u16string_view submitButtonText = u"Следующий вопрос";
inline constexpr std::u16string_view resultTitle = u"Результат";
inline constexpr std::u16string_view countCaptionText = u"правильных ответов:";

// What a control of `question`'s window shows: the bank's prompt and answers, the texts
// above for the rest, and nothing for a control without text.
QString controlText(const ControlLayout& layout, const Question& question);

} // namespace quiz::ui
