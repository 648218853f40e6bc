"""A braille display of 40 cells for BRLTTY's Virtual driver (brltty -b vr), as a learner's.

  braille_display.py SOCKET LOG KEYS

Connects to the driver's socket SOCKET (brltty -d server:SOCKET), tells it the display's
size, and then writes every line that BRLTTY puts on the display to LOG, one JSON object a
line: the time (time.monotonic), the text as the driver shows it beside the cells, and the
cells as Unicode braille. Every line written to the named pipe KEYS is a key of the
display, a command of BRLTTY's such as FWINRT or LNDN, and is sent on to the driver.

The driver's protocol is BRLTTY's (Virtual.README in Debian's brltty package): lines of
words and quoted strings, "cells COLUMNS" from the display first; then "Visual" with the
text and "Braille" with the dots of each cell, cells apart by "|", from the driver.
"""

import json
import os
import re
import socket
import sys
import threading
import time

CELLS = 40
CONNECT_SECONDS = 10
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPE = re.compile(r"\\(X[0-9A-Fa-f]{2}|.)")


def unquote(text):
    def plain(escape):
        code = escape.group(1)
        return chr(int(code[1:], 16)) if len(code) == 3 and code[0] in "Xx" else code

    return ESCAPE.sub(plain, text)


def unicode_cells(dots):
    """The cells "1345|135|..." as Unicode braille: dot n is bit n - 1 above U+2800."""
    return "".join(
        chr(0x2800 + sum(1 << (int(dot) - 1) for dot in cell if dot.isdigit()))
        for cell in dots.split("|")
    )


def connect(path):
    deadline = time.monotonic() + CONNECT_SECONDS
    while True:
        try:
            link = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            link.connect(path)
            return link
        except OSError:
            link.close()
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def pass_keys(keys, link):
    # Opened for writing too, so that a writer going away is no end of the pipe.
    with open(os.open(keys, os.O_RDWR), encoding="ascii") as pipe:
        for line in pipe:
            link.sendall(line.strip().encode("ascii") + b"\n")


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    path, log_path, keys = argv
    link = connect(path)
    link.sendall(f"cells {CELLS}\n".encode("ascii"))
    threading.Thread(target=pass_keys, args=(keys, link), daemon=True).start()
    text = ""
    pending = b""
    with open(log_path, "a", encoding="utf-8", buffering=1) as log:
        while chunk := link.recv(65536):
            *lines, pending = (pending + chunk).split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", errors="replace").rstrip("\r")
                word, _, rest = line.partition(" ")
                quoted = QUOTED.search(rest)
                if not quoted:
                    continue
                if word.lower() == "visual":
                    text = unquote(quoted.group(1))
                elif word.lower() == "braille":
                    cells = unicode_cells(quoted.group(1))
                    entry = {"time": time.monotonic(), "text": text, "cells": cells}
                    log.write(json.dumps(entry, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
