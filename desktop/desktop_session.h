#pragma once

#include <QGuiApplication>
#include <concepts>
#include <memory>

namespace quiz::desktop {

namespace detail {
// The steps of startInDesktopSession, each once, in this order.
void fitEnvironment();
void holdStartUpMessages();
void releaseStartUpMessages();
} // namespace detail

// The toolkit started in the desktop session the quiz finds, without making for itself
// what the session lacks: where there is no session bus, none is launched; where the
// session names no runtime folder, none is made. Where the session's locale is not UTF-8
// or there is none, its character types are made UTF-8 without a word on stderr. Where no
// display can be reached, it prints one line saying so and ends the program with status 1.
// The quiz's one message handler (toolkit_notes.h) is installed on the way.
template <std::derived_from<QGuiApplication> Toolkit>
std::unique_ptr<Toolkit> startInDesktopSession(int& argc, char** argv) {
    detail::fitEnvironment();
    detail::holdStartUpMessages();
    auto app = std::make_unique<Toolkit>(argc, argv);
    detail::releaseStartUpMessages();
    return app;
}

} // namespace quiz::desktop
