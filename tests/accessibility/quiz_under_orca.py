"""Takes the running quiz by keyboard under Orca and checks what Orca says on each window.

  quiz_under_orca.py PID ORCA-DEBUG-FILE "A1 A2 ... A15" [quick-return|calm|held-return]

PID is the quiz's process, started on the display and the accessibility bus that Orca
watches; ORCA-DEBUG-FILE is the line-buffered debug file of that Orca; the answers are the
fifteen texts to type, one word each, "-" for an empty field.

On every window the script first waits for what Orca says when the window becomes active
and checks it, before it presses any key: the window's title and its role, then the
question, the caption "Ответы:" and every answer in the order of their numbers (on
question 8 the picture's description, on question 12 the two items of the document), then
the control that has the focus: the field, or the button with its description, which
tells where the answer goes; that control must be named with its role, by Orca 43 and 48
alike. What the window shows is read from the
accessibility tree, so the speech is held against the texts on the screen. Then it answers
as a learner would, with real key presses: each key goes down, the script waits until
Orca's log shows that Orca handled it, and then the key goes up; before the key that
submits, the field must hold the answer typed. On question 12 the learner also reads the
document: Tab from the field into it and Down line by line, and Orca must say each line it
reaches, down to the first line of item 2. On the result window
Orca must say "правильных ответов:" and the count of right answers among those typed.

What Orca said on arrival at each window is printed, window by window.

With quick-return only form1 is answered and heard; every later window is submitted empty
with Return pressed as soon as the window is in the tree (after a Tab where the field has
the focus), each key let go at once, and the result window must show and Orca must say
the count of form1 alone: every stroke submits exactly one window. With calm the keys
come at a calm learner's pace: 0.6 s before every key and at least 2.5 s on every window.
With held-return Return is held down for two seconds on Form4, while the server repeats
it: the quiz must go on to question 3 and no further, and the run then goes on as usual,
but that under Orca 43 each other Return (on the windows where the field has the focus) is
let go just as Orca takes the deactivation of the window left off its queue. That is the
moment at which Orca 43, handling the key, looks for the active window, finds the next
one, and then takes its activation for no change and says nothing of it, unless the quiz
tells it of the new window's deactivation first: so the next window must be said in full.
"""

import re
import sys
import time

import pyatspi
from gi.repository import GLib
from quiz_tree import DOCUMENT_LINES, children_with_role, fail, find_quiz, reading_order, wait_for
from quiz_facts import BUTTON_CAPTION, COUNT_CAPTION, FIELD_CAPTION, FIELD_FIRST, KEY
from quiz_facts import right_answers_among, title_of
from xtest_keys import XTestKeys

DOCUMENT_WINDOW = 12  # the window whose answers are a document, read line by line
WAIT_SECONDS = 20  # for Orca to speak or to handle a key; the machine may be busy
# The pace of a calm learner: a pause before every key, and a while on every window.
CALM_KEY_SECONDS = 0.6
CALM_WINDOW_SECONDS = 2.5
CATCH_UP_SECONDS = 90  # for Orca to speak of the last of a burst of windows
HOLD_SECONDS = 2.0  # a key held down, long past the server's delay before it repeats
HELD_WINDOW = 4  # opens on its button, and so does the next one
SETTLE_SECONDS = 1.5  # for a window that one repeat too many would show to appear
QUIET_SECONDS = 0.5  # after the last expected words, for the rest of what Orca says
POLL_SECONDS = 0.02

# What Orca says after a window's title: the role, a word or two in any script, for the
# role names are the accessibility library's translations and a machine may lack them.
# Orca 43 ends it with a full stop, Orca 48 does not.
ROLE_AFTER_TITLE = re.compile(r" [^\W\d_]+(?: [^\W\d_]+)*\.?")

