#pragma once

#include "quiz_fonts.h"

#include <optional>
#include <span>
#include <string_view>

namespace quiz::ui {

// A control's place in twips from the top-left corner of its window's client area.
struct Box {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int twipsPerPixel = 15; // 1440 twips to the logical inch, 96 pixels to it

// What a control is for; it decides the kind of widget, its text and its colour.
enum class Role {
    Heading,        // "Физика 11 Световые кванты"
    Prompt,         // the question
    AnswersCaption, // "Ответы:"
    FieldCaption,   // "номер ответа"
    AnswerField,
    SubmitButton, // named by the question's buttonName
    AnswerLabel,  // shows the option whose labelName is the control's name
    Picture,
    Document,
    CountCaption, // "правильных ответов:"
    Count,
};

struct ControlLayout {
    std::string_view name;
    Role role;
    Box box;
    std::optional<FontStyle> font; // none: the default font, fieldFont (registerQuizFonts)
};

struct QuestionWindowLayout {
    std::string_view windowName;
    int clientWidth;
    int clientHeight;
    std::span<const ControlLayout> fixedControls; // all but the prompt, whose box varies
    Box promptBox;
    std::span<const ControlLayout> answerArea;
    std::span<const std::string_view> focusOrder; // the first control has the focus at showing
};

struct ResultWindowLayout {
    std::string_view windowName;
    int clientWidth;
    int clientHeight;
    std::span<const ControlLayout> controls;
};

} // namespace quiz::ui
