"""Plays the running quiz through the desktop accessibility bus, as a screen reader does.

  quiz_over_atspi.py PID "A1 A2 ... A15"

PID is the quiz's process, already started with its accessibility on; the answers are the
fifteen texts to type, one word each, "-" for an empty field. The quiz is found in the
desktop's tree; every window is read from the tree, answered through the field's editable
text and submitted through the button's press action, and at the end the count is read
from the result window and compared with the right answers among those typed.
"""

import sys

import pyatspi

from quiz_tree import children_with_role, fail, find_quiz, reading_order, wait_for
from quiz_facts import ANSWERS_CAPTION, BUTTON_CAPTION, COUNT_CAPTION, FIELD_CAPTION, HEADING
from quiz_facts import WINDOWS, right_answers_among, title_of

# What a screen reader reads on form1, from the top down.
FORM1_READING_ORDER = [
    HEADING,
    " ВОПРОС 1: В чем состоит явление внешнего фотоэффекта ?",
    FIELD_CAPTION,
    ANSWERS_CAPTION,
    "1.В потере металлами при освещении отрицательного заряда",
    "2.В освобождении электронов в полупроводниках и диэлектриках под действием света",
]
DOCUMENT_ITEMS = ("  1. Стеклянный баллон", "  2. Стеклянный баллон")
FORM1_CLIENT_SIZE = (582, 365)  # in pixels, on a screen that does not scale


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window_shown_alone(quiz, title):
    # The window before it is hidden before this one is shown, so it must be the only one.
    shown = [window for window in quiz if showing(window)]
    if len(shown) == 1 and shown[0].name == title:
        return shown[0]
    return None


def only_child_with_role(window, role, what):
    found = children_with_role(window, role)
    if len(found) != 1:
        fail(f"{window.name}: {len(found)} {what}s in the tree, not one")
    return found[0]


def check_id(n, window):
    # A dialog where the quiz is built with Qt 6.8, for Orca 48's sake, which also keeps
    # the window's attributes only where it has some.
    if window.getRole() != pyatspi.ROLE_DIALOG:
        return
    attributes = dict(pair.split(":", 1) for pair in window.getAttributes())
    if attributes.get("id") != WINDOWS[n - 1]:
        fail(f"{window.name} has the attributes {attributes}, not the id {WINDOWS[n - 1]}")


def check_window(n, window):
    if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG):
        fail(f"{window.name} is a {window.getRoleName()}, not a frame or dialog")
    check_id(n, window)
    labels = reading_order(window)
    if n == 1 and labels != FORM1_READING_ORDER:
        fail(f"form1 reads {labels}, not {FORM1_READING_ORDER}")
    if n == 1:
        box = window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        if (box.width, box.height) != FORM1_CLIENT_SIZE:
            width, height = FORM1_CLIENT_SIZE
            fail(f"form1's client area is {box.width}x{box.height}, not {width}x{height}")
    if len(labels) < 4 or labels[0] != HEADING or not labels[1].startswith(f" ВОПРОС {n}:"):
        fail(f"{window.name} does not read the heading and then question {n}: {labels[:2]}")
    if n == 8:
        picture = only_child_with_role(window, pyatspi.ROLE_IMAGE, "image")
        if not picture.name or not picture.description:
            fail("the picture of question 8 has no name or no description")
    if n == 12:
        document = only_child_with_role(window, pyatspi.ROLE_DOCUMENT_FRAME, "document")
        text = document.queryText().getText(0, -1)
        if not document.name or not all(item in text for item in DOCUMENT_ITEMS):
            fail(f"the document of question 12 is named {document.name!r} and reads {text[:60]!r}")
        if not document.getState().contains(pyatspi.STATE_READ_ONLY):
            fail("the document of question 12 is not read-only")


def answer(window, text):
    field = only_child_with_role(window, pyatspi.ROLE_TEXT, "text field")
    if field.name != FIELD_CAPTION:
        fail(f"{window.name}: the field is named {field.name!r}")
    if not field.queryEditableText().setTextContents(text):
        fail(f"{window.name}: the field refused {text!r}")
    typed = field.queryText().getText(0, -1)
    if typed != text:
        fail(f"{window.name}: the field holds {typed!r} after {text!r} was put in")

    button = only_child_with_role(window, pyatspi.ROLE_PUSH_BUTTON, "push button")
    if button.name != BUTTON_CAPTION:
        fail(f"{window.name}: the button is named {button.name!r}")
    actions = button.queryAction()
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    if "press" not in names:
        fail(f"{window.name}: the button offers {names}, no press")
    if not actions.doAction(names.index("press")):
        fail(f"{window.name}: the press action failed")


def main(argv):
    if len(argv) != 2 or not argv[0].isdigit() or len(argv[1].split()) != 15:
        fail(__doc__)
    pid = int(argv[0])
    answers = ["" if word == "-" else word for word in argv[1].split()]
    expected = right_answers_among(answers)

    quiz = wait_for(f"application with process {pid} in the desktop's tree", lambda: find_quiz(pid))
    for n in range(1, 16):
        title = title_of(n)
        window = wait_for(f'"{title}" shown alone', lambda: window_shown_alone(quiz, title))
        check_window(n, window)
        answer(window, answers[n - 1])

    title = title_of(16)
    result = wait_for(f'"{title}" shown alone', lambda: window_shown_alone(quiz, title))
    check_id(16, result)
    labels = reading_order(result)
    if labels != [COUNT_CAPTION, str(expected)]:
        fail(f'the result reads {labels}, not ["{COUNT_CAPTION}", "{expected}"]')
    print(f"ok: the result window reads {expected} right answers")


if __name__ == "__main__":
    main(sys.argv[1:])
