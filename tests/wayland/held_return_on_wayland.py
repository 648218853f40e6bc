"""Submits every window of the quiz by Return on a Wayland compositor, with the keys as a
user's keys, and checks that each stroke moves on by exactly one window.

  held_return_on_wayland.py remote-desktop|fake-input HANDSHAKE HOLD

The key source (remote_desktop_keys.py on mutter, fake_input_keys.py on KWin) is bound
first and the quiz started then (key_chord.py's quiz_after_keyboard, with HANDSHAKE). On
every window the script waits until the window is active and the button has the focus, as
the accessibility tree shows them (after a Tab where the field has it, as on form1, Form3
and Form8), and holds Return down for HOLD milliseconds: Return presses the button as it goes
down, so that its release falls into the change of windows, which no window may see. The
next window must then be shown, and no other. With HOLD "long", Return is held for two
seconds on Form2, while the toolkit repeats it, and for no time elsewhere. Every window is
submitted empty, so the result window must show 0.

  held_return_on_wayland.py remote-desktop|fake-input HANDSHAKE HOLD count [KEY]

counts instead, for the benchmarks: a stroke that did not move on within a second is
pressed again, and the strokes lost are printed at the end. KEY (an X key name, Return if
not given) is the key that submits, such as space for the plain-Qt peer, whose button
takes no Return; a window that opens with the field focused gets a Tab first, whichever
the window.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

from key_chord import quiz_after_keyboard
from quiz_tree import POLL_SECONDS, WAIT_SECONDS, children_with_role, fail, find_quiz
from quiz_tree import reading_order, title_of, wait_for
from quiz_facts import COUNT_CAPTION

LONG_HOLD_SECONDS = 2.0  # long past the repeat delay of mutter 48 and KWin (at most 0.6 s)
SETTLE_SECONDS = 1.5  # for a window that one repeat too many would show to appear
LOST_SECONDS = 1.0  # with counting, a stroke that has not moved on by then is lost


def has(accessible, state):
    return accessible.getState().contains(state)


def shown_titles(quiz):
    try:
        return [window.name for window in quiz if has(window, pyatspi.STATE_SHOWING)]
    except GLib.Error:  # a window that went away while it was read
        return None


def window_titled(quiz, title, state):
    return next((w for w in quiz if w.name == title and has(w, state)), None)


def focused(window, role):
    (control,) = children_with_role(window, role)
    return has(control, pyatspi.STATE_FOCUSED)


def moved_on(quiz, following, seconds):
    """Waits for that window alone to be shown; returns what is shown at the end."""
    deadline = time.monotonic() + seconds
    while (shown := shown_titles(quiz)) != [following] and time.monotonic() < deadline:
        time.sleep(POLL_SECONDS)
    return shown


def main(argv):
    counting = argv[3:4] == ["count"]
    if not (len(argv) == 3 or (counting and len(argv) in (4, 5))) or not (
        argv[2].isdigit() or argv[2] == "long"
    ):
        fail(__doc__)
    source, handshake, hold = argv[:3]
    key = argv[4] if len(argv) == 5 else "Return"
    if source == "remote-desktop":
        from remote_desktop_keys import RemoteDesktopKeys as Keys
    elif source == "fake-input":
        from fake_input_keys import FakeInputKeys as Keys
    else:
        fail(__doc__)
    keys = Keys()
    pid = quiz_after_keyboard(keys, handshake)
    quiz = wait_for(f"application with process {pid} in the desktop's tree", lambda: find_quiz(pid))

    lost = 0
    for n in range(1, 16):
        title = title_of(n)
        window = wait_for(
            f'active window "{title}"',
            lambda: window_titled(quiz, title, pyatspi.STATE_ACTIVE),
        )
        on = wait_for(
            f'focus on a control of "{title}"',
            lambda: ("field" if focused(window, pyatspi.ROLE_TEXT) else None)
            or ("button" if focused(window, pyatspi.ROLE_PUSH_BUTTON) else None),
        )
        if on == "field":
            keys.send("Tab", True)
            keys.send("Tab", False)
        wait_for(
            f'focus on the button of "{title}"',
            lambda: focused(window, pyatspi.ROLE_PUSH_BUTTON),
        )
        if hold == "long":
            seconds = LONG_HOLD_SECONDS if n == 2 else 0.0
        else:
            seconds = int(hold) / 1000
        following = title_of(n + 1)
        for stroke in range(3 if counting else 1):
            keys.send(key, True)
            time.sleep(seconds)
            keys.send(key, False)
            shown = moved_on(quiz, following, LOST_SECONDS if counting else WAIT_SECONDS)
            if shown == [following]:
                break
            lost += 1
        if shown != [following]:
            fail(
                f'{key} held {seconds * 1000:.0f} ms on "{title}" did not move on by one window '
                f"within {WAIT_SECONDS} s: {shown} shown"
            )
        if seconds >= LONG_HOLD_SECONDS:
            time.sleep(SETTLE_SECONDS)
            if shown_titles(quiz) != [following]:
                fail(f"{key} held {seconds} s on {title} left {shown_titles(quiz)} shown")
        print(f"{title}: {key} held {seconds * 1000:.0f} ms moved on to {following}")
        sys.stdout.flush()

    if counting:
        print(f"lost: {lost} of 15 windows' strokes, {key} held {hold} ms")
        return
    result = wait_for(
        "result window", lambda: window_titled(quiz, title_of(16), pyatspi.STATE_SHOWING)
    )
    shown = wait_for(
        "count", lambda: reading_order(result) if len(reading_order(result)) == 2 else None
    )
    if shown != [COUNT_CAPTION, "0"]:
        fail(f"the result window shows {shown}, not {COUNT_CAPTION} 0")
    print(f"ok: Return held {hold} ms moved on by one window each time, fifteen times")


if __name__ == "__main__":
    main(sys.argv[1:])
