"""Key presses as a user's own, through mutter's remote desktop on the session bus.

  remote_desktop_keys.py KEY...

presses the keys named (X key names such as Alt_L, F4) in turn and lets them go in the
reverse order: a chord, such as Alt_L F4 to close the window that has the focus.

As a module, RemoteDesktopKeys is the key source of quiz_under_orca.py's Keyboard on
mutter: a remote-desktop session of mutter's D-Bus interface, which lasts as long as this
process's connection to the bus. Mutter hands the keys to the focused client as if they
came from the keyboard; Orca hears them from mutter as a user's keys.
"""

import sys

from gi.repository import Gio, GLib
from Xlib import XK, display

from key_chord import press_chord

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
OBJECT_PATH = "/org/gnome/Mutter/RemoteDesktop"
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
CALL_MILLISECONDS = 10_000


def fail(message):
    print(f"remote_desktop_keys: {message}", file=sys.stderr)
    sys.exit(1)


class RemoteDesktopKeys:
    """Keys pressed through a remote-desktop session of mutter. Keys are named by their X
    key names; code() gives the key's code in the keymap that mutter shares with its
    Xwayland, the code Orca logs for the key."""

    def __init__(self):
        self._bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self._xwayland = display.Display()
        self._session = None  # made by bind() or for the first key

    def _start(self):
        (self._session,) = self._call(
            OBJECT_PATH, "org.gnome.Mutter.RemoteDesktop", "CreateSession", None
        )
        self._call(self._session, SESSION, "Start", None)
        # Mutter 48 does not give the focused client the first key of a new session: a
        # Shift, which types nothing, goes first.
        self._notify("Shift_L", True)
        self._notify("Shift_L", False)

    def _notify(self, name, down):
        keysym = XK.string_to_keysym(name)
        self._call(
            self._session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, down))
        )

    def _call(self, path, interface, method, parameters):
        try:
            reply = self._bus.call_sync(
                BUS_NAME, path, interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                CALL_MILLISECONDS, None,
            )
        except GLib.Error as error:
            fail(f"{method} of mutter's remote desktop failed: {error.message}")
        return reply.unpack()

    def code(self, name):
        keysym = XK.string_to_keysym(name)
        keycode = keysym and self._xwayland.keysym_to_keycode(keysym)
        if not keycode:
            fail(f"the keyboard has no key {name}")
        return keycode

    def bind(self):
        """Starts the session, whose keyboard mutter adds to its seat."""
        if self._session is None:
            self._start()

    def send(self, name, down):
        self.bind()
        self._notify(name, down)


def main(names):
    if not names:
        fail(__doc__)
    press_chord(RemoteDesktopKeys(), names)


if __name__ == "__main__":
    main(sys.argv[1:])
