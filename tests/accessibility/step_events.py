"""Lists the accessibility events of each step of the running quiz and holds them to the
lean set: what a screen reader needs to say the new window, and nothing it must wade
through first.

  step_events.py PATH-TO-light-quanta-quiz

The bus the script uses must have been told that a screen reader runs. The script
registers for the events Orca registers for, as Orca does, then starts the quiz, answers
each window by real key presses (XTEST) and, from the key that submits a window to the
moment the quiz has fallen quiet, takes down every event. The windows are submitted in
turn by Return let go at once, by Return held until the next window is active and the quiz
quiet, and by Space. Each step must send:

  - events from the window hidden and the window shown only, and their controls;
  - one deactivation, of the window hidden, and one activation, of the window shown, in
    that order (each a window event and an "active" state change), and no other, but
    where Return is still down as the new window comes and that window is a frame (Qt
    6.4): then exactly one deactivation of the new window comes right before its
    activation, which Orca 43 needs;
  - the focus once, on the control that has it in the new window, after its activation;
  - no change of a description or of any object's name, and no move of a caret: the
    window shown is made in the step, and the toolkit would tell of each label's and the
    button's text and of the field's caret put at its start as it makes the window (the
    plain-Qt peer's windows tell the texts); the quiz tells none of it, for nothing shows
    those objects yet, and the screen reader would work through each before it says the
    window.

Every step's events are printed, one a line, with the time from the key.
"""

import subprocess
import sys
import time
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from xtest_keys import XTestKeys  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from quiz_facts import BUTTON_CAPTION, FIELD_CAPTION, FIELD_FIRST, title_of  # noqa: E402

# What Orca 43 and 48 register for (their default script's listeners).
ORCA_EVENTS = """
    document:attributes-changed document:reload document:load-complete document:load-stopped
    document:page-changed focus: mouse:button object:active-descendant-changed
    object:announcement object:attributes-changed object:children-changed:add
    object:children-changed:remove object:column-reordered
    object:property-change:accessible-description object:property-change:accessible-name
    object:property-change:accessible-value object:row-reordered object:selection-changed
    object:state-changed:active object:state-changed:animated object:state-changed:busy
    object:state-changed:checked object:state-changed:expanded object:state-changed:focused
    object:state-changed:indeterminate object:state-changed:invalid-entry
    object:state-changed:pressed object:state-changed:selected object:state-changed:sensitive
    object:state-changed:showing object:text-attributes-changed object:text-caret-moved
    object:text-changed:delete object:text-changed:insert object:text-selection-changed
    object:value-changed window:activate window:create window:deactivate window:destroy
""".split()

WAIT_SECONDS = 20  # for a window to become active; the machine may be busy
QUIET_SECONDS = 0.8  # with no event, the step is over
POLL_SECONDS = 0.005


def fail(message):
    print(f"step_events: {message}", file=sys.stderr)
    sys.exit(1)


class Event:
    def __init__(self, at, atspi_event):
        self.at = at
        self.type = atspi_event.type
        self.source = atspi_event.source
        self.detail1 = atspi_event.detail1
        self.window = None  # the title of the window it comes from, found once quiet
        self.role = None  # the source's role
        self.what = None

    def resolve(self):
        """Names the source and its window; an object already gone counts as no window."""
        try:
            self.role = self.source.get_role()
            self.what = f"{self.source.get_role_name()} «{self.source.get_name()}»"
            window = self.source
            while window is not None and window.get_role() not in (
                Atspi.Role.FRAME,
                Atspi.Role.DIALOG,
            ):
                window = window.get_parent()
            self.window = window.get_name() if window is not None else None
        except GLib.Error:
            self.what = "[gone]"

    def line(self, key_at):
        detail = f" {self.detail1}" if self.type.startswith("object:state-changed") else ""
        return f"{(self.at - key_at) * 1000:7.1f} ms  {self.type}{detail}  {self.what}"


class Listener:
    def __init__(self):
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        for event_type in ORCA_EVENTS:
            self._listener.register(event_type)

    def _heard(self, event):
        self.events.append(Event(time.monotonic(), event))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            while context.iteration(False):
                pass
            time.sleep(POLL_SECONDS)

    def until_quiet(self):
        """Takes events until none has come for QUIET_SECONDS."""
        count = -1
        while count != len(self.events):
            count = len(self.events)
            self.pump(QUIET_SECONDS)

    def until_active(self, title):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            for event in self.events:
                if event.type == "window:activate" and event.source.get_name() == title:
                    return
            self.pump(0.05)
        fail(f'"{title}" did not become active within {WAIT_SECONDS} s')


