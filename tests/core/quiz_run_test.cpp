#include "fake_window_layer.h"

#include <gtest/gtest.h>
#include <quiz_facts.h>
#include <quiz_run.h>

#include <array>
#include <sstream>
#include <string>

namespace {

using quiz::QuestionBank;
using quiz::QuizRun;

std::string windowOf(std::size_t number) {
    return std::string(quiz_facts::windows[number - 1]);
}

struct AnswerCase {
    const char* name;
    std::u16string typed;
    std::uint8_t expectedCount;
};

// Test names carry the case's name; gtest need not dump the bytes of each case.
void PrintTo(const AnswerCase& row, std::ostream* out) {
    *out << row.name;
}

// Question 1's correct answer is "1": only that exact text scores.
class FirstAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(FirstAnswerTest, ScoresOnlyTheExactText) {
    FakeWindowLayer windows;
    QuizRun run(windows);
    run.start();
    windows.answers["form1"] = GetParam().typed;
    run.submitAnswer(1);
    EXPECT_EQ(run.getCorrectCount(), GetParam().expectedCount);
    // Right or wrong, the learner goes on to question 2.
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"show form1", "hide form1", "show Form2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Question1, FirstAnswerTest,
    testing::Values(AnswerCase{"exact", u"1", 1}, AnswerCase{"empty", u"", 0},
                    AnswerCase{"leadingSpace", u" 1", 0}, AnswerCase{"trailingSpace", u"1 ", 0},
                    AnswerCase{"leadingZero", u"01", 0}, AnswerCase{"decimal", u"1.0", 0},
                    AnswerCase{"withPoint", u"1.", 0}, AnswerCase{"doubled", u"11", 0},
                    AnswerCase{"plusSign", u"+1", 0}, AnswerCase{"fullWidthOne", u"\uFF11", 0},
                    AnswerCase{"otherOption", u"2", 0},
                    AnswerCase{"optionText",
                               u"1.В потере металлами при освещении "
                               u"отрицательного заряда",
                               0},
                    AnswerCase{"oneAndNul", std::u16string(u"1\0", 2), 0}),
    [](const testing::TestParamInfo<AnswerCase>& row) { return row.param.name; });

// Typing the same text into every window of a run, or a chosen answer per window.
struct RunCase {
    const char* name;
    std::array<std::u16string_view, 15> typed;
    std::uint8_t expectedCount;
};

void PrintTo(const RunCase& row, std::ostream* out) {
    *out << row.name;
}

RunCase everywhere(const char* name, std::u16string_view text, std::uint8_t expected) {
    RunCase run{name, {}, expected};
    run.typed.fill(text);
    return run;
}

RunCase correctFrom(const char* name, std::size_t first, std::uint8_t expected) {
    RunCase run{name, {}, expected};
    for (std::size_t n = first; n <= 15; ++n)
        run.typed[n - 1] = quiz_facts::rightAnswers[n - 1];
    return run;
}

class WholeRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(WholeRunTest, CountsTheMatchingAnswersAndVisitsEveryWindowOnce) {
    FakeWindowLayer windows;
    QuizRun run(windows);
    run.start();
    std::vector<std::string> expectedCalls{"show form1"};
    for (std::size_t n = 1; n <= 15; ++n) {
        windows.answers[windowOf(n)] = std::u16string(GetParam().typed[n - 1]);
        run.submitAnswer(n);
        expectedCalls.push_back("hide " + windowOf(n));
        expectedCalls.push_back("show " + windowOf(n + 1));
    }
    EXPECT_EQ(run.getCorrectCount(), GetParam().expectedCount);
    EXPECT_EQ(windows.calls, expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WholeRunTest,
    testing::Values(everywhere("oneEverywhere", u"1", 7), everywhere("twoEverywhere", u"2", 5),
                    everywhere("threeEverywhere", u"3", 3), everywhere("nothingTyped", u"", 0),
                    everywhere("fourEverywhere", u"4", 0), correctFrom("allCorrect", 1, 15),
                    correctFrom("onlyQuestion15", 15, 1), correctFrom("fromQuestion8", 8, 8)),
    [](const testing::TestParamInfo<RunCase>& row) { return row.param.name; });

TEST(QuizRunTest, StartShowsOnlyTheFirstWindowWithNoCount) {
    FakeWindowLayer windows;
    QuizRun run(windows);
    EXPECT_TRUE(windows.calls.empty());
    run.start();
    EXPECT_EQ(windows.calls, std::vector<std::string>{"show form1"});
    EXPECT_EQ(run.getCorrectCount(), 0);
}

TEST(QuizRunTest, AnotherQuestionsAnswerScoresNothing) {
    // "1" is right for question 1 but not for question 3, whose answer is "2".
    FakeWindowLayer windows;
    QuizRun run(windows);
    run.start();
    windows.answers["form1"] = u"2";
    run.submitAnswer(1);
    windows.answers["Form2"] = u"1";
    run.submitAnswer(2);
    windows.answers["Form3"] = u"1";
    run.submitAnswer(3);
    EXPECT_EQ(run.getCorrectCount(), 1);
}

// A bank long enough to pass 255: the count must stop, never wrap to 0.
TEST(QuizRunTest, CountPastTheEightBitRangeStopsTheStepAndReports) {
    constexpr std::size_t length = 257;
    std::vector<std::string> names;
    // Appended rather than "W" + ...: g++ 12 at -O3 takes the prepend for an overlapping copy.
    for (std::size_t n = 1; n <= length; ++n)
        names.push_back(std::string("W").append(std::to_string(n)));
    std::vector<quiz::Question> questions;
    for (std::size_t n = 1; n <= length; ++n)
        questions.push_back({.number = static_cast<unsigned>(n),
                             .windowName = names[n - 1],
                             .buttonName = "Command3",
                             .caption = u"",
                             .prompt = u"",
                             .display = quiz::AnswerDisplay::Labels,
                             .options = {},
                             .correctAnswer = u"1"});
    const QuestionBank bank(questions);
    FakeWindowLayer windows;
    for (const auto& name : names)
        windows.answers[name] = u"1";

    QuizRun run(windows, bank);
    run.start();
    for (std::size_t n = 1; n <= 255; ++n)
        run.submitAnswer(n);
    ASSERT_EQ(run.getCorrectCount(), 255);
    EXPECT_EQ(windows.calls.back(), "show W256");

    const auto callsBefore = windows.calls;
    std::ostringstream errors;
    auto* const oldBuffer = std::cerr.rdbuf(errors.rdbuf());
    run.submitAnswer(256);
    std::cerr.rdbuf(oldBuffer);

    EXPECT_EQ(run.getCorrectCount(), 255);
    EXPECT_EQ(windows.calls, callsBefore) << "no window may be hidden or shown after an overflow";
    EXPECT_NE(errors.str().find("cannot go past 255"), std::string::npos) << errors.str();
}

TEST(QuizRunTest, QuestionOneStartsTheCountAfresh) {
    FakeWindowLayer windows;
    QuizRun run(windows);
    run.start();
    windows.answers["form1"] = u"1";
    run.submitAnswer(1);
    run.submitAnswer(1); // only a test can do this: the count is reset, then the answer scores
    EXPECT_EQ(run.getCorrectCount(), 1);
}

} // namespace
