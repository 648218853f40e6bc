#pragma once

#include <QApplication>
#include <memory>

namespace quiz::desktop {

// The toolkit started in the desktop session the quiz finds, without making for itself
// what the session lacks: where there is no session bus, none is launched; where the
// session names no runtime folder, none is made. Where the session's locale is not UTF-8
// or there is none, its character types are made UTF-8 without a word on stderr. Where no
// display can be reached, it prints one line saying so and ends the program with status 1.
std::unique_ptr<QApplication> startInDesktopSession(int& argc, char** argv);

} // namespace quiz::desktop