# How the steps are submitted, in turn: Return let go at once, so that the server has it up
# before the quiz hands the press on; Return held until the next window is active; Space.
WAYS = ("Return", "held Return", "space")


def faults(n, events, way):
    """What in step n's events, submitted that way (of WAYS), is more than the lean set."""
    shown, hidden = title_of(n + 1), title_of(n)
    focused = FIELD_CAPTION if n + 1 in FIELD_FIRST else BUTTON_CAPTION
    found = []
    strays = sorted({e.what for e in events if e.window not in (shown, hidden)})
    if strays:
        found.append(f"events from neither {hidden!r} nor {shown!r}: {strays}")
    activations = [
        (e.type, e.window)
        for e in events
        if e.type in ("window:activate", "window:deactivate")
        or e.type == "object:state-changed:active"
    ]
    lean = [
        ("window:deactivate", hidden),
        ("object:state-changed:active", hidden),
        ("window:activate", shown),
        ("object:state-changed:active", shown),
    ]
    # Where the window is a frame (Qt 6.4) and Return is still down, the new window is said
    # to be deactivated right before its activation, which Orca 43 needs
    # (ui/single_activation.cpp); a dialog (Qt 6.8) is not.
    guarded = lean[:2] + [("window:deactivate", shown), lean[1][:1] + (shown,)] + lean[2:]
    frame = any(e.type == "window:activate" and e.role == Atspi.Role.FRAME for e in events)
    expected = guarded if way == "held Return" and frame else lean
    if activations != expected:
        found.append(f"activations {activations}, not {expected}")
    focus = [e for e in events if e.type == "focus:"]
    activated = [at for at, e in enumerate(events) if e.type == "window:activate"]
    if n < 15 and (len(focus) != 1 or not focus[0].what.endswith(f"«{focused}»")):
        found.append(f"focus events {[e.what for e in focus]}, not one on {focused!r}")
    if n == 15 and focus:
        found.append(f"focus events {[e.what for e in focus]} on a window with no control")
    if focus and activated and events.index(focus[0]) < activated[0]:
        found.append("the focus comes before the activation")
    descriptions = [e.what for e in events if e.type.endswith("accessible-description")]
    if descriptions:
        found.append(f"description changes of {descriptions}")
    for told, kind in (("accessible-name", "name changes"), ("text-caret-moved", "caret moves")):
        of = [e.what for e in events if e.type.endswith(told)]
        if of:
            found.append(f"{kind} of {of}")
    return found


def main(argv):
    if len(argv) != 1:
        fail(__doc__)
    listener = Listener()
    keyboard = XTestKeys()
    quiz = subprocess.Popen(argv)
    all_faults = []
    for n in range(1, 16):
        listener.until_active(title_of(n))
        if n in FIELD_FIRST:
            keyboard.tap("1")
            keyboard.tap("Tab")
        listener.until_quiet()
        listener.events = []
        # Return presses the button as it goes down, Space as it goes up.
        way = WAYS[(n - 1) % len(WAYS)]
        key = way.split()[-1]
        key_at = time.monotonic()
        if way == "held Return":
            keyboard.send(key, True)
            listener.until_active(title_of(n + 1))
            listener.until_quiet()
            keyboard.send(key, False)
        else:
            keyboard.tap(key)
        listener.until_active(title_of(n + 1))
        listener.until_quiet()
        step = listener.events
        for event in step:
            event.resolve()
        print(f"== step {n} by {way}: {title_of(n)} -> {title_of(n + 1)}, {len(step)} events")
        for event in step:
            print("  " + event.line(key_at))
        found = faults(n, step, way)
        for fault in found:
            print(f"  FAULT: {fault}")
        all_faults += found
        sys.stdout.flush()
        # The next window's own events are past: it starts afresh.
        listener.events = [e for e in step if e.type == "window:activate"]
    quiz.terminate()
    quiz.wait()
    if all_faults:
        fail(f"{len(all_faults)} faults in the steps above")
    print("ok: every step sent the lean set of events")


if __name__ == "__main__":
    main(sys.argv[1:])
