"""The quiz as the desktop's accessibility tree shows it, for the drivers that play it."""

import sys
import time
from pathlib import Path

import pyatspi
from gi.repository import GLib

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from quiz_facts import KEY, title_of  # noqa: E402,F401  (the drivers take them from here)

WAIT_SECONDS = 20  # for a window, a focus or the quiz to appear; the machine may be busy
POLL_SECONDS = 0.01

# The eleven lines of question 12's document as its page draws them, spaces at their ends
# included; line 6 is the empty paragraph between the two items.
DOCUMENT_LINES = [
    "  1. Стеклянный баллон с подвешенным по середине ",
    "кольцом (анодом) и нанесеным на внутреннюю   поверхность",
    "( за исключением окошечка для входа света) ",
    "светочувствительным слоем (катодом)   В баллоне вакуум ",
    "или инертный газ.",
    "",
    "  2. Стеклянный баллон с подвешенным по середине ",
    "кольцом (катодом) и нанесеным на внутреннюю   ",
    "поверхность ( за исключением окошечка для входа света) ",
    "светочувствительным слоем (атодом)    В баллоне вакуум ",
    "или инертный газ. ",
]


def fail(message):
    """Ends the driver, its message headed by the driver's name."""
    print(f"{Path(sys.argv[0]).stem}: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, pump=None):
    """What probe() gives once it gives something, looked for every POLL_SECONDS; fails with
    "no WHAT" after WAIT_SECONDS. An object that goes away while probe reads it counts as
    nothing yet. pump, if given, runs before every look, for a driver whose events wait on
    its main loop."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        if pump:
            pump()
        try:
            found = probe()
        except GLib.Error:  # an object that went away while it was read: look again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"no {what} within {WAIT_SECONDS} s")
        time.sleep(POLL_SECONDS)


def find_quiz(pid):
    """The application of that process in the desktop's tree that holds its windows, or
    None. Under a desktop that calls itself GNOME, Qt may load that desktop's platform
    theme, whose toolkit registers a second, empty application of the same process."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def children_with_role(window, role):
    return [child for child in window if child.getRole() == role]


def reading_order(window):
    """The window's label texts from the top down, left to right in a row."""

    def place(label):
        box = label.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return (box.y, box.x)

    labels = children_with_role(window, pyatspi.ROLE_LABEL)
    return [label.name for label in sorted(labels, key=place)]
