"""Reads question 12's document in the running quiz through its text interface, as Orca,
a braille display, flat review and a magnifier read it, and holds it to what the window
shows.

  document_over_atspi.py PATH-TO-light-quanta-quiz [SCALE]

The script listens for the caret's moves, starts the quiz, answers windows 1 to 11 through
the tree and, on question 12, checks the document:

  - line by line, the text gives the eleven lines drawn on the page, each ending where the
    next begins: a line that ends its paragraph takes the line feed, line 2 the space that
    is drawn on neither line;
  - every drawn character's box lies on its glyph in a picture of the screen: the box holds
    ink, the boxes follow the reading order, the ink of the page lies in the boxes, and the
    point in a box's middle names that character;
  - with the focus in the document, Up, Down, Home, End, Ctrl+Home and Ctrl+End move the
    caret line by line, each move told as the caret's move to that offset, and a screen
    reader's own move of the caret, as from a braille display's keys, is told as well.

SCALE, 1 or 2, is the scale the screen was set up for: the window must show that many
screen pixels for each of the toolkit's. Qt's bridge gives every extent in the toolkit's
device-independent pixels, so each box is held to the picture at that ratio.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from x_window_tool import rgb_pixels  # noqa: E402

from quiz_tree import DOCUMENT_LINES, KEY, POLL_SECONDS, WAIT_SECONDS, fail, find_quiz  # noqa: E402
from quiz_tree import title_of, wait_for  # noqa: E402

NO_MOVE_SECONDS = 0.5  # after a key that must not move the caret
ANSWERS = KEY[:11]  # windows 1 to 11, each answered right
INK = 128  # a pixel at most this grey is the text's ink
FACE = 192  # the box's button face is lighter than this nowhere on the page

# What ends each of the page's lines in the text beyond its drawn characters: the
# paragraph's line feed, or the space drawn on neither line at line 2's break; elsewhere
# the next line begins right after a drawn space.
TAILS = {2: " ", 5: "\n", 6: "\n"}
LINES = [(drawn, TAILS.get(n, "")) for n, drawn in enumerate(DOCUMENT_LINES, 1)]

START, END = "start", "end"
# The learner's walk through the document from its start, one key at a time: the key,
# the line the caret must reach (1 to 11) and where on it: its start, its end, which is
# before the space or line feed it breaks at and, on the last line, the end of the text,
# or "below" where the run of Up and Down keys began. None: the caret must not move.
WALK = [
    (["Up"], None, None),
    (["Home"], None, None),
    (["Down"], 2, START),
    (["End"], 2, END),
    (["Up"], 1, END),  # line 1 is narrower than line 2
    (["Home"], 1, START),
    (["Down"], 2, START),
    (["Down"], 3, START),
    (["Down"], 4, START),
    (["Down"], 5, START),
    (["End"], 5, END),
    (["Down"], 6, START),  # the empty line
    (["Down"], 7, "below"),  # as far across as line 5's end
    (["Control_L", "End"], 11, END),
    (["Down"], None, None),
    (["Home"], 11, START),
    (["Up"], 10, START),
    (["Control_L", "Home"], 1, START),
    (["Control_L", "Home"], None, None),
]


class Caret:
    """The caret's moves in the quiz, as the bus tells them."""

    def __init__(self):
        self.moves = []
        self._listener = Atspi.EventListener.new(self._heard)
        self._listener.register("object:text-caret-moved")

    def _heard(self, event):
        self.moves.append(event.detail1)

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(POLL_SECONDS)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def shown_alone(quiz, title, caret):
    """Waits for that window to be shown alone; the window."""

    def alone():
        shown = [w for w in children(quiz) if w.get_state_set().contains(Atspi.StateType.SHOWING)]
        return shown[0] if len(shown) == 1 and shown[0].get_name() == title else None

    return wait_for(f'"{title}" shown alone', alone, caret.pump)


def child_with_role(window, role):
    found = [child for child in children(window) if child.get_role() == role]
    if len(found) != 1:
        fail(f"{window.get_name()}: {len(found)} children of role {role.value_nick}, not one")
    return found[0]


