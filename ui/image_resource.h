#pragma once

#include <QImage>
#include <QString>

namespace quiz::ui {

// Reads a built-in image of a known format with that format's reader alone. Left to guess,
// Qt 6.4 and 6.8 try the reader that the file's suffix names first, which for the quiz's
// own GIF loads that plugin alone as well; but where that reader turns the content down,
// they load every image plugin installed (and the libraries they link) to ask each.
QImage readImageResource(const QString& path, const char* format);

} // namespace quiz::ui
