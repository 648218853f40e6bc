#include "window_layouts.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace quiz::ui {
namespace {

// clang-format off
// The heading, captions, field and button; the prompt's box is a column of the window table.
constexpr std::array<ControlLayout, 5> form1Fixed{{
    {.name = "Label1",  .role = Role::Heading,        .box = { 360,  240, 6495,  615}, .font = headingFont},
    {.name = "Label3",  .role = Role::AnswersCaption, .box = { 360, 2520, 1695,  495}, .font = answersCaptionFont},
    {.name = "Label6",  .role = Role::FieldCaption,   .box = {1080, 2040, 2175,  375}, .font = fieldFont},
    {.name = "Text1",   .role = Role::AnswerField,    .box = {3480, 2040,  855,  495}, .font = fieldFont},
    {.name = {},        .role = Role::SubmitButton,   .box = {4920, 1920, 2535,  855}, .font = buttonFont},
}};

constexpr std::array<ControlLayout, 5> commonFixed{{
    {.name = "Label1",  .role = Role::Heading,        .box = { 120,    0, 6495,  615}, .font = headingFont},
    {.name = "Label3",  .role = Role::AnswersCaption, .box = { 480, 2400, 1695,  495}, .font = answersCaptionFont},
    {.name = "Label6",  .role = Role::FieldCaption,   .box = { 840, 1800, 2175,  375}, .font = fieldFont},
    {.name = "Text1",   .role = Role::AnswerField,    .box = {3240, 1800,  855,  495}, .font = fieldFont},
    {.name = {},        .role = Role::SubmitButton,   .box = {4680, 1680, 2535,  855}, .font = buttonFont},
}};

// The answer areas: one label per option, or the illustration of questions 8 and 12.
constexpr std::array<ControlLayout, 2> form1Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 240, 3360, 8415,  735}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 240, 4440, 8175,  615}, .font = form1SecondOptionFont}, // option 2
}};

constexpr std::array<ControlLayout, 2> form2Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 3015,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3840, 3135,  615}, .font = optionFont}, // option 2
}};

constexpr std::array<ControlLayout, 4> form3Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 3015,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3840, 3135,  615}, .font = optionFont}, // option 2
    {.name = "Label7", .role = Role::AnswerLabel, .box = {4320, 2880, 3135,  615}, .font = optionFont}, // option 3
    {.name = "Label8", .role = Role::AnswerLabel, .box = {4320, 3840, 3135,  615}, .font = optionFont}, // option 4
}};

constexpr std::array<ControlLayout, 4> form4Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 8175,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3480, 8055, 1095}, .font = optionFont}, // option 2
    {.name = "Label7", .role = Role::AnswerLabel, .box = { 600, 4680, 7935,  615}, .font = optionFont}, // option 3
    {.name = "Label8", .role = Role::AnswerLabel, .box = { 480, 5280, 8175, 1215}, .font = optionFont}, // option 4
}};

constexpr std::array<ControlLayout, 4> form5Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 3015,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3840, 3135,  615}, .font = optionFont}, // option 2
    {.name = "Label7", .role = Role::AnswerLabel, .box = {4320, 2880, 3135,  615}, .font = optionFont}, // option 3
    {.name = "Label8", .role = Role::AnswerLabel, .box = {4440, 3840, 3135,  615}, .font = optionFont}, // option 4
}};

constexpr std::array<ControlLayout, 3> form6Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 4935,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3600, 6495,  615}, .font = optionFont}, // option 2
    {.name = "Label8", .role = Role::AnswerLabel, .box = { 480, 4440, 3135,  615}, .font = optionFont}, // option 3
}};

constexpr std::array<ControlLayout, 2> form7Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 7095, 1095}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 4200, 7215, 1095}, .font = optionFont}, // option 2
}};

constexpr std::array<ControlLayout, 1> form8Answers{{
    {.name = "Image1", .role = Role::Picture,  .box = {1080, 3360, 5670, 1995}, .font = std::nullopt},
}};

constexpr std::array<ControlLayout, 2> form9Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 3015,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3840, 3135,  615}, .font = optionFont}, // option 2
}};

constexpr std::array<ControlLayout, 2> form10Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 6375,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 3840, 5415,  615}, .font = optionFont}, // option 2
}};

constexpr std::array<ControlLayout, 2> form11Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3120, 6615,  855}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 4440, 6615,  735}, .font = optionFont}, // option 2
}};

constexpr std::array<ControlLayout, 1> form12Answers{{
    {.name = "OLE1",   .role = Role::Document, .box = { 480, 3600, 6615, 2775}, .font = std::nullopt},
}};

