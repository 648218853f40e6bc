"""Reads what braille_trace.py wrote and prints, per program, where a step's time goes.

  braille_trace_report.py OUT_DIR

For each program: the median (min-max) of the steps, from the key to the display's line
that names the next window, and the ratios paired step by step with the plain-Qt windows
(and of the quiz against the other build, if one was taken); the events the program sent
and the calls Orca made into it between the key and the line, by name; and three spans:
from the key to the program's activation of the next window, from there to Orca's focus
on it (Orca's own ScreenReader.ModeChanged signal, which it sends as its focus moves), and
from there to the line, with the calls Orca made into the program in that last span.
"""

import bisect
import collections
import json
import statistics
import sys
from pathlib import Path

ATSPI_EVENT = "org.a11y.atspi.Event."
SPANS = ("key -> activation", "activation -> Orca's focus", "Orca's focus -> line",
         "calls in the last span", "GetAttributes of the window in it")


def spread(values, digits=1):
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def read_monitor(path):
    """dbus-monitor --profile's lines as lists, the time as a float, each method call given
    its time to the answer (or None) at the end."""
    messages, calls = [], {}
    for line in path.read_text().splitlines():
        if line.startswith("#"):
            continue
        fields = line.split("\t")
        fields[1] = float(fields[1])
        messages.append(fields)
        if fields[0] == "mc":
            calls[(fields[3], fields[2])] = fields
        elif fields[0] in ("mr", "err"):
            call = calls.get((fields[4], fields[5]))
            if call is not None:
                call.append(fields[1] - call[1])
    return messages


def step_figures(step, messages, times):
    """What went over the bus between the step's key and its line."""
    start, end = (bisect.bisect_left(times, step[k]) for k in ("key", "line"))
    between = messages[start:end]
    signals = [m for m in between if m[0] == "sig" and m[6].startswith(ATSPI_EVENT)]
    activation = next((m for m in signals if m[7] == "Activate"), None)
    focus = next((m for m in between if m[0] == "sig" and m[7] == "ModeChanged"), None)
    if activation is None or focus is None:
        return None
    program = activation[3]
    calls = [m for m in between if m[0] == "mc" and m[4] == program]
    last = [m for m in calls if m[1] >= focus[1]]
    ms = 1e3
    return {
        "signals": collections.Counter(f"{m[6][len(ATSPI_EVENT):]}:{m[7]}" for m in signals
                                       if m[3] == program),
        "calls": collections.Counter(f"{m[6].split('.')[-1]}.{m[7]}" for m in calls),
        "key -> activation": (activation[1] - step["key"]) * ms,
        "activation -> Orca's focus": (focus[1] - activation[1]) * ms,
        "Orca's focus -> line": (step["line"] - focus[1]) * ms,
        "calls in the last span": len(last),
        "GetAttributes of the window in it": sum(
            m[5] == activation[5] and m[7] == "GetAttributes" for m in last),
    }


def paired(times, program, peer):
    ratios = [q / p for q, p in zip(times[program], times[peer]) if q and p]
    return f"{spread(ratios, 2)}, n={len(ratios)}"


def main():
    out = Path(sys.argv[1])
    steps = json.loads((out / "steps.json").read_text())
    messages = read_monitor(out / "monitor.txt")
    times = [m[1] for m in messages]
    key_to_line = collections.defaultdict(list)
    figures = collections.defaultdict(list)
    for step in steps:
        shown = step["line"] is not None
        key_to_line[step["program"]].append((step["line"] - step["key"]) * 1e3 if shown else None)
        figures[step["program"]].append(step_figures(step, messages, times) if shown else None)
    for program, all_found in figures.items():
        found = [f for f in all_found if f]
        named = [t for t in key_to_line[program] if t]
        print(f"{program}: key -> line {spread(named)} ms, named on {len(named)} of "
              f"{len(key_to_line[program])} steps")
        for what in ("signals", "calls"):
            total = sum((f[what] for f in found), collections.Counter())
            per_step = ", ".join(f"{name} {count / len(found):.1f}"
                                 for name, count in total.most_common())
            counts = [sum(f[what].values()) for f in found]
            print(f"  {what} key -> line per step: {spread(counts, 0)}: {per_step}")
        for span in SPANS:
            print(f"  {span}: {spread([f[span] for f in found])}")
    for program in key_to_line:
        if program != "plain Qt":
            print(f"{program} / plain Qt, paired: {paired(key_to_line, program, 'plain Qt')}")
            pairs = [(q, p) for q, p in zip(figures[program], figures["plain Qt"]) if q and p]
            print("  less plain Qt, paired: " + ", ".join(
                f"{span} {statistics.median(q[span] - p[span] for q, p in pairs):+.2f}"
                for span in SPANS))
    if "quiz other" in key_to_line:
        print(f"quiz / quiz other, paired: {paired(key_to_line, 'quiz', 'quiz other')}")


if __name__ == "__main__":
    main()
