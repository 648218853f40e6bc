"""The speech benchmark: how soon after the learner's key Orca says the next window.

Used by run_benchmarks.py (the speech measure). In the benchmark's session the window
manager openbox, a speech-dispatcher that speaks through espeak-ng into libao's null driver, and logs when each
text reaches it, and Orca, with its debug log on or off. The quiz, the same windows in plain
Qt and a GTK 3 window pair of the bench's own are then each taken through their sixteen
windows in turn, round by round, and the quiz twice, by Space and by Return: every window is
answered only once nothing has reached speech-dispatcher for QUIET_SECONDS, with the key
that presses its button (let go at once, after a Tab where a field has the focus), and the
time is taken as the key is sent.
For every step it gives the times from the key to speech-dispatcher receiving the next
window's title, its question and the control that has the focus, and, with the debug log
on, the number of events Orca queued.
"""

import html
import json
import os
import re
import subprocess
import sys
import time
from pathlib import Path

from Xlib import X, display

# The quiz's texts and windows as the tests have them, and the tests' X key source.
TESTS = Path(__file__).resolve().parent.parent / "tests"
sys.path[:0] = [str(TESTS), str(TESTS / "accessibility")]
from quiz_facts import BUTTON_CAPTION as BUTTON  # noqa: E402
from quiz_facts import COUNT_CAPTION, FIELD_FIRST, title_of  # noqa: E402
from quiz_facts import FIELD_CAPTION as FIELD  # noqa: E402
from xtest_keys import XTestKeys  # noqa: E402

QUIET_SECONDS = 0.8
WAIT_SECONDS = 20
TITLE_SECONDS = 3  # far beyond any title said
POLL_SECONDS = 0.01
ORCA = "/usr/bin/orca"
# speech-dispatcher's log at level 5: "[Sun Jan  3 08:39:06 2027 : 701953] speechd:
# Queueing message |text| with priority 3", the text possibly over several lines.
QUEUED = re.compile(r"^\[(\w+ \w+ +\d+ [\d:]+ \d+) : (\d+)\] speechd: +Queueing message \|(.*?)\|"
                    r" with priority", re.M | re.S)
MARKUP = re.compile(r"<[^>]*>")
ORCA_QUEUED = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d{6}) - EVENT MANAGER: Queueing ", re.M)

SPEECHD_CONFIG = """AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DisableAutoSpawn
"""


def orca_home(session, home, braille, **locale):
    """A home for speech-dispatcher, which speaks through espeak-ng into libao's null driver,
    and for Orca, with braille on or off; the session's environment for the programs then,
    with that home and the locale given."""
    (home / ".config" / "speech-dispatcher").mkdir(parents=True)
    (home / ".config" / "speech-dispatcher" / "speechd.conf").write_text(SPEECHD_CONFIG)
    (home / ".libao").write_text("default_driver=null\n")
    (home / "orca").mkdir()
    settings = {
        "general": {"enableBraille": braille, "enableBrailleMonitor": False},
        "profiles": {"default": {"profile": ["Default", "default"]}},
        "pronunciations": {},
        "keybindings": {},
    }
    (home / "orca" / "user-settings.conf").write_text(json.dumps(settings, indent=4) + "\n")
    env = {k: v for k, v in session.env.items() if k not in ("LC_ALL", "LC_MESSAGES")}
    env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
               XDG_CACHE_HOME=str(home / ".cache"), XDG_DATA_HOME=str(home / ".local"),
               **locale)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    return env


def start_orca(channel, home, *options):
    """A window manager, as on a desktop (GTK leaves the keyboard focus to one), then Orca
    with its settings in home, in channel.orca; returns once Orca listens for windows being
    activated and the channel has been quiet. After speech-dispatcher."""
    channel.session.start(["openbox"], env=channel.env)
    wait_for(lambda: window_manager_runs(channel.env), "window manager")
    channel.orca = channel.session.start([ORCA, "-u", str(home / "orca"), *options],
                                         env=channel.env)
    wait_for(lambda: orca_listens(channel.env), "Orca listening")
    channel.quiet()


def orca_listens(env):
    address = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env, capture_output=True,
        text=True).stdout.strip()
    events = subprocess.run(
        ["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.a11y.atspi.Registry",
         "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents"],
        env=env, capture_output=True, text=True).stdout
    return "window:activate" in events.lower()


