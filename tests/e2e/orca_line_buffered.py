# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts Debian's Orca with its debug file written line by line.

Orca writes its debug file through Python's default block buffer and never
flushes it, so the last utterance may stay in memory for as long as nothing
else happens. This opens that one file line-buffered and then runs Orca as
its own command does.
Usage: python3 orca_line_buffered.py <path-to-orca> <debug-file> <orca arguments...>
"""
import builtins
import os
import runpy
import sys

orca = sys.argv[1]
debug_file = os.path.abspath(sys.argv[2])
plain_open = builtins.open


def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if isinstance(file, str) and "w" in mode and os.path.abspath(file) == debug_file:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = ["orca"] + sys.argv[3:]
runpy.run_path(orca, run_name="__main__")
