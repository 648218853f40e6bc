"""Runs Debian's Orca with its debug file written line by line.

  orca_line_buffered.py ORCA-ARGUMENTS... --debug-file FILE

Orca writes its debug file in blocks of 8 KB, so the lines that tell what it has just
spoken or which key it has just handled would reach the file only some time later. This
opens that one file line-buffered and then runs Orca itself, in this process, unchanged.
"""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"

arguments = sys.argv[1:]
debug_file = arguments[arguments.index("--debug-file") + 1]
open_as_asked = builtins.open


def open_debug_file_line_buffered(file, mode="r", buffering=-1, *rest, **options):
    if file == debug_file:
        buffering = 1
    return open_as_asked(file, mode, buffering, *rest, **options)


builtins.open = open_debug_file_line_buffered
sys.argv = [ORCA, *arguments]
runpy.run_path(ORCA, run_name="__main__")