class Speech:
    """speech-dispatcher and Orca in the session; env is what the programs then get. Its
    clock is the wall clock, which speech-dispatcher's log keeps."""

    clock = staticmethod(time.time)

    def __init__(self, session, work, debug_log):
        self.session = session
        home = Path(work) / ("orca-debug" if debug_log else "orca-quiet")
        # Orca's messages in English whatever the caller's locale; the texts stay Russian.
        self.env = env = orca_home(session, home, False, LANG="C.UTF-8", LANGUAGE="en")
        (home / "speechd").mkdir()
        self.speech_log = home / "speechd" / "speech-dispatcher.log"
        self._read, self._tail, self._said = 0, "", []
        self.debug_file = home / "orca-debug.txt" if debug_log else None
        session.start(["speech-dispatcher", "-s", "-t", "0", "-l", "5", "-L",
                       str(self.speech_log.parent)], env=env)
        socket = Path(env["XDG_RUNTIME_DIR"]) / "speech-dispatcher" / "speechd.sock"
        wait_for(lambda: socket.exists() and self.speech_log.exists(),
                 "speech-dispatcher's socket")
        start_orca(self, home, *(["--debug-file", str(self.debug_file)] if debug_log else []))

    def since(self, earliest):
        """The texts that reached speech-dispatcher at or after the wall-clock time earliest,
        as (time, text), read on from where the last call stopped."""
        with open(self.speech_log, errors="replace") as log:
            log.seek(self._read)
            self._tail += log.read()
            self._read = log.tell()
        end = 0
        for match in QUEUED.finditer(self._tail):
            stamp, micro, text = match.groups()
            at = time.mktime(time.strptime(" ".join(stamp.split()), "%a %b %d %H:%M:%S %Y"))
            # Orca's texts arrive as SSML, with a mark before each word.
            self._said.append((at + int(micro) / 1e6, html.unescape(MARKUP.sub("", text))))
            end = match.end()
        # What follows the last whole message may be the start of the next one.
        rest = self._tail[end:]
        start = rest.rfind("Queueing message |")
        cut = rest.rfind("\n[", 0, start) + 1 if start >= 0 else rest.rfind("\n") + 1
        self._tail = rest[cut:]
        return [(at, text) for at, text in self._said if at >= earliest]

    def quiet(self):
        """Waits until the log has not grown for QUIET_SECONDS."""
        size, since = -1, time.monotonic()
        while time.monotonic() - since < QUIET_SECONDS:
            now = self.speech_log.stat().st_size
            if now != size:
                size, since = now, time.monotonic()
            time.sleep(POLL_SECONDS)

    def orca_events(self, start, end):
        """The events Orca queued between the two wall-clock times (debug log on only)."""
        if not self.debug_file:
            return None
        day = start - (start % 86400) + time.timezone
        count = 0
        for hours, minutes, seconds in ORCA_QUEUED.findall(
                self.debug_file.read_text(errors="replace")):
            at = day + int(hours) * 3600 + int(minutes) * 60 + float(seconds)
            count += start <= at < end
        return count


def window_manager_runs(env):
    screen = display.Display(env["DISPLAY"])
    try:
        check = screen.screen().root.get_full_property(
            screen.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType)
        return check is not None
    finally:
        screen.close()


