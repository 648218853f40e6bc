#pragma once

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

struct FontSpec {
    double points;
    bool bold = false;
    bool underline = false;
};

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

struct ControlSpec {
    std::string_view name;
    Role role;
    Box box;
    std::optional<FontSpec> font; // none: the window's font, the toolkit's default
};

struct QuestionWindowSpec {
    std::string_view windowName;
    int clientWidth;
    int clientHeight;
    std::span<const ControlSpec> fixedControls; // all but the prompt, whose box varies
    Box promptBox;
    std::span<const ControlSpec> answerArea;
    std::span<const std::string_view> focusOrder; // the first control has the focus at showing
};

struct ResultWindowSpec {
    std::string_view windowName;
    int clientWidth;
    int clientHeight;
    std::span<const ControlSpec> controls;
};

} // namespace quiz::ui
