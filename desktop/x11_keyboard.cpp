#include "x11_keyboard.h"

#include <QGuiApplication>

// After the toolkit's headers: Xlib's names (KeyPress, None...) are macros.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace quiz::desktop {
namespace {

// The toolkit's own connection: the server keeps the setting per client. None on Wayland
// and offscreen.
Display* toolkitDisplay() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

void repeatHeldKeysAsPresses() {
    // A server without XKB leaves the releases in; the toolkit's mark alone tells then.
    if (Display* display = toolkitDisplay()) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display, True, &supported);
    }
}

std::optional<bool> keyDownOnServer(Qt::Key key) {
    Display* display = toolkitDisplay();
    const KeySym symbol = key == Qt::Key_Return  ? XK_Return
                          : key == Qt::Key_Enter ? XK_KP_Enter
                          : key == Qt::Key_Space ? XK_space
                                                 : NoSymbol;
    const KeyCode code = display && symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    if (code == 0)
        return std::nullopt;
    char keys[32];
    XQueryKeymap(display, keys);
    return (keys[code / 8] >> (code % 8) & 1) != 0;
}

} // namespace quiz::desktop
