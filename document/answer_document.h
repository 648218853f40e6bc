#pragma once

#include <array>
#include <string_view>

namespace quiz {

// One line of the laid-out answer document of question 12, as the document box draws it.
struct AnswerDocumentLine {
    int topHundredthsMm;      // from the top of the page
    std::u16string_view text; // spaces at both ends are part of the line
};

// Lines start at the left edge of the page; line 6 is the empty paragraph between the items.
extern const std::array<AnswerDocumentLine, 11> answerDocumentLines;

inline constexpr int answerDocumentWidthHundredthsMm = 10160;
inline constexpr int answerDocumentHeightHundredthsMm = 4424;
inline constexpr int answerDocumentFontPointSize = 10;

} // namespace quiz
