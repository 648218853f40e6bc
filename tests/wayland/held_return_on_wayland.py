"""Submits every window of the quiz by Return on a Wayland compositor, with the keys as a
user's keys, and checks that each stroke moves on by exactly one window.

  held_return_on_wayland.py remote-desktop|fake-input HANDSHAKE HOLD

The key source (remote_desktop_keys.py on mutter, fake_input_keys.py on KWin) is bound
first and the quiz started then (key_chord.py's quiz_after_keyboard, with HANDSHAKE). On
every window the script waits until the window is active and the button has the focus, as
the accessibility tree shows them (on form1, Form3 and Form8, where the field has it, after
a Tab), and holds Return down for HOLD milliseconds: Return presses the button as it goes
down, so that its release falls into the change of windows, which no window may see. The
next window must then be shown, and no other. With HOLD "long", Return is held for two
seconds on Form2, while the toolkit repeats it, and for no time elsewhere. Every window is
submitted empty, so the result window must show 0.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

from key_chord import quiz_after_keyboard
from quiz_tree import children_with_role, reading_order, title_of

FIELD_FIRST = {1, 3, 8}  # the windows that open with the caret in the field
WAIT_SECONDS = 20  # for a window or a focus; the machine may be busy
LONG_HOLD_SECONDS = 2.0  # long past the repeat delay of mutter 48 and KWin (at most 0.6 s)
SETTLE_SECONDS = 1.5  # for a window that one repeat too many would show to appear
POLL_SECONDS = 0.01
COUNT_CAPTION = "правильных ответов:"


def fail(message):
    print(f"held_return_on_wayland: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            found = probe()
        except GLib.Error:  # an object that went away while it was read: look again
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"{what} within {WAIT_SECONDS} s")
        time.sleep(POLL_SECONDS)


def has(accessible, state):
    return accessible.getState().contains(state)


def shown_titles(quiz):
    try:
        return [window.name for window in quiz if has(window, pyatspi.STATE_SHOWING)]
    except GLib.Error:  # a window that went away while it was read
        return None


def the_quiz(pid):
    """The application of that process that holds its windows."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def window_titled(quiz, title, state):
    return next((w for w in quiz if w.name == title and has(w, state)), None)


def focused_button(window):
    (button,) = children_with_role(window, pyatspi.ROLE_PUSH_BUTTON)
    return button if has(button, pyatspi.STATE_FOCUSED) else None


def main(argv):
    if len(argv) != 3 or not (argv[2].isdigit() or argv[2] == "long"):
        fail(__doc__)
    source, handshake, hold = argv
    if source == "remote-desktop":
        from remote_desktop_keys import RemoteDesktopKeys as Keys
    elif source == "fake-input":
        from fake_input_keys import FakeInputKeys as Keys
    else:
        fail(__doc__)
    keys = Keys()
    pid = quiz_after_keyboard(keys, handshake)
    quiz = wait_for(f"no application with process {pid} in the desktop's tree", lambda: the_quiz(pid))

    for n in range(1, 16):
        title = title_of(n)
        window = wait_for(
            f'"{title}" did not become active',
            lambda: window_titled(quiz, title, pyatspi.STATE_ACTIVE),
        )
        if n in FIELD_FIRST:
            keys.send("Tab", True)
            keys.send("Tab", False)
        wait_for(f'the button of "{title}" did not get the focus', lambda: focused_button(window))
        if hold == "long":
            seconds = LONG_HOLD_SECONDS if n == 2 else 0.0
        else:
            seconds = int(hold) / 1000
        keys.send("Return", True)
        time.sleep(seconds)
        keys.send("Return", False)
        following = title_of(n + 1)
        deadline = time.monotonic() + WAIT_SECONDS
        while (shown := shown_titles(quiz)) != [following]:
            if time.monotonic() > deadline:
                fail(f'Return held {seconds * 1000:.0f} ms on "{title}" did not move on by one '
                     f"window within {WAIT_SECONDS} s: {shown} shown")
            time.sleep(POLL_SECONDS)
        if seconds >= LONG_HOLD_SECONDS:
            time.sleep(SETTLE_SECONDS)
            if shown_titles(quiz) != [following]:
                fail(f"Return held {seconds} s on {title} left {shown_titles(quiz)} shown")
        print(f"{title}: Return held {seconds * 1000:.0f} ms moved on to {following}")
        sys.stdout.flush()

    result = wait_for("no result window", lambda: window_titled(quiz, title_of(16), pyatspi.STATE_SHOWING))
    shown = wait_for("no count", lambda: reading_order(result) if len(reading_order(result)) == 2 else None)
    if shown != [COUNT_CAPTION, "0"]:
        fail(f"the result window shows {shown}, not {COUNT_CAPTION} 0")
    print(f"ok: Return held {hold} ms moved on by one window each time, fifteen times")


if __name__ == "__main__":
    main(sys.argv[1:])