# How Orca 48 tells that it has started; Orca 43 says "ORCA: Starting registry".
ORCA_48_STARTED = "ORCA: Starting Atspi main event loop"
ENTRY_START = re.compile(r"\d\d:\d\d:\d\d\.\d{6} - ")
CONTINUATION = " " * 18  # how Orca indents the further lines of a multi-line entry
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{'", re.S)
KEY_HANDLED = re.compile(r"\^{5} PROCESS ATSPI_KEY_(PRESSED|RELEASED)_EVENT: '.*' \((\d+)\) \^{5}")
# How Orca 43 tells that it takes a window's deactivation off its queue.
DEQUEUED_DEACTIVATION = "EVENT MANAGER: Dequeued window:deactivate [frame | {title}]"
LINE_POLL_SECONDS = 0.001  # for a line that a key waits on, read as soon as it is written


class OrcaLog:
    """The entries of Orca's debug file, read as Orca writes them."""

    def __init__(self, path):
        self._file = open(path, encoding="utf-8", errors="replace")
        self._pending = ""  # the entry being written, not known to be whole yet
        self._partial = ""  # a line without its newline yet
        self.entries = []

    def _add(self, line):
        if line.startswith(CONTINUATION) and self._pending:
            self._pending += "\n" + line[len(CONTINUATION) :]
            return
        if self._pending:
            self.entries.append(self._pending)
        stamp = ENTRY_START.match(line)
        self._pending = line[stamp.end() :] if stamp else line

    def poll(self):
        text = self._partial + self._file.read()
        lines = text.split("\n")
        self._partial = lines.pop()
        for line in lines:
            self._add(line)
        # A speech entry is whole once Orca has written the line after it.
        return len(self.entries)

    def unfinished(self):
        """The entry and the line being written, which are known to be whole only once the
        next begins: a while, where Orca has nothing more to do."""
        return [self._pending, self._partial]

    def wait_for(self, what, found, start, wait_seconds=WAIT_SECONDS):
        """Polls until found(entries[start:]) is true; returns it."""
        deadline = time.monotonic() + wait_seconds
        while True:
            self.poll()
            result = found(self.entries[start:])
            if result:
                return result
            if time.monotonic() > deadline:
                said = utterances(self.entries[start:])
                fail(f"Orca's log shows no {what} within {wait_seconds} s; Orca said {said}")
            time.sleep(POLL_SECONDS)

    def wait_for_line(self, text, start):
        """Polls fast until an entry from start on, the one being written too, begins with
        text."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            self.poll()
            if any(entry.startswith(text) for entry in self.entries[start:] + [self._pending]):
                return
            if time.monotonic() > deadline:
                fail(f"Orca's log shows no {text!r} within {WAIT_SECONDS} s")
            time.sleep(LINE_POLL_SECONDS)

    def wait_until_quiet(self):
        """Polls until Orca has written nothing for QUIET_SECONDS."""
        count = self.poll()
        last_change = time.monotonic()
        while time.monotonic() - last_change < QUIET_SECONDS:
            time.sleep(POLL_SECONDS)
            if self.poll() != count:
                count = len(self.entries)
                last_change = time.monotonic()


def utterances(entries):
    return [match.group(1) for match in map(SPEECH.match, entries) if match]


class Keyboard:
    """Real key events from KEYS (XTestKeys or another source with code and send), each key
    held until Orca has handled it, each press PAUSE seconds after the key before."""

    def __init__(self, log, keys, pause=0.0):
        self._keys = keys
        self._log = log
        self._pause = pause

    def _send(self, name, down, wait=True):
        kind = "PRESSED" if down else "RELEASED"
        if down:
            time.sleep(self._pause)
        keycode = self._keys.code(name)
        start = self._log.poll()
        self._keys.send(name, down)
        if not wait:
            return
        self._log.wait_for(
            f"{kind.lower()} key {keycode} handled",
            lambda new: any(
                (m := KEY_HANDLED.match(e)) and m.groups() == (kind, str(keycode)) for e in new
            ),
            start,
        )

    def press(self, *names):
        """Presses the keys in turn and lets them go in the reverse order: a chord."""
        for name in names:
            self._send(name, True)
        for name in reversed(names):
            self._send(name, False)

    def submit(self, name, wait=True, up_after=None):
        """Presses the key that submits the window's answer. Return submits as it goes down,
        Space as it comes up, and the window is gone at once: Orca may never hear of the
        key coming up, so that is not waited for; the next window's arrival is. Unless
        wait, the key goes up at once, as a quick learner lets it go. With up_after, it
        goes up once an entry of Orca's log begins with that text, at once."""
        start = self._log.poll()
        self._send(name, True, wait)
        if up_after:
            self._log.wait_for_line(up_after, start)
        self._send(name, False, wait=False)

    def hold(self, name, seconds):
        """Holds the key down for that long, as the server repeats it, and lets it go."""
        self._send(name, True, wait=False)
        time.sleep(seconds)
        self._send(name, False, wait=False)

    def type(self, text):
        for character in text:
            self.press(character)


def shown_window(quiz, title):
    return wait_for(
        f'window "{title}" shown in the accessibility tree',
        lambda: next(
            (w for w in quiz if w.name == title and w.getState().contains(pyatspi.STATE_SHOWING)),
            None,
        ),
    )


def option_number(text):
    number = re.match(r"\d+", text)
    if not number:
        fail(f"the answer {text!r} does not begin with its number")
    return int(number.group())


def what_the_window_shows(n, window):
    """The texts Orca must say on arrival, in that order, as the window shows them."""
    labels = [text for text in reading_order(window) if text != FIELD_CAPTION]
    # Top down: the heading, the question, "Ответы:" and then the answers in two columns.
    _heading, prompt, answers_caption, *options = labels
    if not prompt.startswith(f" ВОПРОС {n}:"):
        fail(f"{window.name}: the second label from the top is {prompt!r}, not the question")
    shown = [prompt, answers_caption]
    if n == 8:
        (picture,) = children_with_role(window, pyatspi.ROLE_IMAGE)
        shown.append(picture.description)
    elif n == 12:
        (document,) = children_with_role(window, pyatspi.ROLE_DOCUMENT_FRAME)
        shown += [item for item in document.queryText().getText(0, -1).split("\n") if item]
    else:
        shown += sorted(options, key=option_number)
    return shown


def what_has_the_focus(n, window, orca_48):
    """What Orca must say of the control that has the focus when the window appears."""
    if n in FIELD_FIRST:
        return [FIELD_CAPTION]
    (button,) = children_with_role(window, pyatspi.ROLE_PUSH_BUTTON)
    # Its description tells where the answer goes.
    if button.name != BUTTON_CAPTION or FIELD_CAPTION not in button.description:
        fail(f"{window.name}: the button is {button.name!r}, described {button.description!r}")
    # Orca 48 handles the key that opened the window only after the window's activation and
    # then takes the focused button for the object of that key without a word, so that its
    # focus event is no change to it; the window's text, which it says, ends with the button
    # (focused_control_named checks the name and role).
    return [button.description] if orca_48 else [BUTTON_CAPTION, button.description]


def focused_control_named(n, said):
    """Whether Orca named the control that has the focus on arrival at window n, with its
    role: the field by its caption, the button by its caption, each followed by the role's
    words, on a line of its own. A learner who does not hear that the button has the focus
    types a digit that goes nowhere."""
    name = FIELD_CAPTION if n in FIELD_FIRST else BUTTON_CAPTION
    named = re.compile(re.escape(name) + ",?" + ROLE_AFTER_TITLE.pattern)
    return any(named.fullmatch(line) for utterance in said for line in utterance.split("\n"))


def in_order(spoken, texts):
    """The first text that is not said after the ones before it, or None."""
    at = 0
    for text in texts:
        found = spoken.find(text, at)
        if found < 0:
            return text
        at = found + len(text)
    return None


def arrival(log, title, expected, start, wait_seconds=WAIT_SECONDS):
    """What Orca says on arrival at the window titled so, once it has said all expected.

    Orca 43 logs the window's activation before it speaks of it, Orca 48 sometimes after;
    so the speech itself tells the arrival: the window's title, alone on its line or with
    its role, said after the keys of the window before."""

    def arrived_at(new):
        for at, utterance in enumerate(utterances(new)):
            first, *_rest = utterance.split("\n", 1)
            if first == title or (
                first.startswith(title) and ROLE_AFTER_TITLE.fullmatch(first[len(title) :])
            ):
                return at
        return None

    def said_all(new):
        # A word left over from the window before, such as the echo of its last key, may
        # come first.
        at = arrived_at(new)
        return at is not None and not in_order("\n".join(utterances(new)[at:]), expected)

    log.wait_for(f'speech on "{title}" of {expected}', said_all, start, wait_seconds)
    log.wait_until_quiet()
    said = utterances(log.entries[start:])
    return said[arrived_at(log.entries[start:]) :]


def report(title, said):
    print(f"== {title}")
    for utterance in said:
        print("  " + utterance.replace("\n", "\n  "))
    sys.stdout.flush()


def same_words(spoken, line):
    """Whether the line is said in the utterance, its runs of spaces as one."""
    return " ".join(line.split()) in " ".join(spoken.split())


def read_document(log, keyboard):
    """From the field, Tab into question 12's document and Down line by line to item 2:
    Orca must say each line the caret reaches, line 2 at the first Down and item 2's first
    line at the sixth (the empty line 6 is said as Orca says one). What Orca said is
    printed."""
    start = log.poll()
    keyboard.press("Tab")
    log.wait_until_quiet()
    said = {"Tab": utterances(log.entries[start:])}
    for line in range(2, 8):
        start = log.poll()
        keyboard.press("Down")
        text = DOCUMENT_LINES[line - 1]

        def line_said(new, text=text):
            return any(not text.strip() or same_words(said, text) for said in utterances(new))

        log.wait_for(f"speech of the document's line {line} {text!r} after Down", line_said, start)
        log.wait_until_quiet()
        said[f"Down to line {line}"] = utterances(log.entries[start:])
    print(f"== {title_of(DOCUMENT_WINDOW)}: the document")
    for key, spoken in said.items():
        print(f"  {key}: {spoken}")
    sys.stdout.flush()


def field_holds(window, text):
    """Waits until the window's field holds the text, as the accessibility tree shows it:
    a key that never reached the field fails here, not as a count that is one short."""
    (field,) = children_with_role(window, pyatspi.ROLE_TEXT)
    deadline = time.monotonic() + WAIT_SECONDS
    while (held := field.queryText().getText(0, -1)) != text:
        if time.monotonic() > deadline:
            fail(f"{window.name}: the field holds {held!r}, not the {text!r} typed")
        time.sleep(POLL_SECONDS)


def word_at_the_end(keyboard, log, window, text):
    """Home, then Ctrl+Right over the typed answer, as a learner checks it word by word:
    Orca must say the word that the caret reaches at the field's end, and the quiz must go
    on answering. Orca 43 asks for that word at the field's end, where Qt's own reading of
    a word never returned and the quiz hung."""
    keyboard.press("Home")
    log.wait_until_quiet()
    start = log.poll()
    keyboard.press("Control_L", "Right")
    log.wait_for(
        f"speech of the word {text!r} after Ctrl+Right",
        lambda new: any(same_words(said, text) for said in utterances(new)),
        start,
    )
    field_holds(window, text)


def answer(keyboard, window, n, text, log, return_up_as_left=False):
    """Answers window n. With return_up_as_left, Return goes up just as Orca 43 takes the
    window's deactivation off its queue."""
    if n == DOCUMENT_WINDOW:
        # The field, the document read down to item 2, and a Tab on to the button.
        keyboard.press("Tab")
        keyboard.type(text)
        field_holds(window, text)
        read_document(log, keyboard)
        keyboard.press("Tab")
        keyboard.submit("space")
    elif n in FIELD_FIRST:
        keyboard.type(text)
        if n == 1 and text:
            word_at_the_end(keyboard, log, window, text)
        keyboard.press("Tab")
        field_holds(window, text)
        left = DEQUEUED_DEACTIVATION.format(title=title_of(n)) if return_up_as_left else None
        keyboard.submit("Return", up_after=left)
    else:
        keyboard.press("Tab")
        keyboard.type(text)
        keyboard.press("Shift_L", "Tab")
        field_holds(window, text)
        keyboard.submit("space")


def return_at_once(quiz, keyboard, n):
    """Submits window n empty with the fewest keys, as soon as the window is in the tree:
    Return at once where the button has the focus, a Tab first where the field has it."""
    shown_window(quiz, title_of(n))
    if n in FIELD_FIRST:
        keyboard.press("Tab")
    keyboard.submit("Return", wait=False)


def hold_return(quiz, keyboard):
    """Holds Return on the held window, whose button has the focus: one question is
    submitted, though the next window opens on its button too, where each repeat would
    press it again."""
    keyboard.hold("Return", HOLD_SECONDS)
    shown_window(quiz, title_of(HELD_WINDOW + 1))
    time.sleep(SETTLE_SECONDS)
    try:
        later = [w.name for w in quiz if w.getState().contains(pyatspi.STATE_SHOWING)]
    except GLib.Error as error:
        fail(f"the quiz's windows could not be read: {error}")
    if later != [title_of(HELD_WINDOW + 1)]:
        fail(f"Return held for {HOLD_SECONDS} s on {title_of(HELD_WINDOW)} left {later} shown")


def main(argv, keys=None):
    quick = argv[3:] == ["quick-return"]
    calm = argv[3:] == ["calm"]
    held = argv[3:] == ["held-return"]
    if (
        len(argv) not in (3, 4)
        or (len(argv) == 4 and not (quick or calm or held))
        or not argv[0].isdigit()
        or len(argv[2].split()) != 15
    ):
        fail(__doc__)
    pid = int(argv[0])
    log = OrcaLog(argv[1])
    answers = ["" if word == "-" else word for word in argv[2].split()]
    expected_count = right_answers_among(answers)
    keyboard = Keyboard(log, keys or XTestKeys(), CALM_KEY_SECONDS if calm else 0.0)
    log.poll()
    orca_48 = any(entry.startswith(ORCA_48_STARTED) for entry in log.entries)

    quiz = wait_for(f"application with process {pid} in the desktop's tree", lambda: find_quiz(pid))

    if quick:
        # form1 right, every later window submitted empty, each Return pressed at once.
        answers = [KEY[0]] + [""] * 14
        expected_count = right_answers_among(answers)
    if held:
        # The held window is submitted by the held key, empty.
        answers[HELD_WINDOW - 1] = ""
        expected_count = right_answers_among(answers)
    start = 0
    for n in range(1, 16):
        title = title_of(n)
        if quick and n > 1:
            return_at_once(quiz, keyboard, n)
            start = log.poll()
            continue
        window = shown_window(quiz, title)
        focus = what_has_the_focus(n, window, orca_48)
        if held and n == HELD_WINDOW + 1 and orca_48:
            # Orca 48 says every repeat of the held key after the next window's activation
            # and takes the focused control for that key's object without a word.
            focus = []
        expected = what_the_window_shows(n, window) + focus
        arrived = time.monotonic()
        said = arrival(log, title, expected, start)
        report(title, said)
        if focus and not focused_control_named(n, said):
            fail(f"{title}: Orca did not name the control that has the focus with its role")
        if calm:
            time.sleep(max(0.0, CALM_WINDOW_SECONDS - (time.monotonic() - arrived)))
        # The next window may become active before the last key of this one is let go.
        start = log.poll()
        if held and n == HELD_WINDOW:
            hold_return(quiz, keyboard)
        else:
            answer(keyboard, window, n, answers[n - 1], log,
                   return_up_as_left=held and not orca_48)

    title = title_of(16)
    window = shown_window(quiz, title)
    shown = reading_order(window)
    if shown != [COUNT_CAPTION, str(expected_count)]:
        fail(f"the result window shows {shown}, not {COUNT_CAPTION} {expected_count}")
    # Orca takes its time with a burst of keys: it catches up within a minute.
    said = arrival(log, title, shown, start, CATCH_UP_SECONDS if quick else WAIT_SECONDS)
    report(title, said)
    print(f"ok: Orca said every question with its answers and the count {expected_count}")


if __name__ == "__main__":
    main(sys.argv[1:])
