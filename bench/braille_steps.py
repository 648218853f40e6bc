"""The braille benchmark: how soon after the learner's key the display shows the next window.

Used by run_benchmarks.py (the braille measure). In the benchmark's session the window
manager openbox, a speech-dispatcher that speaks into libao's null driver, BRLTTY with its
Virtual driver, the Russian text table and a display of 40 cells of the tests' own
(tests/accessibility/braille_display.py), which logs every line BRLTTY puts on it with the
time it came, and Orca with braille on, started once BRLTTY reports the display's size.
The quiz, the same windows in plain Qt and the GTK 3 window pair are then each taken
through their sixteen windows in turn, round by round, as the speech measure takes them:
every window is answered only once the display has shown nothing new for QUIET_SECONDS,
with Space let go at once (after a Tab where a field has the focus), and the time is taken
as the key is sent. For every step it gives the times from the key to the display's first
line that names the next window (its title), and to the display's first line after the key
at all.
"""

import json
import os
import random
import re
import subprocess
import time
from pathlib import Path

from speech_steps import ORCA, SPEECHD_CONFIG, Speech, peers, wait_for, window_manager_runs
from speech_steps import TESTS, title_of  # noqa: F401  (the tests' paths are set there)
from xtest_keys import XTestKeys

QUIET_SECONDS = 0.8
TITLE_SECONDS = 3  # far beyond any line shown
POLL_SECONDS = 0.005
CELLS = 40
BRAILLE_DISPLAY = TESTS / "accessibility" / "braille_display.py"
BRLAPI_SOCKETS = Path("/var/lib/BrlAPI")
# A teacher's line in BRLTTY's settings file (see the manual page): the Russian table
# whatever the session's locale.
BRLTTY_CONF = "text-table ru\n"
ORCA_SETTINGS = """{
    "general": {"enableBraille": true, "enableBrailleMonitor": false},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
"""


class Braille:
    """BRLTTY, the display and Orca in the session; env is what the programs then get."""

    def __init__(self, session, work):
        self.session = session
        home = Path(work) / "braille"
        (home / ".config" / "speech-dispatcher").mkdir(parents=True)
        (home / ".config" / "speech-dispatcher" / "speechd.conf").write_text(SPEECHD_CONFIG)
        (home / ".libao").write_text("default_driver=null\n")
        (home / "orca").mkdir()
        (home / "orca" / "user-settings.conf").write_text(ORCA_SETTINGS)
        (home / "brltty.conf").write_text(BRLTTY_CONF)
        # A BrlAPI socket number that no other BRLTTY on the machine holds.
        number = next(n for n in (random.randrange(20000, 30000) for _ in range(50))
                      if not (BRLAPI_SOCKETS / str(n)).exists())
        env = {k: v for k, v in session.env.items() if k not in ("LC_ALL", "LC_MESSAGES")}
        env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_CACHE_HOME=str(home / ".cache"), XDG_DATA_HOME=str(home / ".local"),
                   LANG="ru_RU.UTF-8", LANGUAGE="ru", BRLAPI_HOST=f":{number}",
                   BRLAPI_AUTH="none")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.env = env
        socket = home / "braille.socket"
        session.start(["brltty", "--no-daemon", f"--configuration-file={home / 'brltty.conf'}",
                       f"--preferences-file={home / 'brltty.prefs'}",
                       f"--writable-directory={home}", f"--updatable-directory={home}",
                       f"--pid-file={home / 'brltty.pid'}", "--braille-driver=vr",
                       f"--braille-device=server:{socket}", "--screen-driver=no",
                       "--speech-driver=no", f"--api-parameters=Host=:{number},Auth=none"],
                      env=env)
        wait_for(socket.exists, "BRLTTY's display socket")
        self.log_path = home / "braille-lines.jsonl"
        keys = home / "braille-keys"
        os.mkfifo(keys)
        session.start(["/usr/bin/python3", str(BRAILLE_DISPLAY), str(socket),
                       str(self.log_path), str(keys)], env=env)
        # Orca started before BRLTTY knows the display's size gives braille up.
        wait_for(lambda: self._display_size() == CELLS, "display of 40 cells reported")
        session.start(["speech-dispatcher", "-s", "-t", "0"], env=env)
        wait_for(lambda: (Path(env["XDG_RUNTIME_DIR"]) / "speech-dispatcher" /
                          "speechd.sock").exists(), "speech-dispatcher's socket")
        session.start(["openbox"], env=env)
        wait_for(lambda: window_manager_runs(env), "window manager")
        self.orca = session.start([ORCA, "-u", str(home / "orca")], env=env)
        self._read, self._tail, self.lines = 0, "", []
        # Orca has started once it listens for windows being activated, as for speech.
        wait_for(lambda: Speech._orca_listens(self), "Orca listening")
        self.quiet()

    def _display_size(self):
        probe = subprocess.run(
            ["/usr/bin/python3", "-c", "import brlapi; print(brlapi.Connection().displaySize[0])"],
            env=self.env, capture_output=True, text=True)
        return int(probe.stdout) if probe.stdout.strip().isdigit() else None

    def poll(self):
        """The display's lines so far, as (monotonic time, text), read on from the last call."""
        if self.log_path.exists():
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                log.seek(self._read)
                self._tail += log.read()
                self._read = log.tell()
            *whole, self._tail = self._tail.split("\n")
            entries = [json.loads(line) for line in whole if line]
            self.lines += [(entry["time"], entry["text"]) for entry in entries]
        return self.lines

    def quiet(self):
        """Waits until the display has shown nothing new for QUIET_SECONDS."""
        since = time.monotonic()
        while True:
            self.poll()
            last = max(since, self.lines[-1][0]) if self.lines else since
            if time.monotonic() - last >= QUIET_SECONDS:
                return
            time.sleep(POLL_SECONDS)

    def since(self, at):
        return [(t, text) for t, text in self.poll() if t >= at]