def wait_for(probe, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while not probe():
        if time.monotonic() > deadline:
            raise RuntimeError(f"no {what} within {WAIT_SECONDS} s")
        time.sleep(POLL_SECONDS)


class Peer:
    """One program of the three and the key that presses its button: how it starts, which of
    its windows need a Tab before the key, and what Orca says of the control that has the
    focus on window n."""

    def __init__(self, name, command, tab_first, focus_said, key="space"):
        self.name = name
        self.command = command
        self.tab_first = tab_first
        self.focus_said = focus_said
        self.key = key


def peers(bench_dir, here):
    quiz_focus = lambda n: FIELD if n in FIELD_FIRST else BUTTON  # noqa: E731
    return [
        Peer("quiz", [str(bench_dir / "bench_quiz")], FIELD_FIRST, quiz_focus),
        # Return presses the quiz's button as it goes down, Space as it comes up. The peers'
        # buttons take Space alone (plain Qt's is no default button) or press as Return comes
        # up (GTK's), so they are taken by Space only.
        Peer("quiz by Return", [str(bench_dir / "bench_quiz")], FIELD_FIRST, quiz_focus,
             "Return"),
        # Plain Qt: the field has the focus on every window and is named by nothing: Orca
        # says its role alone.
        Peer("plain Qt", [str(bench_dir / "bench_plain_window")], set(range(1, 16)),
             lambda n: "text"),
        Peer("GTK", ["/usr/bin/python3", str(here / "gtk_window_pair.py")], set(),
             lambda n: BUTTON),
    ]


def first(said, matches):
    return next((at for at, text in said if matches(text)), None)


def take_steps(channel, keyboard, peer, names):
    """One whole run of the program through its sixteen windows, as both measures take it:
    every window answered only once the channel (Speech or Braille) has given nothing new for
    QUIET_SECONDS, by the peer's key, after a Tab where a field has the focus. Per step, the
    key's time on the channel's clock, what the channel gave from then until it was quiet
    again, and the time of the next key (or of the run's end). names(title) tells whether a
    text names the window of that title."""
    started = channel.clock()
    program = channel.session.start(peer.command, env=dict(channel.env, QUIZ_BENCH_MODE="idle"))
    keys, given = [], []
    try:
        wait_for(lambda: any(names(title_of(1))(t) for _, t in channel.since(started)),
                 f"{peer.name}: {title_of(1)} named")
        channel.quiet()
        for n in range(1, 16):
            if n in peer.tab_first:
                keyboard.tap("Tab")
                channel.quiet()
            keyboard.tap(peer.key)
            at = channel.clock()
            keys.append(at)
            title = names(title_of(n + 1))
            # A title never given counts as not given; the window is there all the same.
            deadline = time.monotonic() + TITLE_SECONDS
            while time.monotonic() < deadline and not any(title(t) for _, t in channel.since(at)):
                time.sleep(POLL_SECONDS)
            channel.quiet()
            given.append(channel.since(at))
        keys.append(channel.clock())
    finally:
        program.terminate()
        program.wait()
    return [(keys[i], said, keys[i + 1]) for i, said in enumerate(given)]


def round_by_round(channel, bench_dir, rounds, take_run, peers_taken=None):
    """{program name: [steps of every round]}, the programs (all, or those named) taken in
    turn round by round; take_run(channel, keyboard, peer) takes one whole run."""
    keyboard = XTestKeys(channel.session.env["DISPLAY"])
    here = Path(__file__).resolve().parent
    chosen = [p for p in peers(bench_dir, here) if peers_taken is None or p.name in peers_taken]
    taken = {peer.name: [] for peer in chosen}
    for _ in range(rounds):
        for peer in chosen:
            taken[peer.name] += take_run(channel, keyboard, peer)
    return taken


def take_run(speech, keyboard, peer):
    """One whole run of the program; per step: (title, question, focus, events), each time in
    seconds from the key or None where it was never said, events None with the log off."""
    steps = []
    for n, (at, said, until) in enumerate(
            take_steps(speech, keyboard, peer, lambda title: lambda t: t.startswith(title)), 1):
        title = title_of(n + 1)
        question = f"ВОПРОС {n + 1}:" if n < 15 else COUNT_CAPTION
        focus = peer.focus_said(n + 1) if n < 15 else None
        times = (
            first(said, lambda t: t.startswith(title) and not t[len(title):][:1].isdigit()),
            first(said, lambda t: question in t),
            first(said, lambda t: focus is not None and re.search(
                rf"(^|\n){re.escape(focus)}\b", t)),
        )
        steps.append([None if t is None else t - at for t in times]
                     + [speech.orca_events(at, until)])
    return steps


def measure(session, work, bench_dir, debug_log, rounds):
    """{program name: [steps of every round]} in one session with Orca, the programs taken
    in turn round by round."""
    return round_by_round(Speech(session, work, debug_log), bench_dir, rounds, take_run)


if __name__ == "__main__":
    raise SystemExit(__doc__ + f"\n(run by run_benchmarks.py; pid {os.getpid()})")