def answer(window, text):
    field = child_with_role(window, Atspi.Role.TEXT)
    if not Atspi.EditableText.set_text_contents(field, text):
        fail(f"{window.get_name()}: the field refused {text!r}")
    button = child_with_role(window, Atspi.Role.PUSH_BUTTON)
    names = [Atspi.Action.get_action_name(button, i).lower() for i in range(button.get_n_actions())]
    if "press" not in names or not Atspi.Action.do_action(button, names.index("press")):
        fail(f"{window.get_name()}: the button could not be pressed ({names})")


def line_at(document, offset):
    line = Atspi.Text.get_text_at_offset(document, offset, Atspi.TextBoundaryType.LINE_START)
    return line.content, line.start_offset, line.end_offset


def check_lines(document):
    """The text by line gives the drawn lines; returns each line's start offset."""
    text = Atspi.Text.get_text(document, 0, -1)
    starts = []
    offset = 0
    for n, (drawn, tail) in enumerate(LINES, 1):
        content, start, end = line_at(document, offset)
        if (content, start) != (drawn + tail, offset) or end != start + len(content):
            fail(f"line {n} at {offset} reads {content!r} ({start}-{end}), not {drawn + tail!r}")
        # Orca 48 asks for the string at the offset first.
        try:
            string = Atspi.Text.get_string_at_offset(document, offset, Atspi.TextGranularity.LINE)
        except GLib.Error as error:
            string = None
            if n == 1:
                print(f"note: no string at offset by line ({error.message})")
        if string is not None and (string.content, string.start_offset) != (content, start):
            fail(f"line {n}: the string at {offset} by line is {string.content!r}")
        # The line holds every offset up to the next line's start.
        if end - 1 > start and line_at(document, end - 1)[1] != start:
            fail(f"line {n}: its last offset {end - 1} lies on another line")
        starts.append(start)
        offset = end
    if offset != len(text) or line_at(document, len(text))[1] != starts[-1]:
        fail(f"the lines end at {offset}, the text at {len(text)}, or its end is on no line")
    return starts


def screen_pixels(box):
    """The screen's pixels in the box (x, y, width, height), as grey levels by row."""
    root = display.Display().screen().root
    x, y, width, height = box
    rgb = rgb_pixels(root, x, y, width, height)
    def grey(row, col):
        at = (row * width + col) * 3
        return sum(rgb[at : at + 3]) // 3

    return [[grey(row, col) for col in range(width)] for row in range(height)]


def steady_picture(box):
    """The screen's pixels in the box once the page is drawn: mostly light, as the white
    page and the box's face are, and the same in two pictures in a row."""
    deadline = time.monotonic() + WAIT_SECONDS
    previous = None
    while True:
        grey = screen_pixels(box)
        light = sum(value > INK for row in grey for value in row)
        if grey == previous and light > 0.8 * box[2] * box[3]:
            return grey
        if time.monotonic() > deadline:
            fail(f"the document was not drawn steadily within {WAIT_SECONDS} s")
        previous = grey
        time.sleep(0.2)


def on_screen(box, ratio):
    """The box in the screen's own pixels: Qt's bridge (6.4 and 6.8) gives every extent,
    the window's and each control's as well as a character's, in device-independent
    pixels, so on a scaled screen each is the ratio times as large."""
    return tuple(round(value * ratio) for value in (box.x, box.y, box.width, box.height))


