#!/usr/bin/env python3
"""Writes the main window's table as the Windows program has it, for the end-to-end tests: runs
the Windows build of write_window_layout under Wine, with a server of its own (on a light copy
of the run's prefix, as every end-to-end case), so that it never shares the run's server with
a test that shows windows on a display of its own.

Usage: write_layout.py WRITE_WINDOW_LAYOUT.EXE FILE, with VODAVAV_WINEPREFIX in the environment."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winesession import WINE_ENV, light_prefix  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    writer, out = (os.path.abspath(a) for a in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="vodavav-layout-")
    env = dict(os.environ, **WINE_ENV, WINEPREFIX=os.path.join(work, "prefix"))
    env.pop("DISPLAY", None)
    try:
        light_prefix(os.environ["VODAVAV_WINEPREFIX"], env["WINEPREFIX"])
        return subprocess.run(["wine", writer, out], env=env, timeout=120).returncode
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL, timeout=30)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
