"""Traces the braille measure's steps: what goes over the accessibility bus between the key and
the display's line that names the next window, and Orca's own log of it.

  braille_trace.py BUILD_DIR OUT_DIR [ROUNDS] [log|quiet] [OTHER_BUILD_DIR]

The braille measure's session (braille_steps.py), the quiz and the plain-Qt windows taken
in turn, with dbus-monitor --profile on the accessibility bus and, with "log" (the
default), Orca's debug log; with OTHER_BUILD_DIR, another build of the quiz ("quiz other")
taken between them, to hold two builds against each other. OUT_DIR gets monitor.txt (dbus-monitor's lines), orca-debug.txt
and steps.json: per step the program, the window's number, and on the wall clock the key,
the display's line that names the next window and the next key. braille_trace_report.py
reads them.
"""

import json
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import braille_steps  # noqa: E402
import run_benchmarks  # noqa: E402
import speech_steps  # noqa: E402
from speech_steps import round_by_round, take_steps, title_of  # noqa: E402


def main():
    build, out = Path(sys.argv[1]) / "bin", Path(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    log = (sys.argv[4] if len(sys.argv) > 4 else "log") == "log"
    other = Path(sys.argv[5]) / "bin" if len(sys.argv) > 5 else None
    out.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="quiz_trace."))
    offset = time.time() - time.monotonic()
    steps = []

    def take_run(braille, keyboard, peer):
        for n, (at, shown, until) in enumerate(
                take_steps(braille, keyboard, peer, braille_steps.names), 1):
            title = next((t for t, text in shown
                          if braille_steps.names(title_of(n + 1))(text)), None)
            steps.append({"program": peer.name, "window": n, "key": at + offset,
                          "line": None if title is None else title + offset,
                          "next": until + offset,
                          "shown": [[t + offset, text] for t, text in shown]})
        return []

    taken = ["quiz", "plain Qt"]
    original_peers = speech_steps.peers
    if other:
        def peers(bench_dir, here):
            found = original_peers(bench_dir, here)
            quiz = found[0]
            return found + [speech_steps.Peer("quiz other", [str(other / "bench_quiz")],
                                              quiz.tab_first, quiz.focus_said)]
        speech_steps.peers = peers
        taken.insert(1, "quiz other")
    original = braille_steps.start_orca
    if log:
        braille_steps.start_orca = lambda channel, home: original(
            channel, home, "--debug-file", str(out / "orca-debug.txt"))
    try:
        with run_benchmarks.Session(work) as session:
            address = session.wait_for_accessibility_bus(session.env)
            print("accessibility bus:", address, file=sys.stderr)
            with open(out / "monitor.txt", "w") as monitor_out:
                monitor = subprocess.Popen(["dbus-monitor", "--address", address, "--profile"],
                                           env=session.env, stdout=monitor_out,
                                           stderr=subprocess.STDOUT)
                braille = braille_steps.Braille(session, work)
                round_by_round(braille, build, rounds, take_run, taken)
                time.sleep(0.5)
                monitor.terminate()
                monitor.wait()
    finally:
        braille_steps.start_orca = original
        speech_steps.peers = original_peers
        shutil.rmtree(work, ignore_errors=True)
    (out / "steps.json").write_text(json.dumps(steps, ensure_ascii=False, indent=1))


if __name__ == "__main__":
    main()
