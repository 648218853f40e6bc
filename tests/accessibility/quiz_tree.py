"""The quiz as the desktop's accessibility tree shows it, for the drivers that play it."""

import sys
from pathlib import Path

import pyatspi

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from quiz_facts import KEY, title_of  # noqa: E402,F401  (the drivers take them from here)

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


def find_quiz(pid):
    """The application of that process in the desktop's tree, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.get_process_id() == pid), None)


def children_with_role(window, role):
    return [child for child in window if child.getRole() == role]


def reading_order(window):
    """The window's label texts from the top down, left to right in a row."""

    def place(label):
        box = label.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return (box.y, box.x)

    labels = children_with_role(window, pyatspi.ROLE_LABEL)
    return [label.name for label in sorted(labels, key=place)]
