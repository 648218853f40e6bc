// Feeds arbitrary bytes to the RTF reader of question 12's document. Besides the
// sanitizers' checks, it holds the reader to what its header promises.
#include <rtf_reader.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "rtf_reader_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    const quiz::RtfResult result = quiz::readRtf(rtf);

    if (const auto* error = std::get_if<quiz::RtfError>(&result)) {
        require(!error->message.empty(), "an error without a message");
        require(error->offset <= size, "an error offset past the end of the document");
        return 0;
    }

    require(rtf.starts_with("{\\rtf"), "text read from something that is not RTF");
    // Every character of text costs at least one byte of the source, every paragraph a \par.
    std::size_t characters = 0;
    for (const std::u16string& paragraph : std::get<quiz::RtfText>(result).paragraphs)
        characters += paragraph.size();
    require(characters <= size, "more text than the document has bytes");
    require(std::get<quiz::RtfText>(result).paragraphs.size() <= size,
            "more paragraphs than the document has bytes");

    // The document's last '}' closes its outer group: without it the document is cut short,
    // which is an error, never a partial text.
    std::string cut(rtf);
    cut.erase(cut.rfind('}'), 1);
    const quiz::RtfResult cutResult = quiz::readRtf(cut);
    require(std::holds_alternative<quiz::RtfError>(cutResult),
            "a document without its closing brace read as text");
    return 0;
}
