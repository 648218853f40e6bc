#include <answer_document.h>
#include <rtf_reader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {
namespace {

using namespace std::string_literals;
using Paragraphs = std::vector<std::u16string>;

const std::string rtfStart = "{\\rtf1";

constexpr std::string_view answerDocumentHeader =
    R"({\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fswiss\fcharset204{\*\fname Arial;}Arial CYR;}})";
constexpr std::u16string_view item1 =
    u"  1. Стеклянный баллон с подвешенным по середине кольцом (анодом) и нанесеным на внутреннюю  "
    u" поверхность ( за исключением окошечка для входа света) светочувствительным слоем (катодом)  "
    u" В баллоне вакуум или инертный газ.";
constexpr std::u16string_view item2 =
    u"  2. Стеклянный баллон с подвешенным по середине кольцом (катодом) и нанесеным на внутреннюю "
    u"  поверхность ( за исключением окошечка для входа света) светочувствительным слоем (атодом)  "
    u"  В баллоне вакуум или инертный газ. ";

std::string readAnswerDocument() {
    std::ifstream file(ANSWER_DOCUMENT_RTF_PATH, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Paragraphs decodedAnswerDocument() {
    const RtfResult result = readRtf(readAnswerDocument());
    const auto* text = std::get_if<RtfText>(&result);
    return text ? text->paragraphs : Paragraphs{};
}

TEST(AnswerDocumentTest, AssetIsSevenBitRtfHoldingTheTwoItems) {
    const std::string rtf = readAnswerDocument();
    ASSERT_FALSE(rtf.empty()) << "cannot read " << ANSWER_DOCUMENT_RTF_PATH;
    EXPECT_EQ(rtf.substr(0, rtf.find_first_of("\r\n")), answerDocumentHeader);
    EXPECT_TRUE(
        std::ranges::all_of(rtf, [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

    const RtfResult result = readRtf(rtf);
    const auto* error = std::get_if<RtfError>(&result);
    ASSERT_EQ(error, nullptr) << error->message << " at " << error->offset;
    ASSERT_EQ(item1.size(), 221u);
    ASSERT_EQ(item2.size(), 223u);
    EXPECT_EQ(std::get<RtfText>(result).paragraphs,
              (Paragraphs{std::u16string(item1), u"", std::u16string(item2)}));
}

TEST(AnswerDocumentTest, EveryTruncationOfTheAssetIsAnError) {
    const std::string rtf = readAnswerDocument();
    const std::size_t end = rtf.rfind('}');
    ASSERT_NE(end, std::string::npos);
    for (std::size_t length = 0; length < end; ++length) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(
            std::holds_alternative<RtfError>(readRtf(std::string_view(rtf).substr(0, length))));
    }
}

TEST(AnswerDocumentTest, LinesJoinedAtTheirBreaksGiveTheParagraphs) {
    const auto& lines = answerDocumentLines;
    const auto join = [&](std::size_t first, std::size_t last) {
        std::u16string joined;
        for (std::size_t i = first; i < last; ++i) {
            joined += lines[i].text;
        }
        return joined;
    };
    // Line 2 breaks at a space that is drawn on neither line.
    EXPECT_EQ(decodedAnswerDocument(),
              (Paragraphs{join(0, 2) + u" " + join(2, 5), join(5, 6), join(6, 11)}));
    EXPECT_TRUE(lines[5].text.empty());

    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].topHundredthsMm, static_cast<int>(i) * 395) << "line " << i + 1;
    }
    EXPECT_LE(lines.back().topHundredthsMm + 395, answerDocumentHeightHundredthsMm);
}

// A caret in the document's text finds the line it is drawn on: each line's span starts
// with its text and reaches the next line's start, taking in the space drawn on neither
// line after line 2 and each paragraph's line feed.
TEST(AnswerDocumentTest, LineSpansCoverTheTextLineByLine) {
    const Paragraphs paragraphs = decodedAnswerDocument();
    ASSERT_EQ(paragraphs.size(), 3u);
    const std::u16string text = paragraphs[0] + u"\n" + paragraphs[1] + u"\n" + paragraphs[2];
    const auto spans = answerDocumentLineSpans(text);
    ASSERT_TRUE(spans.has_value());
    std::size_t next = 0;
    for (std::size_t i = 0; i < spans->size(); ++i) {
        const auto [start, end] = (*spans)[i];
        const std::u16string_view drawn = answerDocumentLines[i].text;
        EXPECT_EQ(start, next) << "line " << i + 1;
        EXPECT_EQ(std::u16string_view(text).substr(start, drawn.size()), drawn) << "line " << i + 1;
        // What follows the drawn text up to the next line: nothing, one space or a line feed.
        const std::u16string rest = text.substr(start + drawn.size(), end - start - drawn.size());
        const std::u16string expected = i == 1 ? u" " : (i == 4 || i == 5) ? u"\n" : u"";
        EXPECT_EQ(rest, expected) << "line " << i + 1;
        next = end;
    }
    EXPECT_EQ(next, text.size());
}

// A text that does not break into the drawn lines gets no spans, rather than wrong ones.
TEST(AnswerDocumentTest, LineSpansRefuseAnotherText) {
    const Paragraphs paragraphs = decodedAnswerDocument();
    ASSERT_EQ(paragraphs.size(), 3u);
    const std::u16string text = paragraphs[0] + u"\n" + paragraphs[1] + u"\n" + paragraphs[2];
    EXPECT_FALSE(answerDocumentLineSpans(u"").has_value());
    EXPECT_FALSE(answerDocumentLineSpans(text + u"x").has_value());
    EXPECT_FALSE(answerDocumentLineSpans(text.substr(0, text.size() - 1)).has_value());
    EXPECT_FALSE(answerDocumentLineSpans(paragraphs[0] + u"\n" + paragraphs[2]).has_value());
}

struct DecodeCase {
    const char* name;
    std::string rtf;
    Paragraphs paragraphs;

    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class RtfDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(RtfDecodeTest, DecodesParagraphs) {
    const RtfResult result = readRtf(GetParam().rtf);
    const auto* error = std::get_if<RtfError>(&result);
    ASSERT_EQ(error, nullptr) << error->message << " at " << error->offset;
    EXPECT_EQ(std::get<RtfText>(result).paragraphs, GetParam().paragraphs);
}

template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, RtfDecodeTest,
    testing::Values(
        DecodeCase{"Cp1251", R"({\rtf1\ansi\ansicpg1251 \'c6\'e8\'C2 \'a8\'b9})", {u"ЖиВ Ё№"}},
        DecodeCase{"DefaultCodePageIsWindowsLatin", R"({\rtf1\ansi \'e9\'80})", {u"é€"}},
        DecodeCase{
            "ControlSymbols", R"({\rtf1 a\\b\{c\}d\~e\-f\_g})", {u"a\\b{c}d\u00A0ef\u2011g"}},
        DecodeCase{"DelimiterSpaceBelongsToTheControlWord", R"({\rtf1\fs20  x\tab y})", {u" x\ty"}},
        DecodeCase{"MinusStartsAParameterOnlyBeforeADigit", R"({\rtf1\li-720x\b-y})", {u"x-y"}}),
    caseName<DecodeCase>);

INSTANTIATE_TEST_SUITE_P(
    Unicode, RtfDecodeTest,
    testing::Values(
        DecodeCase{"DefaultSkipsOneFallback", R"({\rtf1\u1046?x})", {u"Жx"}},
        DecodeCase{"Uc0SkipsNothing", R"({\rtf1\uc0\u1046 x})", {u"Жx"}},
        DecodeCase{"Uc2SkipsTwo", R"({\rtf1\uc2\u1046??x})", {u"Жx"}},
        DecodeCase{
            "EscapeIsOneFallbackCharacter", R"({\rtf1\ansicpg1251\uc2\u1046\'c6\'e8x})", {u"Жx"}},
        DecodeCase{"NegativeValuesAreSurrogates", R"({\rtf1\u-10179?\u-8704?})", {u"\U0001F600"}},
        DecodeCase{"UcIsGroupScoped", R"({\rtf1\uc2{\uc0\u1046}\u1046??x})", {u"ЖЖx"}},
        DecodeCase{"GroupEndStopsTheFallback", R"({\rtf1\uc2{\u1046?}x})", {u"Жx"}}),
    caseName<DecodeCase>);

INSTANTIATE_TEST_SUITE_P(
    Structure, RtfDecodeTest,
    testing::Values(
        DecodeCase{"EmptyParagraphsKept", R"({\rtf1 a\par\par b\par})", {u"a", u"", u"b"}},
        DecodeCase{"UnclosedTextIsAFinalParagraph", R"({\rtf1 a\par b})", {u"a", u"b"}},
        DecodeCase{"NoText", R"({\rtf1\par})", {u""}},
        DecodeCase{"EscapedNewlineIsAParagraphMark", "{\\rtf1 a\\\nb}", {u"a", u"b"}},
        DecodeCase{"SourceLineBreaksIgnored", "{\\rtf1 a\r\nb\\par\r\n}", {u"ab"}},
        DecodeCase{"PaddingAfterTheDocument", "{\\rtf1 a}\r\n\0"s, {u"a"}},
        DecodeCase{"NestingAtTheLimit",
                   rtfStart + std::string(rtfMaxGroupDepth - 1, '{') + "x" +
                       std::string(rtfMaxGroupDepth, '}'),
                   {u"x"}}),
    caseName<DecodeCase>);

INSTANTIATE_TEST_SUITE_P(
    Destinations, RtfDecodeTest,
    testing::Values(
        DecodeCase{"FontTable", R"({\rtf1{\fonttbl{\f0\fswiss\fcharset204 Arial CYR;}}a})", {u"a"}},
        DecodeCase{"StarredWithSubgroups", R"({\rtf1 a{\*\foo b{c\par}\'e9d}e})", {u"ae"}},
        DecodeCase{"BinaryDataWithBraces", R"({\rtf1{\pict\bin2 }{}x})", {u"x"}},
        DecodeCase{"FormattingGroupKeepsItsText", R"({\rtf1 a{\b b}c})", {u"abc"}}),
    caseName<DecodeCase>);

struct MalformedCase {
    const char* name;
    std::string rtf;
    std::size_t offset;

    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

class RtfMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(RtfMalformedTest, ReportsWhere) {
    const RtfResult result = readRtf(GetParam().rtf);
    const auto* error = std::get_if<RtfError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->message.empty());
    EXPECT_EQ(error->offset, GetParam().offset) << error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RtfMalformedTest,
    testing::Values(MalformedCase{"NotRtf", "plain text", 0}, MalformedCase{"Empty", "", 0},
                    MalformedCase{"OtherControlWordFirst", R"({\rtfx a})", 0},
                    MalformedCase{"UnclosedGroup", R"({\rtf1 {a})", 10},
                    MalformedCase{"ExtraClosingBrace", R"({\rtf1 a}})", 9},
                    MalformedCase{"DataAfterTheDocument", R"({\rtf1 a}b)", 9},
                    MalformedCase{"EscapeCutByTheEnd", R"({\rtf1 \'4)", 7},
                    MalformedCase{"EscapeWithOneHexDigit", R"({\rtf1 \'4})", 7},
                    MalformedCase{"EscapeWithoutHexDigits", R"({\rtf1 \'zz})", 7},
                    MalformedCase{"TrailingBackslash", R"({\rtf1 a\)", 8},
                    MalformedCase{"ParameterOverflow", R"({\rtf1\fs99999999999 a})", 6},
                    MalformedCase{"UnicodeOutOfRange", R"({\rtf1\u65536 a})", 6},
                    MalformedCase{"BinaryDataPastTheEnd", R"({\rtf1{\pict\bin9 ab}})", 12},
                    // Reported at the first '{' that would open a group past the limit.
                    MalformedCase{"DeepNesting", rtfStart + std::string(100000, '{'),
                                  rtfStart.size() + rtfMaxGroupDepth - 1}),
    caseName<MalformedCase>);

} // namespace
} // namespace quiz
