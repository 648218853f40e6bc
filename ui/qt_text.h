#pragma once

#include <QString>
#include <string_view>

namespace quiz::ui {

// The quiz's constant texts into Qt, unit for unit: QString::fromUtf16 would drop a
// leading byte order mark.
inline QString toQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

// Window and control names are ASCII.
inline QString toQString(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace quiz::ui