def names(title):
    """Whether a line names the window of that title, not one whose number runs on."""
    pattern = re.compile(rf"(^|\W){re.escape(title)}(?!\d)", re.IGNORECASE)
    return lambda text: pattern.search(text) is not None


def take_run(braille, keyboard, peer):
    """One whole run of the program; per step: (title, first line), each in seconds from the
    key, or None where the display never showed it."""
    program = braille.session.start(peer.command, env=dict(braille.env, QUIZ_BENCH_MODE="idle"))
    started = time.monotonic()
    steps = []
    try:
        wait_for(lambda: any(names(title_of(1))(t) for _, t in braille.since(started)),
                 f"{peer.name}: {title_of(1)} on the display")
        braille.quiet()
        for n in range(1, 16):
            if n in peer.tab_first:
                keyboard.tap("Tab")
                braille.quiet()
            keyboard.tap("space")
            at = time.monotonic()
            shows = names(title_of(n + 1))
            deadline = at + TITLE_SECONDS
            while time.monotonic() < deadline and not any(shows(t) for _, t in braille.since(at)):
                time.sleep(POLL_SECONDS)
            braille.quiet()
            shown = braille.since(at)
            title = next((t for t, text in shown if shows(text)), None)
            steps.append([None if t is None else t - at for t in (title, shown[0][0] if shown
                                                                  else None)])
    finally:
        program.terminate()
        program.wait()
    return steps


def measure(session, work, bench_dir, rounds):
    """{program name: [steps of every round]} in one session with Orca on the display, the
    programs taken in turn round by round."""
    braille = Braille(session, work)
    keyboard = XTestKeys(session.env["DISPLAY"])
    here = Path(__file__).resolve().parent
    taken = {peer.name: [] for peer in peers(bench_dir, here)}
    for _ in range(rounds):
        for peer in peers(bench_dir, here):
            taken[peer.name] += take_run(braille, keyboard, peer)
    return taken


if __name__ == "__main__":
    raise SystemExit(__doc__ + f"\n(run by run_benchmarks.py; pid {os.getpid()})")
