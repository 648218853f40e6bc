"""Takes the running quiz under Orca as a learner who reads only a braille display.

  quiz_on_braille.py PID ORCA-DEBUG-FILE DISPLAY-LOG DISPLAY-KEYS

PID is the quiz's process, on the display and accessibility bus that Orca watches;
ORCA-DEBUG-FILE is Orca's line-buffered debug file; DISPLAY-LOG and DISPLAY-KEYS are the
log and the key pipe of braille_display.py, the display of 40 cells that BRLTTY drives.

On every window the script waits until the display has settled after the step, reads the
window by flat review from the display's keys (FREEZE, TOP_LEFT, then FWINRT, and LNDN
where a pan goes no further), types the right answer into the field and reads the line
that shows it, and goes on with the button, as a learner does. On question 12 the learner
Tabs on from the field into the document and reads it by Down, line by line to its last,
each line panned through to its end. What must be read is
taken from the accessibility tree, so the display is held against the texts on the
screen. The cases are one table (CASES); every case is checked on every window it names,
and all of them are reported, window by window, before the script fails on any.
"""

import json
import re
import sys
import time

import pyatspi

from quiz_tree import DOCUMENT_LINES, KEY, children_with_role, find_quiz, reading_order, title_of
from quiz_tree import fail, wait_for
from quiz_facts import BUTTON_CAPTION as BUTTON_NAME
from quiz_facts import FIELD_FIRST
from quiz_facts import FIELD_CAPTION as FIELD_NAME
from quiz_under_orca import ORCA_48_STARTED, Keyboard, OrcaLog, shown_window
from xtest_keys import XTestKeys

WAIT_SECONDS = 20
SETTLE_SECONDS = 1.0  # a line that stays this long is what the learner reads
QUIET_SECONDS = 0.15  # for BRLTTY to pass on what Orca wrote for one key
REVIEW_STEPS = 200  # more pans than the longest window needs
POLL_SECONDS = 0.02
QUESTIONS = range(1, 16)
RESULT = 16
BRAILLE_KEY_HANDLED = re.compile(r"\^{5} PROCESS BRAILLE ")
LINE_END = "$l"  # where Orca shows a text's line end
SAMPLE = ("номер", "⠝⠕⠍⠑⠗")  # Russian braille, not a full cell for every Cyrillic letter


def squeezed(text):
    """The text without its spaces: flat review pads and wraps a line as it must."""
    return re.sub(r"\s+", "", text)


def joined(segments):
    """The segments that panning showed, put together: where a pan cut a word, the next
    pan begins with the whole word again. Orca's mark of a text's line end, and the state
    it shows after it (a read-only text's), are no part of the text: a text that runs on
    to the next line is read on there."""
    text = ""
    for segment in segments:
        segment = segment.split(LINE_END)[0] + " " if LINE_END in segment else segment
        cut = re.search(r"\S+$", text)
        if cut and segment.startswith(cut.group()):
            text = text[: cut.start()] + segment
        else:
            text += " " + segment
    return text


def arrival_shows(n, window, reached):
    """The control that has the focus in view on arrival, and no window that has gone."""
    line = reached["arrival"]
    gone = [title_of(k) for k in range(1, RESULT + 1) if k != n and title_of(k) in line]
    # "вопрос 1" is also the start of "вопрос 12" and the rest.
    if gone and not (n < 10 and all(title.startswith(title_of(n)) for title in gone)):
        return f"shows the window that has gone: {line!r}"
    wanted = title_of(n) if n == RESULT else FIELD_NAME if n in FIELD_FIRST else BUTTON_NAME
    return None if wanted in line else f"{wanted!r} not in view: {line!r}"


