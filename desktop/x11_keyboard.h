#pragma once

#include <Qt>

#include <optional>

namespace quiz::desktop {

// Asks the X server to repeat a key held down as presses alone, without the release it
// sends before each repeat otherwise (XKB's detectable auto-repeat). Does nothing where the
// quiz runs on no X server.
void repeatHeldKeysAsPresses();

// Whether the X server has Return, keypad Enter or Space down now; nothing where the quiz
// runs on no X server.
std::optional<bool> keyDownOnServer(Qt::Key key);

} // namespace quiz::desktop
