#include "answer_document.h"

namespace quiz {

// Where the breaks fall follows the widths of the words in 10-point Arial in a 4-inch column.
const std::array<AnswerDocumentLine, 11> answerDocumentLines = {
    AnswerDocumentLine{0, u"  1. Стеклянный баллон с подвешенным по середине "},
    AnswerDocumentLine{395, u"кольцом (анодом) и нанесеным на внутреннюю   поверхность"},
    AnswerDocumentLine{790, u"( за исключением окошечка для входа света) "},
    AnswerDocumentLine{1185, u"светочувствительным слоем (катодом)   В баллоне вакуум "},
    AnswerDocumentLine{1580, u"или инертный газ."},
    AnswerDocumentLine{1975, u""},
    AnswerDocumentLine{2370, u"  2. Стеклянный баллон с подвешенным по середине "},
    AnswerDocumentLine{2765, u"кольцом (катодом) и нанесеным на внутреннюю   "},
    AnswerDocumentLine{3160, u"поверхность ( за исключением окошечка для входа света) "},
    AnswerDocumentLine{3555, u"светочувствительным слоем (атодом)    В баллоне вакуум "},
    AnswerDocumentLine{3950, u"или инертный газ. "},
};

std::optional<AnswerDocumentLineSpans> answerDocumentLineSpans(std::u16string_view text) {
    AnswerDocumentLineSpans spans{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < answerDocumentLines.size(); ++i) {
        const std::u16string_view line = answerDocumentLines[i].text;
        if (!text.substr(at).starts_with(line))
            return std::nullopt;
        spans[i].start = at;
        at += line.size();
        const bool last = i + 1 == answerDocumentLines.size();
        if (!last && at < text.size()) {
            // A paragraph's end, or a space at the break that the next line does not begin with.
            if (text[at] == u'\n')
                ++at;
            else if (text[at] == u' ' &&
                     !text.substr(at).starts_with(answerDocumentLines[i + 1].text))
                ++at;
        }
        // An empty paragraph is its line feed: without it, two lines would share one offset.
        if (at == spans[i].start)
            return std::nullopt;
        spans[i].end = at;
    }
    if (at != text.size())
        return std::nullopt;
    return spans;
}

} // namespace quiz
