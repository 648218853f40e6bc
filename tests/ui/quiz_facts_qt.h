#pragma once

// The quiz's facts (tests/quiz_facts.json) as Qt's types, for the window tests.

#include <quiz_facts.h>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quiz_facts {

inline QString text(std::u16string_view fact) {
    return QStringView(fact).toString();
}

// Window n, 1 to 16, the result window last, and its title.
inline QString windowOf(int n) {
    return QString::fromLatin1(windows[std::size_t(n - 1)]);
}
inline QString titleOf(int n) {
    return text(titles[std::size_t(n - 1)]);
}

inline QStringList allRightAnswers() {
    QStringList answers;
    for (std::u16string_view answer : rightAnswers)
        answers << text(answer);
    return answers;
}

inline QStringList focusOrderOf(int question) {
    return QString::fromLatin1(focusOrders[std::size_t(question - 1)]).split(u' ');
}

} // namespace quiz_facts
