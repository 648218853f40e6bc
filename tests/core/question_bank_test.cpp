#include <gtest/gtest.h>
#include <question_bank.h>
#include <quiz_facts.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using quiz::AnswerDisplay;
using quiz::Question;
using quiz::QuestionBank;

const QuestionBank& bank() {
    return QuestionBank::standard();
}

std::u16string digitsOf(std::size_t number) {
    const std::string digits = std::to_string(number);
    return {digits.begin(), digits.end()};
}

TEST(QuestionBankTest, NumbersWindowsAndButtonsFollowTheOrder) {
    ASSERT_EQ(bank().questionCount(), 15u);
    for (std::size_t n = 1; n <= 15; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        const Question& question = bank().questionAt(n);
        EXPECT_EQ(question.number, n);
        EXPECT_EQ(question.windowName, quiz_facts::windows[n - 1]);
        EXPECT_EQ(question.buttonName, n == 1 ? "Command1" : n == 2 ? "Command2" : "Command3");
    }
    EXPECT_THROW(bank().questionAt(0), std::out_of_range);
    EXPECT_THROW(bank().questionAt(16), std::out_of_range);
}

TEST(QuestionBankTest, CorrectAnswersAreSingleDigits) {
    for (std::size_t n = 1; n <= 15; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        EXPECT_EQ(bank().questionAt(n).correctAnswer, quiz_facts::rightAnswers[n - 1]);
    }
}

TEST(QuestionBankTest, OptionsAreNumberedFromOneAndShownByDistinctLabels) {
    const std::u16string_view optionCounts = u"224443202220522"; // options per question
    for (std::size_t n = 1; n <= 15; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        const Question& question = bank().questionAt(n);
        EXPECT_EQ(question.options.size(), static_cast<std::size_t>(optionCounts[n - 1] - u'0'));
        EXPECT_EQ(question.display, n == 8    ? AnswerDisplay::Picture
                                    : n == 12 ? AnswerDisplay::Document
                                              : AnswerDisplay::Labels);
        std::set<std::string_view> labels;
        for (std::size_t i = 0; i < question.options.size(); ++i) {
            const auto& option = question.options[i];
            EXPECT_EQ(option.number, i + 1);
            EXPECT_EQ(option.text.substr(0, 2),
                      (std::u16string{static_cast<char16_t>(u'0' + option.number), u'.'}));
            EXPECT_TRUE(labels.insert(option.labelName).second) << option.labelName;
        }
    }
}

TEST(QuestionBankTest, LabelNamesComeFromTheBankNotFromTheOrder) {
    std::string labels;
    for (const auto& option : bank().questionAt(13).options)
        labels += std::string(option.labelName) + " ";
    EXPECT_EQ(labels, "Label4 Label9 Label7 Label8 Label5 ");
    EXPECT_EQ(bank().questionAt(13).options[2].text, u"3. Дж. Максвелл");
    EXPECT_EQ(bank().questionAt(6).options[2].labelName, "Label8");
}

// Only Russian letters without yo, digits, space and . , : ? - " appear, never a line break.
TEST(QuestionBankTest, TextsUseTheQuizAlphabetOnly) {
    const auto allowed = [](char16_t c) {
        return (c >= u'А' && c <= u'я') || (c >= u'0' && c <= u'9') ||
               std::u16string_view(u" .,:?-\"").find(c) != std::u16string_view::npos;
    };
    for (std::size_t n = 1; n <= 15; ++n) {
        const Question& question = bank().questionAt(n);
        std::vector<std::u16string_view> texts{question.caption, question.prompt};
        for (const auto& option : question.options)
            texts.push_back(option.text);
        for (const auto text : texts)
            EXPECT_TRUE(std::ranges::all_of(text, allowed)) << "question " << n;
    }
}

struct TextCase {
    const char* name;
    std::size_t question;
    std::size_t option; // 0: the prompt
    std::u16string_view expected;
};

void PrintTo(const TextCase& row, std::ostream* out) {
    *out << row.name;
}

class BankTextTest : public testing::TestWithParam<TextCase> {};

// Texts whose spaces, quotes and endings are easy to get wrong.
TEST_P(BankTextTest, StandsExactlyAsListed) {
    const Question& question = bank().questionAt(GetParam().question);
    const auto text =
        GetParam().option == 0 ? question.prompt : question.options[GetParam().option - 1].text;
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Listing, BankTextTest,
    testing::Values(
        TextCase{"q2EndsWithFullStop", 2, 0,
                 u" ВОПРОС 2: Будет ли терять заряды положительно заряженная пластинка при ее "
                 u"освещении."},
        TextCase{"q4QuestionMarkAfterWord", 4, 0,
                 u" ВОПРОС 4: В чем заключается первый закон фотоэффекта?"},
        TextCase{"q5FourSpacesNoMark", 5, 0,
                 u" ВОПРОС 5: Как называется минимальное количество    энергии которое может "
                 u"излучать система"},
        TextCase{"q7QuotedWord", 7, 0,
                 u" ВОПРОС 7: Что называется \"красной\" границей фотоэффекта ?"},
        TextCase{"q12TwoSpacesAfterColon", 12, 0,
                 u" ВОПРОС 12:  Что представляет собой фотоэлемент с внешним фотоэффектом ?"},
        TextCase{"q1NoSpaceAfterPoint", 1, 1,
                 u"1.В потере металлами при освещении отрицательного заряда"},
        TextCase{"q3DiffersFromQ13", 3, 4, u"4.А. Эйнштейн"},
        TextCase{"q13FourthOption", 13, 4, u"4. А.Г. Столетов"},
        TextCase{"q7SpaceBeforeComma", 7, 1,
                 u"1. Максимальная длина волны для каждого вещества , при которой наблюдается "
                 u"фотоэффект"},
        TextCase{"q15SpaceBeforeComma", 15, 1, u"1.Нет , не производит"},
        TextCase{"q4LowerCaseOption", 4, 3, u"3.фототок прямо пропорционален световому потоку"}),
    [](const testing::TestParamInfo<TextCase>& row) { return row.param.name; });

TEST(QuestionBankTest, CaptionsChangeCaseAfterQuestionFour) {
    for (std::size_t n = 1; n <= 15; ++n)
        EXPECT_EQ(bank().questionAt(n).caption, quiz_facts::titles[n - 1]) << "question " << n;
}

TEST(QuestionBankTest, EveryPromptStartsWithItsNumber) {
    for (std::size_t n = 1; n <= 15; ++n) {
        const std::u16string head = u" ВОПРОС " + digitsOf(n) + (n == 12 ? u":  " : u": ");
        EXPECT_EQ(bank().questionAt(n).prompt.substr(0, head.size()), head) << "question " << n;
    }
}

} // namespace
