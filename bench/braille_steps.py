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

from speech_steps import POLL_SECONDS, QUIET_SECONDS, TESTS, orca_home, round_by_round
from speech_steps import start_orca, take_steps, title_of, wait_for

CELLS = 40
BRAILLE_DISPLAY = TESTS / "accessibility" / "braille_display.py"
BRLAPI_SOCKETS = Path("/var/lib/BrlAPI")
# A teacher's line in BRLTTY's settings file (see the manual page): the Russian table
# whatever the session's locale.
BRLTTY_CONF = "text-table ru\n"
# The programs by Space, as the measure reports them: the quiz by Return is the speech
# measure's.
PEERS = ("quiz", "plain Qt", "GTK")


class Braille:
    """BRLTTY, the display and Orca in the session; env is what the programs then get. Its
    clock is the monotonic one, which the display's log keeps."""

    clock = staticmethod(time.monotonic)

    def __init__(self, session, work):
        self.session = session
        home = Path(work) / "braille"
        # A BrlAPI socket number that no other BRLTTY on the machine holds.
        number = next(n for n in (random.randrange(20000, 30000) for _ in range(50))
                      if not (BRLAPI_SOCKETS / str(n)).exists())
        self.env = env = orca_home(session, home, True, LANG="ru_RU.UTF-8", LANGUAGE="ru",
                                   BRLAPI_HOST=f":{number}", BRLAPI_AUTH="none")
        (home / "brltty.conf").write_text(BRLTTY_CONF)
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
        self._read, self._tail, self.lines = 0, "", []
        start_orca(self, home)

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
    steps = []
    for n, (at, shown, _) in enumerate(take_steps(braille, keyboard, peer, names), 1):
        title = next((t for t, text in shown if names(title_of(n + 1))(text)), None)
        steps.append([None if t is None else t - at for t in (title, shown[0][0] if shown
                                                              else None)])
    return steps


def measure(session, work, bench_dir, rounds):
    """{program name: [steps of every round]} in one session with Orca on the display, the
    programs taken in turn round by round."""
    return round_by_round(Braille(session, work), bench_dir, rounds, take_run, PEERS)


if __name__ == "__main__":
    raise SystemExit(__doc__ + f"\n(run by run_benchmarks.py; pid {os.getpid()})")
