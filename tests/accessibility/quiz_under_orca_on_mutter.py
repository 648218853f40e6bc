"""quiz_under_orca.py on GNOME's compositor, mutter, with the keys as a user's keys.

  quiz_under_orca_on_mutter.py PID ORCA-DEBUG-FILE "A1 A2 ... A15" [calm]

The same run and checks as quiz_under_orca.py, at the tests' pace or at a calm one, with
every key pressed through mutter's remote desktop (remote_desktop_keys.py) instead of the
X server's XTEST.
"""

import sys

from quiz_under_orca import main
from remote_desktop_keys import RemoteDesktopKeys

if __name__ == "__main__":
    main(sys.argv[1:], RemoteDesktopKeys())
