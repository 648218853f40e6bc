"""quiz_under_orca.py on a Wayland compositor, with the keys as a user's keys.

  quiz_under_orca_on_wayland.py remote-desktop|fake-input PID ORCA-DEBUG-FILE "A1 ... A15" [calm]

The same run and checks as quiz_under_orca.py, at the tests' pace or at a calm one, with
every key pressed through the compositor instead of the X server's XTEST: through mutter's
remote desktop (remote_desktop_keys.py) or KWin's fake input (fake_input_keys.py).
"""

import sys

from quiz_under_orca import fail, main

if __name__ == "__main__":
    source, *arguments = sys.argv[1:] or [""]
    # Each source needs only its own compositor's bindings (pywayland for KWin).
    if source == "remote-desktop":
        from remote_desktop_keys import RemoteDesktopKeys as Keys
    elif source == "fake-input":
        from fake_input_keys import FakeInputKeys as Keys
    else:
        fail(__doc__)
    main(arguments, Keys())
