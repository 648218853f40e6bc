#pragma once

#include <QAccessible>

namespace quiz::ui {

// Qt 6.4 and 6.8 (QAccessibleTextInterface::textAtOffset) look for the word or the sentence
// at a text's end in a loop that never ends, and the quiz would hang on a screen reader's
// question: Orca 43 asks it for the word that Ctrl+Right reaches at the end of the field.
// At the end, the item is the one that ends there, as at the last character (Orca 48 asks
// so itself). Any other offset is left as it is.
inline int offsetOfItemAtEnd(int offset, QAccessible::TextBoundaryType boundary,
                             int characterCount) {
    const bool byItem =
        boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary;
    if (byItem && characterCount > 0 && (offset == -1 || offset == characterCount))
        return characterCount - 1;
    return offset;
}

} // namespace quiz::ui
