"""Keys pressed through the X server's XTEST extension, named by their X key names: the one
X11 key source of the drivers that play the quiz (quiz_under_orca.py's Keyboard takes it,
as it takes remote_desktop_keys.py and fake_input_keys.py on Wayland) and of the bench's
speech measure."""

import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest


class XTestKeys:
    def __init__(self, display_name=None):
        self._display = display.Display(display_name)

    def code(self, name):
        """The key's code, as Orca logs it."""
        keycode = self._display.keysym_to_keycode(XK.string_to_keysym(name))
        if not keycode:
            sys.exit(f"xtest_keys: the keyboard has no key {name}")
        return keycode

    def send(self, name, *downs):
        """The key goes down or up (True or False), in that order for more than one, and the
        server has the events when this returns. More than one go in one flush, so that the
        server takes them in one go."""
        for down in downs:
            xtest.fake_input(self._display, X.KeyPress if down else X.KeyRelease, self.code(name))
        self._display.sync()

    def tap(self, name):
        """Presses the key and lets it go at once, both in one flush, so that the key is up as
        the quiz handles the press; returns the wall-clock time after both."""
        self.send(name, True, False)
        return time.time()
