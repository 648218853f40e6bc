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

} // namespace quiz