def number_on_arrival(n, window, reached):
    """The window's number beside the control on arrival, or one pan to the left; where this
    Orca shows nothing of the window on a control's line, on flat review's first line."""
    if title_of(n) in reached["arrival"] or title_of(n) in reached["pan left"]:
        return None
    problem = f"not in view nor one pan left: {reached['arrival']!r}, {reached['pan left']!r}"
    limit = ORCA_LIMITS.get(reached["orca"])
    if not limit:
        return problem
    first = reached["flat review"][0].removesuffix(LINE_END).strip()
    if first != title_of(n):
        return f"{problem}; flat review starts at {first!r}"
    return f"{LIMITED}{limit}"


def in_flat_review(texts):
    def check(n, window, reached):
        review = squeezed(joined(reached["flat review"]))
        missing = [text for text in texts(n, window) if squeezed(text) not in review]
        return f"never shown: {missing}" if missing else None

    return check


def in_flat_review_or_by_tab(texts):
    def check(n, window, reached):
        shown = squeezed(joined(reached["flat review"]) + reached["tab"])
        missing = [text for text in texts(n, window) if squeezed(text) not in shown]
        return f"never shown: {missing}" if missing else None

    return check


def question_and_answers(n, window):
    return [text for text in reading_order(window) if text != FIELD_NAME]


def picture_description(n, window):
    (picture,) = children_with_role(window, pyatspi.ROLE_IMAGE)
    return [picture.description]


def document_items(n, window):
    (document,) = children_with_role(window, pyatspi.ROLE_DOCUMENT_FRAME)
    return [item for item in document.queryText().getText(0, -1).split("\n") if item.strip()]


def document_read(reached):
    """The document's lines as the display showed them, each panned through."""
    return " ".join(joined(segments) for _, segments in reached.get("document", []))


def document_lines(n, window, reached):
    """Each line the arrow keys reach shown on the display: the first by Tab, then one a
    Down, past item 2's first line to the last."""
    keys = ["Tab"] + [f"Down to line {line}" for line in range(2, len(DOCUMENT_LINES) + 1)]
    shown = dict(reached.get("document", []))
    missing = [
        f"{key}: {text!r} not in {shown.get(key)!r}"
        for key, text in zip(keys, DOCUMENT_LINES)
        if squeezed(text) not in squeezed(joined(shown.get(key, [])))
    ]
    return f"not shown: {missing}" if missing else None


def in_flat_review_or_by_arrows(texts):
    def check(n, window, reached):
        shown = squeezed(joined(reached["flat review"]) + document_read(reached))
        missing = [text for text in texts(n, window) if squeezed(text) not in shown]
        return f"never shown: {missing}" if missing else None

    return check


def button_hint(n, window):
    (button,) = children_with_role(window, pyatspi.ROLE_PUSH_BUTTON)
    return [button.description]


def count(n, window):
    return reading_order(window)


def typed_digit(n, window, reached):
    wanted = f"{FIELD_NAME} {KEY[n - 1]}"
    line = reached["typed"]
    return None if wanted in line else f"{wanted!r} not in view: {line!r}"


def russian_dots(n, window, reached):
    word, cells = SAMPLE
    for line in reached["lines"]:
        at = line["text"].find(word)
        if at >= 0:
            shown = line["cells"][at : at + len(word)]
            return None if shown == cells else f"«{word}» shown as {shown}, not {cells}"
    return f"«{word}» never shown"


# Where Orca puts nothing of the window on the line of the control that has the focus,
# whatever the quiz offers, by Orca version. Orca 48.1's braille generator gives a line its
# window only where the setting enableBrailleContext is on, and its settings no longer
# define it (Orca 43's had it on); in focus tracking, panning left stays on a control's line
# unless it is a text area's. Its debug file shows it: the window's "BRAILLE LINE:" on its
# activation, then the control's alone on the focus. The learner then finds the number with
# one key, on flat review's first line.
LIMITED = "no way on this Orca: "
ORCA_LIMITS = {
    "48": "no line of a control gets its window, flat review's first line has the number",
}

