#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace quiz {
namespace {

// Code page 1251, bytes 0x80 to 0xFF; U+FFFD where the page leaves a byte unassigned.
constexpr std::array<char16_t, 128> cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Code page 1252, bytes 0x80 to 0x9F; from 0xA0 on it agrees with Latin-1.
constexpr std::array<char16_t, 32> cp1252C1 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Destinations whose content is never document text, even without a leading \*.
constexpr auto skippedDestinations = std::to_array<std::string_view>({
    "colortbl",
    "fonttbl",
    "footer",
    "footnote",
    "header",
    "info",
    "listoverridetable",
    "listtable",
    "object",
    "pict",
    "revtbl",
    "stylesheet",
    "themedata",
    "xmlnstbl",
});

char16_t decodeByte(unsigned char byte, int codePage) {
    if (byte < 0x80) {
        return byte;
    }
    if (codePage == 1251) {
        return cp1251High[byte - 0x80];
    }
    if (byte < 0xA0) {
        return cp1252C1[byte - 0x80];
    }
    return byte;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// What a group sets for itself and its subgroups, restored when it closes.
struct GroupState {
    int unicodeSkip = 1;
    bool skipped = false;
};

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : m_rtf(rtf) {}

    RtfResult read() {
        if (!m_rtf.starts_with("{\\rtf") || (m_rtf.size() > 5 && isLetter(m_rtf[5]))) {
            return RtfError{"not an RTF document", 0};
        }
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos];
            if (c == '{') {
                if (m_groups.size() == rtfMaxGroupDepth) {
                    return RtfError{"groups nested too deeply", m_pos};
                }
                m_groups.push_back(m_groups.empty() ? GroupState{} : m_groups.back());
                m_pendingSkip = 0;
                ++m_pos;
            } else if (c == '}') {
                m_groups.pop_back();
                m_pendingSkip = 0;
                ++m_pos;
                if (m_groups.empty()) {
                    return finish();
                }
            } else if (c == '\\') {
                if (!readControl()) {
                    return *m_error;
                }
            } else {
                ++m_pos;
                if (c != '\r' && c != '\n') {
                    emit(decodeByte(static_cast<unsigned char>(c), m_codePage));
                }
            }
        }
        return RtfError{"missing '}' at the end of the document", m_rtf.size()};
    }

