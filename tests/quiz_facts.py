"""What the quiz must show and score (quiz_facts.json), for the Python and shell tests.

  quiz_facts.py NAME

prints the fact of that name for a shell script, one item a line: rightAnswers, titles,
windows, fieldFirst (the numbers of the windows that open with the caret in the field) or
one of the captions. Python imports the names below.
"""

import json
import sys
from pathlib import Path

FACTS = json.loads((Path(__file__).resolve().parent / "quiz_facts.json").read_text("utf-8"))

KEY = FACTS["rightAnswers"]  # the right answers to questions 1..15
TITLES = FACTS["titles"]  # of windows 1..16, the result window last
WINDOWS = FACTS["windows"]
FOCUS_ORDERS = FACTS["focusOrders"]
# The windows that open with the caret in the field: their focus order begins with it.
FIELD_FIRST = {n for n, order in enumerate(FOCUS_ORDERS, 1) if order[0] == "Text1"}
HEADING = FACTS["heading"]
ANSWERS_CAPTION = FACTS["answersCaption"]
FIELD_CAPTION = FACTS["fieldCaption"]
BUTTON_CAPTION = FACTS["buttonCaption"]
COUNT_CAPTION = FACTS["countCaption"]


def title_of(n):
    """The title of question n's window, or of the result window for 16."""
    return TITLES[n - 1]


def right_answers_among(answers):
    """How many of the fifteen typed answers are right."""
    return sum(given == right for given, right in zip(answers, KEY))


if __name__ == "__main__":
    derived = {"fieldFirst": sorted(FIELD_FIRST)}
    if len(sys.argv) != 2 or sys.argv[1] not in {**FACTS, **derived}:
        sys.exit(__doc__)
    value = {**FACTS, **derived}[sys.argv[1]]
    for item in value if isinstance(value, list) else [value]:
        print(item)
