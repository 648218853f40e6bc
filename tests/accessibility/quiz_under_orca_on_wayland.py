"""quiz_under_orca.py on a Wayland compositor, with the keys as a user's keys.

  quiz_under_orca_on_wayland.py remote-desktop|fake-input HANDSHAKE ORCA-DEBUG-FILE "A1 ... A15" [calm]

The same run and checks as quiz_under_orca.py, at the tests' pace or at a calm one, with
every key pressed through the compositor instead of the X server's XTEST: through mutter's
remote desktop (remote_desktop_keys.py) or KWin's fake input (fake_input_keys.py). The key
source is bound before the quiz starts (key_chord.py's quiz_after_keyboard, with
HANDSHAKE), so that the quiz finds the compositor's keyboard and its first key counts.
"""

import sys

from key_chord import quiz_after_keyboard
from quiz_under_orca import fail, main

if __name__ == "__main__":
    source, handshake, *arguments = sys.argv[1:] or ["", ""]
    # Each source needs only its own compositor's bindings (pywayland for KWin).
    if source == "remote-desktop":
        from remote_desktop_keys import RemoteDesktopKeys as Keys
    elif source == "fake-input":
        from fake_input_keys import FakeInputKeys as Keys
    else:
        fail(__doc__)
    keys = Keys()
    main([str(quiz_after_keyboard(keys, handshake)), *arguments], keys)
