#pragma once

class QWidget;

namespace quiz::ui {

// Call once the window has been shown: the focus events of its toolkit window are kept from
// it, so that a screen reader hears of its activation and of its deactivation once each
// (see the definition). It announces nothing itself.
void swallowWindowFocusEvents(QWidget& window);

} // namespace quiz::ui
