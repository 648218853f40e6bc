"""quiz_under_orca.py on GNOME's compositor, mutter, with the keys as a user's keys.

  quiz_under_orca_on_mutter.py PID ORCA-DEBUG-FILE "A1 A2 ... A15" [calm]

The same run and checks as quiz_under_orca.py, at the tests' pace or at a calm one, with every key pressed through mutter's
remote desktop (remote_desktop_keys.py) instead of the X server's XTEST, and on arrival
the control that has the focus named with its role: the field by its label, the button
by its name and then its description, which tells where the answer goes.
"""

import sys

import pyatspi

import quiz_under_orca
from quiz_tree import children_with_role
from remote_desktop_keys import RemoteDesktopKeys


def named_with_role(n, window, _orca_48):
    """What Orca must say of the focused control: its name and role, as the accessible
    names its role to Orca, and for the button its description."""
    if n in quiz_under_orca.FIELD_FIRST:
        (field,) = children_with_role(window, pyatspi.ROLE_TEXT)
        return [f"{quiz_under_orca.FIELD_NAME} {field.getLocalizedRoleName()}"]
    (button,) = children_with_role(window, pyatspi.ROLE_PUSH_BUTTON)
    name = quiz_under_orca.BUTTON_NAME
    return [f"{name} {button.getLocalizedRoleName()}", button.description]


if __name__ == "__main__":
    quiz_under_orca.what_has_the_focus = named_with_role
    quiz_under_orca.main(sys.argv[1:], RemoteDesktopKeys())
