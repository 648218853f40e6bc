#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quiz {

// The plain text of an RTF document: one entry per paragraph, formatting dropped.
struct RtfText {
    std::vector<std::u16string> paragraphs;
};

struct RtfError {
    std::string message;
    std::size_t offset; // byte offset in the RTF source where the fault was found
};

using RtfResult = std::variant<RtfText, RtfError>;

// Groups nested deeper than this are reported as an error rather than followed.
inline constexpr std::size_t rtfMaxGroupDepth = 1000;

// Reads the text of an RTF document. Malformed input yields an RtfError, never a partial text.
// \'hh escapes are decoded in the code page named by \ansicpg: 1251, or 1252 for any other page.
// Text after the last \par becomes a final paragraph only if it is not empty.
RtfResult readRtf(std::string_view rtf);

} // namespace quiz
