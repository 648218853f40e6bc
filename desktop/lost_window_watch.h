#pragma once

#include <QAbstractNativeEventFilter>

namespace quiz::desktop {

// Ends the program when another client destroys the quiz's shown window (xdotool
// windowclose): the run goes on only from that window, so nothing of the quiz can be shown
// after it. It ends with status 0, as a close does. A hidden window, already answered, is
// never shown again, and its loss changes nothing. xkill destroys no window but cuts the
// quiz's connection to the X server: Qt then prints "The X11 connection broke" and ends the
// program with status 1, before any of this is asked.
class LostWindowWatch final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace quiz::desktop
