"""The quiz as the desktop's accessibility tree shows it, for the drivers that play it."""

import pyatspi

KEY = "1 1 2 3 1 3 1 2 1 1 2 1 3 2 2".split()  # the right answers to questions 1..15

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


def title_of(n):
    """The title of question n's window, or of the result window for 16."""
    if n <= 4:
        return f"вопрос {n}"
    return f"Вопрос {n}" if n <= 15 else "Результат"


def children_with_role(window, role):
    return [child for child in window if child.getRole() == role]


def reading_order(window):
    """The window's label texts from the top down, left to right in a row."""

    def place(label):
        box = label.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return (box.y, box.x)

    labels = children_with_role(window, pyatspi.ROLE_LABEL)
    return [label.name for label in sorted(labels, key=place)]
