"""Key presses as a user's own on KDE's compositor, KWin, through its fake input protocol.

  fake_input_keys.py KEY...

presses the keys named (X key names such as Alt_L, F4) in turn and lets them go in the
reverse order: a chord, such as Alt_L F4 to close the window that has the focus.

As a module, FakeInputKeys is the key source of quiz_under_orca.py's Keyboard on KWin: a
client of KWin's org_kde_kwin_fake_input, which KWin hands to the focused window as the
keyboard's own keys. The protocol's Python binding is made at run time from the protocol's
description (plasma-wayland-protocols) by pywayland's scanner.
"""

import atexit
import importlib
import sys
import tempfile

from pywayland.client import Display
from pywayland.protocol.wayland import WlRegistry  # noqa: F401, the scanner's imports need it
from pywayland.scanner import Protocol

from key_chord import press_chord

PROTOCOL_XML = "/usr/share/plasma-wayland-protocols/fake-input.xml"
INTERFACE = "org_kde_kwin_fake_input"
VERSION = 4  # keyboard_key came with version 4
# The keys the runs press, by their X names, and their Linux input codes; X and Orca number
# a key by its input code plus 8.
INPUT_CODES = {
    "1": 2, "2": 3, "3": 4, "4": 5, "5": 6, "6": 7, "7": 8, "8": 9, "9": 10, "0": 11,
    "Tab": 15, "Return": 28, "Control_L": 29, "Shift_L": 42, "Alt_L": 56, "space": 57, "F4": 62,
    "Home": 102, "Right": 106, "Down": 108,
}
X_KEYCODE_OFFSET = 8
PRESSED, RELEASED = 1, 0


def fail(message):
    print(f"fake_input_keys: {message}", file=sys.stderr)
    sys.exit(1)


def fake_input_binding():
    """The generated module of the protocol, from a scratch directory."""
    directory = tempfile.mkdtemp(prefix="fake-input.")
    protocol = Protocol.parse_file(PROTOCOL_XML)
    protocol.output(directory, {i.name: protocol.name for i in protocol.interface})
    sys.path.insert(0, directory)
    return importlib.import_module(protocol.name)


class FakeInputKeys:
    """Keys pressed through KWin's fake input. Keys are named by their X key names; code()
    gives the code Orca logs for the key."""

    def __init__(self):
        binding = fake_input_binding()
        self._display = Display()
        self._display.connect()
        # pywayland 0.4 crashes at exit on a connection left open.
        atexit.register(self._display.disconnect)
        self._fake_input = None
        registry = self._display.get_registry()

        def announced(registry, name, interface, version):
            if interface == INTERFACE and version >= VERSION:
                self._fake_input = registry.bind(name, binding.OrgKdeKwinFakeInput, VERSION)

        registry.dispatcher["global"] = announced
        self._display.roundtrip()
        if self._fake_input is None:
            fail(f"the compositor offers no {INTERFACE} of version {VERSION}")
        self._fake_input.authenticate("quiz tests", "keys of a learner")
        self._display.roundtrip()

    def bind(self):
        """Nothing more to do: KWin gave its seat the fake input's keyboard at the binding."""

    def code(self, name):
        if name not in INPUT_CODES:
            fail(f"the keyboard has no key {name}")
        return INPUT_CODES[name] + X_KEYCODE_OFFSET

    def send(self, name, down):
        self._fake_input.keyboard_key(INPUT_CODES[name], PRESSED if down else RELEASED)
        self._display.roundtrip()


def main(names):
    if not names:
        fail(__doc__)
    press_chord(FakeInputKeys(), names)


if __name__ == "__main__":
    main(sys.argv[1:])
