#include "window_texts.h"
#include "control_layout.h"
#include "qt_text.h"

#include <question_bank.h>

#include <algorithm>

namespace quiz::ui {

QString controlText(const ControlLayout& layout, const Question& question) {
    switch (layout.role) {
    case Role::Heading:
        return toQString(headingText);
    case Role::Prompt:
        return toQString(question.prompt);
    case Role::AnswersCaption:
        return toQString(answersCaptionText);
    case Role::FieldCaption:
        return toQString(fieldCaptionText);
    case Role::SubmitButton:
        return toQString(submitButtonText);
    case Role::AnswerLabel: {
        // The option's number comes from the bank, never from the label's name or place.
        const auto option =
            std::ranges::find(question.options, layout.name, &AnswerOption::labelName);
        return option == question.options.end() ? QString() : toQString(option->text);
    }
    default:
        return {};
    }
}

} // namespace quiz::ui
