#pragma once

class QWidget;

namespace quiz::ui {

// Call once the window has been shown: a screen reader hears of its activation and of its
// deactivation once each (see the definition).
void announceActivationOnce(QWidget& window);

} // namespace quiz::ui