constexpr std::array<ControlLayout, 5> form13Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 3015,  375}, .font = optionFont}, // option 1
    {.name = "Label9", .role = Role::AnswerLabel, .box = { 480, 3600, 3135,  615}, .font = optionFont}, // option 2
    {.name = "Label7", .role = Role::AnswerLabel, .box = {4320, 2880, 3135,  615}, .font = optionFont}, // option 3
    {.name = "Label8", .role = Role::AnswerLabel, .box = {4320, 3600, 3135,  615}, .font = optionFont}, // option 4
    {.name = "Label5", .role = Role::AnswerLabel, .box = {4320, 4440, 3135,  615}, .font = optionFont}, // option 5
}};

constexpr std::array<ControlLayout, 2> form14Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 480, 3000, 6975,  855}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 480, 4080, 7095,  615}, .font = optionFont}, // option 2
}};

constexpr std::array<ControlLayout, 2> form15Answers{{
    {.name = "Label4", .role = Role::AnswerLabel, .box = { 600, 3000, 3015,  375}, .font = optionFont}, // option 1
    {.name = "Label5", .role = Role::AnswerLabel, .box = { 600, 3840, 3135,  615}, .font = optionFont}, // option 2
}};


constexpr std::array<std::string_view, 2> fieldFirst{"Text1", "Command3"};
constexpr std::array<std::string_view, 2> buttonFirst{"Command3", "Text1"};
constexpr std::array<std::string_view, 2> form1Focus{"Text1", "Command1"};
constexpr std::array<std::string_view, 2> form2Focus{"Command2", "Text1"};
constexpr std::array<std::string_view, 3> form12Focus{"Command3", "Text1", "OLE1"};

constexpr Box promptBox{0, 720, 6855, 735};

constexpr std::array<QuestionWindowLayout, 15> questionWindows{{
    {.windowName = "form1",  .clientWidth = 8730, .clientHeight = 5475, .fixedControls = form1Fixed,  .promptBox = {240, 960, 6855, 735}, .answerArea = form1Answers,  .focusOrder = form1Focus},
    {.windowName = "Form2",  .clientWidth = 7860, .clientHeight = 5505, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form2Answers,  .focusOrder = form2Focus},
    {.windowName = "Form3",  .clientWidth = 7875, .clientHeight = 5460, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form3Answers,  .focusOrder = fieldFirst},
    {.windowName = "Form4",  .clientWidth = 8730, .clientHeight = 6510, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form4Answers,  .focusOrder = buttonFirst},
    {.windowName = "Form5",  .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = {0, 720, 7695, 735},   .answerArea = form5Answers,  .focusOrder = buttonFirst},
    {.windowName = "Form6",  .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = {0, 720, 7815, 975},   .answerArea = form6Answers,  .focusOrder = buttonFirst},
    {.windowName = "Form7",  .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form7Answers,  .focusOrder = buttonFirst},
    {.windowName = "Form8",  .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form8Answers,  .focusOrder = fieldFirst},
    {.windowName = "Form9",  .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form9Answers,  .focusOrder = buttonFirst},
    {.windowName = "Form10", .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form10Answers, .focusOrder = buttonFirst},
    {.windowName = "Form11", .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form11Answers, .focusOrder = buttonFirst},
    {.windowName = "Form12", .clientWidth = 7875, .clientHeight = 6495, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form12Answers, .focusOrder = form12Focus},
    {.windowName = "Form13", .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form13Answers, .focusOrder = buttonFirst},
    {.windowName = "Form14", .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form14Answers, .focusOrder = buttonFirst},
    {.windowName = "Form15", .clientWidth = 7875, .clientHeight = 5490, .fixedControls = commonFixed, .promptBox = promptBox,             .answerArea = form15Answers, .focusOrder = buttonFirst},
}};

constexpr std::array<ControlLayout, 2> resultControls{{
    {.name = "Label1", .role = Role::CountCaption, .box = { 600,  360, 3135,  495}, .font = countCaptionFont},
    {.name = "Label2", .role = Role::Count,        .box = {1680, 1080,  735,  735}, .font = std::nullopt},
}};
// clang-format on

} // namespace

const QuestionWindowLayout& questionWindowLayout(std::string_view windowName) {
    const auto* layout =
        std::ranges::find(questionWindows, windowName, &QuestionWindowLayout::windowName);
    if (layout == questionWindows.end())
        throw std::out_of_range("no question window named " + std::string(windowName));
    return *layout;
}

const ResultWindowLayout& resultWindowLayout() {
    static constexpr ResultWindowLayout layout{.windowName = "Form16",
                                               .clientWidth = 4275,
                                               .clientHeight = 2340,
                                               .controls = resultControls};
    return layout;
}

} // namespace quiz::ui