PICTURE_WINDOW = 8
DOCUMENT_WINDOW = 12
LABEL_WINDOWS = [n for n in QUESTIONS if n not in (PICTURE_WINDOW, DOCUMENT_WINDOW)]

# What the learner must read, on which windows, and how it is checked.
CASES = [
    # (case, windows, check)
    ("arrival line", [*QUESTIONS, RESULT], arrival_shows),
    ("number on arrival", QUESTIONS, number_on_arrival),
    ("question and answers", LABEL_WINDOWS, in_flat_review(question_and_answers)),
    ("question", [PICTURE_WINDOW, DOCUMENT_WINDOW], in_flat_review(question_and_answers)),
    ("picture description", [PICTURE_WINDOW], in_flat_review(picture_description)),
    ("document lines by the arrows", [DOCUMENT_WINDOW], document_lines),
    ("document items", [DOCUMENT_WINDOW], in_flat_review_or_by_arrows(document_items)),
    ("button hint", QUESTIONS, in_flat_review_or_by_tab(button_hint)),
    ("typed digit", QUESTIONS, typed_digit),
    ("count", [RESULT], in_flat_review(count)),
    ("Russian dots", [1], russian_dots),
]


class Display:
    """The lines that BRLTTY put on the display, read as they come, and its keys, each
    pressed once Orca has handled the one before."""

    def __init__(self, log_path, keys_path, orca_log):
        self._log = open(log_path, encoding="utf-8")
        self._keys = open(keys_path, "w", encoding="ascii", buffering=1)
        self._orca = orca_log
        self._partial = ""
        self.lines = []

    def poll(self):
        text = self._partial + self._log.read()
        *whole, self._partial = text.split("\n")
        self.lines += [json.loads(line) for line in whole if line]
        return len(self.lines)

    def shown(self):
        self.poll()
        return self.lines[-1]["text"].rstrip() if self.lines else ""

    def settled(self, start, seconds=SETTLE_SECONDS):
        """Waits until the display has shown a line after the first start lines and kept
        it for that long; the line's text."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            self.poll()
            if len(self.lines) > start and time.monotonic() - self.lines[-1]["time"] >= seconds:
                break
            time.sleep(POLL_SECONDS)
        return self.shown()

    def quiet(self, seconds=QUIET_SECONDS):
        """Waits until the display has shown nothing new for that long; its line."""
        since = time.monotonic()
        while True:
            self.poll()
            last = max(since, self.lines[-1]["time"]) if self.lines else since
            if time.monotonic() - last >= seconds:
                return self.shown()
            time.sleep(POLL_SECONDS)

    def press(self, command):
        """Presses a key of the display and waits until Orca has handled it and the
        display is quiet; the line it shows then."""
        start = self._orca.poll()
        self._keys.write(command + "\n")
        self._orca.wait_for(
            f"braille key {command} handled",
            lambda new: any(BRAILLE_KEY_HANDLED.match(e) for e in [*new, *self._orca.unfinished()]),
            start,
        )
        return self.quiet()


def flat_review(display):
    """What the display shows as flat review goes through the window from its top left."""
    display.press("FREEZE")
    shown = [display.press("TOP_LEFT")]
    for _ in range(REVIEW_STEPS):
        line = display.press("FWINRT")
        # Orca 43 stops at a line that ends on the display's last cell; the line below
        # goes on.
        if line == shown[-1]:
            line = display.press("LNDN")
            if line == shown[-1]:
                break
        shown.append(line)
    display.press("FREEZE")
    return shown


def focus_line(display):
    """The line of the control that has the focus, panned through to its end."""
    shown = [display.quiet()]
    for _ in range(REVIEW_STEPS):
        line = display.press("FWINRT")
        if line == shown[-1]:
            break
        shown.append(line)
    return shown


def caret_line(document):
    text = document.queryText()
    return text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[1]


def document_line(keyboard, display, document):
    """The line of the document that the caret is on, panned through to its end. Where
    Orca takes a pan past a text area's line end on to the next line, it moves the caret
    there: the pans stop at that, and Up takes the caret back, as a learner would."""
    line = caret_line(document)
    shown = [display.quiet()]
    for _ in range(REVIEW_STEPS):
        segment = display.press("FWINRT")
        if caret_line(document) != line:
            keyboard.press("Up")
            display.quiet()
            break
        if segment == shown[-1]:
            break
        shown.append(segment)
    return shown


def read_document(keyboard, display, window, reached):
    """From the field, Tab into question 12's document and Down to its last line, noting
    what the display shows of each line reached."""
    (document,) = children_with_role(window, pyatspi.ROLE_DOCUMENT_FRAME)
    keyboard.press("Tab")
    reached["document"] = [("Tab", document_line(keyboard, display, document))]
    for line in range(2, len(DOCUMENT_LINES) + 1):
        keyboard.press("Down")
        shown = document_line(keyboard, display, document)
        reached["document"].append((f"Down to line {line}", shown))


def answer(keyboard, display, window, n, reached):
    """Types the right answer and presses the button with the keys of quiz_under_orca.py,
    noting what the display shows of the typed digit and of the button reached by Tab;
    on question 12, of the document read between the field and the button."""
    if n not in FIELD_FIRST:
        keyboard.press("Tab")
    keyboard.type(KEY[n - 1])
    reached["typed"] = display.quiet()
    if n == DOCUMENT_WINDOW:
        read_document(keyboard, display, window, reached)
        keyboard.press("Tab")
    elif n in FIELD_FIRST:
        keyboard.press("Tab")
    else:
        keyboard.press("Shift_L", "Tab")
    reached["tab"] = joined(focus_line(display))
    keyboard.submit("Return" if n in FIELD_FIRST else "space")


def report(title, reached):
    print(f"== {title}\n  arrival: {reached['arrival']!r}")
    if "pan left" in reached:
        print(f"  one pan left: {reached['pan left']!r}")
    for segment in reached["flat review"]:
        print(f"  review: {segment!r}")
    for key, segments in reached.get("document", []):
        print(f"  document, {key}: {segments!r}")
    if "typed" in reached:
        print(f"  typed: {reached['typed']!r}\n  tab: {reached['tab']!r}")
    sys.stdout.flush()


def main(argv):
    if len(argv) != 4 or not argv[0].isdigit():
        fail(__doc__)
    pid = int(argv[0])
    log = OrcaLog(argv[1])
    display = Display(argv[2], argv[3], log)
    keyboard = Keyboard(log, XTestKeys())
    quiz = wait_for(f"application with process {pid} in the desktop's tree", lambda: find_quiz(pid))

    log.poll()
    orca = "48" if any(entry.startswith(ORCA_48_STARTED) for entry in log.entries) else "43"
    results = []
    start = 0
    for n in range(1, RESULT + 1):
        window = shown_window(quiz, title_of(n))
        reached = {"arrival": display.settled(start), "orca": orca}
        if n != RESULT:
            reached["pan left"] = display.press("FWINLT")
            display.press("FWINRT")
        reached["flat review"] = flat_review(display)
        if n != RESULT:
            answer(keyboard, display, window, n, reached)
        reached["lines"] = display.lines[start:]
        report(title_of(n), reached)
        for case, windows, check in CASES:
            if n in windows:
                results.append((case, n, check(n, window, reached)))
        start = display.poll()

    failed = False
    print("== cases")
    for case, n, problem in results:
        verdict = "ok" if not problem else "limited" if problem.startswith(LIMITED) else "FAIL"
        failed |= verdict == "FAIL"
        print(f"  {verdict:7} {case}, {title_of(n)}{': ' + problem if problem else ''}")
    if failed:
        fail("the display does not show what the learner needs (see the cases above)")
    print("ok: every case of the braille display held")


if __name__ == "__main__":
    main(sys.argv[1:])