private:
    // The outer group is closed; only the padding a writer may leave behind can follow.
    RtfResult finish() {
        for (std::size_t i = m_pos; i < m_rtf.size(); ++i) {
            const char c = m_rtf[i];
            if (c == '}') {
                return RtfError{"'}' without an open group", i};
            }
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') {
                return RtfError{"data after the end of the document", i};
            }
        }
        if (!m_paragraph.empty()) {
            m_text.paragraphs.push_back(std::move(m_paragraph));
        }
        return std::move(m_text);
    }

    bool fail(std::string message, std::size_t offset) {
        m_error = RtfError{std::move(message), offset};
        return false;
    }

    // The fallback after \uN stands in for the character already taken; drops one item of it.
    bool dropFallback() {
        if (m_pendingSkip == 0) {
            return false;
        }
        --m_pendingSkip;
        return true;
    }

    void emit(char16_t ch) {
        if (!dropFallback() && !m_groups.back().skipped) {
            m_paragraph.push_back(ch);
        }
    }

    void endParagraph() {
        if (!m_groups.back().skipped) {
            m_text.paragraphs.push_back(std::move(m_paragraph));
            m_paragraph.clear();
        }
    }

    bool readControl() {
        const std::size_t start = m_pos++;
        if (m_pos == m_rtf.size()) {
            return fail("backslash at the end of the document", start);
        }
        const char c = m_rtf[m_pos];
        if (isLetter(c)) {
            return readControlWord(start);
        }
        ++m_pos;
        switch (c) {
        case '\'': {
            if (m_rtf.size() - m_pos < 2) {
                return fail("truncated \\' escape", start);
            }
            const int high = hexValue(m_rtf[m_pos]);
            const int low = hexValue(m_rtf[m_pos + 1]);
            if (high < 0 || low < 0) {
                return fail("\\' escape without two hex digits", start);
            }
            m_pos += 2;
            emit(decodeByte(static_cast<unsigned char>(high * 16 + low), m_codePage));
            return true;
        }
        case '\\':
        case '{':
        case '}':
            emit(static_cast<char16_t>(c));
            return true;
        case '~':
            emit(u'\u00A0');
            return true;
        case '_':
            emit(u'\u2011');
            return true;
        case '\r':
        case '\n':
            if (!dropFallback()) {
                endParagraph();
            }
            return true;
        case '*':
            if (!dropFallback()) {
                m_groups.back().skipped = true;
            }
            return true;
        default:
            // \- (optional hyphen) and the other symbols carry no text.
            dropFallback();
            return true;
        }
    }

    bool readControlWord(std::size_t start) {
        const std::size_t nameStart = m_pos;
        while (m_pos < m_rtf.size() && isLetter(m_rtf[m_pos])) {
            ++m_pos;
        }
        const std::string_view name = m_rtf.substr(nameStart, m_pos - nameStart);

        std::optional<std::int32_t> parameter;
        const bool negative =
            m_pos + 1 < m_rtf.size() && m_rtf[m_pos] == '-' && isDigit(m_rtf[m_pos + 1]);
        if (negative) {
            ++m_pos;
        }
        if (m_pos < m_rtf.size() && isDigit(m_rtf[m_pos])) {
            const std::int64_t limit = negative
                                           ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                           : std::numeric_limits<std::int32_t>::max();
            std::int64_t value = 0;
            while (m_pos < m_rtf.size() && isDigit(m_rtf[m_pos])) {
                value = value * 10 + (m_rtf[m_pos] - '0');
                if (value > limit) {
                    return fail("control word parameter out of range", start);
                }
                ++m_pos;
            }
            parameter = static_cast<std::int32_t>(negative ? -value : value);
        }
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ') {
            ++m_pos;
        }

        if (name == "bin") {
            // Raw bytes follow, which may contain braces and backslashes; never text.
            const std::int64_t length = parameter.value_or(0);
            if (length < 0 || static_cast<std::uint64_t>(length) > m_rtf.size() - m_pos) {
                return fail("\\bin length beyond the end of the document", start);
            }
            m_pos += static_cast<std::size_t>(length);
            dropFallback();
            return true;
        }
        if (dropFallback() || m_groups.back().skipped) {
            return true;
        }
        GroupState& group = m_groups.back();
        if (name == "par") {
            endParagraph();
        } else if (name == "u" && parameter) {
            const std::int32_t code = *parameter < 0 ? *parameter + 65536 : *parameter;
            if (code < 0 || code > 0xFFFF) {
                return fail("\\u value out of range", start);
            }
            emit(static_cast<char16_t>(code));
            m_pendingSkip = group.unicodeSkip;
        } else if (name == "uc") {
            group.unicodeSkip = std::max(0, parameter.value_or(1));
        } else if (name == "ansicpg" && parameter) {
            m_codePage = *parameter;
        } else if (name == "tab") {
            emit(u'\t');
        } else if (name == "line") {
            emit(u'\u2028');
        } else if (std::ranges::find(skippedDestinations, name) != skippedDestinations.end()) {
            group.skipped = true;
        }
        return true;
    }

    std::string_view m_rtf;
    std::size_t m_pos = 0;
    std::vector<GroupState> m_groups;
    int m_codePage = 1252;
    int m_pendingSkip = 0; // fallback items after \uN still to drop
    std::u16string m_paragraph;
    RtfText m_text;
    std::optional<RtfError> m_error;
};

} // namespace

RtfResult readRtf(std::string_view rtf) {
    return RtfReader(rtf).read();
}

} // namespace quiz