def check_boxes(document, starts, ratio):
    """Every drawn character's box lies on its glyph in a picture of the screen."""
    area = document.get_extents(Atspi.CoordType.SCREEN)
    left, top, width, height = on_screen(area, ratio)
    grey = steady_picture((left, top, width, height))

    def ink_in(x, y, box_width, box_height):
        return any(
            grey[row - top][col - left] <= INK
            for row in range(max(y, top), min(y + box_height, top + height))
            for col in range(max(x, left), min(x + box_width, left + width))
        )

    boxes = []
    box_at = {}
    previous_line = None
    for n, ((drawn, _tail), start) in enumerate(zip(LINES, starts), 1):
        previous = None
        for i, character in enumerate(drawn):
            box = Atspi.Text.get_character_extents(document, start + i, Atspi.CoordType.SCREEN)
            where = (
                f"line {n}, {character!r} at {start + i}: "
                f"box {box.x},{box.y} {box.width}x{box.height}"
            )
            if box.width <= 0 or box.height <= 0:
                fail(f"{where}: empty")
            if not (
                area.x <= box.x
                and box.x + box.width <= area.x + area.width
                and area.y <= box.y
                and box.y + box.height <= area.y + area.height
            ):
                fail(f"{where}: outside the document, {area.x},{area.y} {area.width}x{area.height}")
            if not character.isspace() and not ink_in(*on_screen(box, ratio)):
                fail(f"{where}: no ink on the screen there")
            if previous and (box.y != previous.y or box.x < previous.x + previous.width - 1):
                fail(f"{where}: not right of the character before, on its row")
            if previous_line and i == 0 and box.y <= previous_line.y:
                fail(f"{where}: not below the line before")
            middle = (box.x + box.width // 2, box.y + box.height // 2)
            at = Atspi.Text.get_offset_at_point(document, *middle, Atspi.CoordType.SCREEN)
            if at != start + i:
                fail(f"{where}: the point {middle} names offset {at}")
            previous = box
            boxes.append(on_screen(box, ratio))
            box_at[start + i] = box
        if previous:
            previous_line = previous
    # And the ink lies in the boxes: no glyph is drawn where no box says.
    covered = set()
    for x, y, box_width, box_height in boxes:
        for row in range(y, y + box_height):
            for col in range(x, x + box_width):
                covered.add((col, row))
    # The box's dark border holds ink of its own, outside the page.
    page_left = min(x for x, *_ in boxes)
    page_top = min(y for _, y, *_ in boxes)
    stray = [
        (col + left, row + top)
        for row, values in enumerate(grey)
        for col, value in enumerate(values)
        if value <= INK
        and col + left >= page_left
        and row + top >= page_top
        and (col + left, row + top) not in covered
    ]
    if stray:
        fail(f"{len(stray)} ink pixels on the page lie in no character's box, first {stray[:5]}")
    print(f"ok: {len(boxes)} character boxes on their glyphs in {width}x{height} screen pixels")
    return box_at


def screen_ratio(window, wid, scale):
    """How many of the screen's pixels make one of the bridge's: the X window's width
    against the width the bridge gives the window. It must be the scale the run asked for."""
    logical = window.get_extents(Atspi.CoordType.SCREEN).width
    native = display.Display().create_resource_object("window", wid).get_geometry().width
    ratio = native / logical
    if abs(ratio - scale) > 0.01:
        fail(f"the window is {native} pixels wide on the screen and {logical} to the bridge")
    return ratio


class Keys:
    def __init__(self):
        self._display = display.Display()

    def press(self, names):
        codes = [self._display.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        if not all(codes):
            fail(f"the keyboard lacks one of {names}")
        for code in codes:
            xtest.fake_input(self._display, X.KeyPress, code)
            self._display.sync()
        for code in reversed(codes):
            xtest.fake_input(self._display, X.KeyRelease, code)
            self._display.sync()


def caret_moved_to(document, caret, offset, what):
    """Waits until the caret is at offset and the bus has told that move."""
    deadline = time.monotonic() + WAIT_SECONDS
    while not (offset in caret.moves and Atspi.Text.get_caret_offset(document) == offset):
        if time.monotonic() > deadline:
            at = Atspi.Text.get_caret_offset(document)
            fail(f"{what}: the caret is at {at}, not {offset}; moves told: {caret.moves}")
        caret.pump(POLL_SECONDS)


def check_walk(document, starts, boxes, caret, keys):
    text_length = Atspi.Text.get_character_count(document)
    ends = [next_start - 1 for next_start in starts[1:]] + [text_length]
    offset = Atspi.Text.get_caret_offset(document)
    if offset != 0:
        fail(f"the caret starts at {offset}, not at the document's start")
    vertical = False
    goal_x = None  # where a run of Up and Down keeps the caret across
    for names, line, place in WALK:
        what = "+".join(names)
        before = offset
        if names in (["Up"], ["Down"]) and not vertical:
            goal_x = Atspi.Text.get_character_extents(document, before, Atspi.CoordType.SCREEN).x
        vertical = names in (["Up"], ["Down"])
        caret.moves.clear()
        keys.press(names)
        if line is None:
            caret.pump(NO_MOVE_SECONDS)
            if caret.moves or Atspi.Text.get_caret_offset(document) != before:
                fail(f"{what} at {before} moved the caret: {caret.moves}")
            print(f"ok: {what} leaves the caret at {before}")
            continue
        if place == START:
            offset = starts[line - 1]
        elif place == END:
            offset = ends[line - 1]
        else:
            # Below where the run of Up and Down began, within a character's width.
            wait_for(
                f"caret on line {line} after {what}",
                lambda: starts[line - 1] < Atspi.Text.get_caret_offset(document) <= ends[line - 1],
                caret.pump,
            )
            offset = Atspi.Text.get_caret_offset(document)
            box = boxes[offset]
            if abs(box.x - goal_x) > box.width:
                fail(f"{what}: the caret is at x {box.x} on line {line}, not below x {goal_x}")
        caret_moved_to(document, caret, offset, what)
        content, start, _end = line_at(document, offset)
        if start != starts[line - 1] or content != "".join(LINES[line - 1]):
            fail(f"{what}: the caret at {offset} is on {content!r}, not line {line}")
        print(f"ok: {what} puts the caret at {offset}, line {line}")

    # A screen reader moves the caret itself, as when a braille display's key is pressed
    # over a character.
    target = starts[8] + 5
    caret.moves.clear()
    if not Atspi.Text.set_caret_offset(document, target):
        fail(f"the document refused the caret at {target}")
    caret_moved_to(document, caret, target, "a screen reader's move")
    print(f"ok: a screen reader's move puts the caret at {target}")


def main(argv):
    if len(argv) not in (1, 2) or (len(argv) == 2 and argv[1] not in ("1", "2")):
        fail(__doc__)
    scale = int(argv[1]) if len(argv) == 2 else 1
    caret = Caret()
    quiz_process = subprocess.Popen([argv[0]])
    try:
        pid = quiz_process.pid
        quiz = wait_for(f"application with process {pid}", lambda: find_quiz(pid), caret.pump)
        for n, text in enumerate(ANSWERS, 1):
            answer(shown_alone(quiz, title_of(n), caret), text)
        window = shown_alone(quiz, title_of(12), caret)
        document = child_with_role(window, Atspi.Role.DOCUMENT_FRAME)
        starts = check_lines(document)
        print("ok: the text by line gives the eleven drawn lines")
        wid = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{title_of(12)}$"],
            capture_output=True,
            text=True,
            check=False,
        ).stdout.split()
        if len(wid) != 1:
            fail(f"{len(wid)} visible X windows titled {title_of(12)}")
        ratio = screen_ratio(window, int(wid[0]), scale)
        # The picture is taken before the document has the focus and its mark.
        boxes = check_boxes(document, starts, ratio)

        # With no window manager nobody hands out the keyboard; do what one would.
        if subprocess.run(["xdotool", "windowfocus", "--sync", wid[0]], check=False).returncode:
            fail(f"could not give the window {wid[0]} the keyboard")
        keys = Keys()
        # Form12's order: the button, which has the focus on arrival, the field, the document.
        for role in (Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT, Atspi.Role.DOCUMENT_FRAME):
            if role != Atspi.Role.PUSH_BUTTON:
                keys.press(["Tab"])
            control = child_with_role(window, role)
            wait_for(
                f"focus on the {role.value_nick}",
                lambda control=control: control.get_state_set().contains(Atspi.StateType.FOCUSED),
                caret.pump,
            )
        check_walk(document, starts, boxes, caret, keys)
        print("ok: the caret follows the keys line by line, each move told")
    finally:
        quiz_process.terminate()
        quiz_process.wait(WAIT_SECONDS)


if __name__ == "__main__":
    main(sys.argv[1:])
