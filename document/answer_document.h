#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>

namespace quiz {

// One line of the laid-out answer document of question 12, as the document box draws it.
struct AnswerDocumentLine {
    int topHundredthsMm;      // from the top of the page
    std::u16string_view text; // spaces at both ends are part of the line
};

// Lines start at the left edge of the page; line 6 is the empty paragraph between the items.
extern const std::array<AnswerDocumentLine, 11> answerDocumentLines;

// Where one laid-out line stands in the document's text: from its first character to the
// start of the next line. It takes in what ends it: its paragraph's line feed, or the one
// space at a break that is drawn on neither line.
struct AnswerDocumentLineSpan {
    std::size_t start;
    std::size_t end;
};
using AnswerDocumentLineSpans =
    std::array<AnswerDocumentLineSpan, std::tuple_size_v<decltype(answerDocumentLines)>>;

// The laid-out lines found in turn in `text`, the document's paragraphs joined by line
// feeds, so that a caret in the text knows the line it is drawn on; none when the text
// does not break into these lines.
std::optional<AnswerDocumentLineSpans> answerDocumentLineSpans(std::u16string_view text);

inline constexpr int answerDocumentWidthHundredthsMm = 10160;
inline constexpr int answerDocumentHeightHundredthsMm = 4424;
// From one line's top to the next one's.
inline constexpr int answerDocumentLineStepHundredthsMm = 395;
inline constexpr int answerDocumentFontPointSize = 10;

} // namespace quiz
