"""Reads the protocol log of a Wayland client (WAYLAND_DEBUG=1) that was taken through its
windows by one key, and tells how long it had no keyboard at each change of windows.

  keyboard_gap.py LOG KEY-CODE

KEY-CODE is the Linux input code of the key that submits (28 Return, 57 Space). For every
change of windows after a press of it that the client saw, the gap is the time from the
keyboard's leaving a window to its entering the next; a release is unseen where the key's next press, or the end,
comes with no release between. Prints: gaps COUNT MEDIAN-MS MAX-MS unseen COUNT.
"""

import re
import statistics
import sys

EVENT = re.compile(r"^\[\s*([\d.]+)\]\s+(?:\{[^}]*\}\s+)?wl_keyboard[@#]\d+\.(enter|leave|key)\((.*)\)")


def main(path, code):
    events = []
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = EVENT.match(line)
            if match:
                at, kind, arguments = match.groups()
                events.append((float(at), kind, [a.strip() for a in arguments.split(",")]))
    gaps, unseen, measured = [], 0, set()
    for i, (at, kind, arguments) in enumerate(events):
        if kind != "key" or arguments[2] != code or arguments[3] != "1":
            continue
        # A press that moved nothing on shares the next change with the press after it.
        leave = next((j for j in range(i + 1, len(events)) if events[j][1] == "leave"), None)
        if leave is not None and leave not in measured:
            measured.add(leave)
            enter = next((e for e in events[leave + 1 :] if e[1] == "enter"), None)
            if enter:
                gaps.append(enter[0] - events[leave][0])
        later = [e for e in events[i + 1 :] if e[1] == "key" and e[2][2] == code]
        if not later or later[0][2][3] != "0":
            unseen += 1
    median = statistics.median(gaps) if gaps else float("nan")
    print(f"gaps {len(gaps)} {median:.1f} {max(gaps, default=float('nan')):.1f} unseen {unseen}")


if __name__ == "__main__":
    main(*sys.argv[1:3])
