#!/usr/bin/env python3
"""Awkward ROM names double-clicked in the real launcher window under Xvfb and openbox: each must
reach the emulator byte for byte, under "All Roms" and under its system's filter. The start probe
of tests/platform stands in for the emulator; its log keeps any byte.

Usage: window_names_test.py VODAVAV START_PROBE RESULTS
Exits 0 when every name arrived, 1 when one did not, 77 when the machine has no X tools. Adds
its figures to the results file that tests/reliability/report reads."""

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import harness  # noqa: E402
from awkwardnames import NAMES, list_order, system_of  # noqa: E402
from testcase import SKIPPED  # noqa: E402
from windowlayout import WindowLayout  # noqa: E402
from x11session import Unavailable, X11Session, wait_until  # noqa: E402

LAYOUT = WindowLayout()
TITLE = LAYOUT.main["caption"]

# Inside the window's client area: the middle of the file list's row.
entry_place = LAYOUT.file_entry


class Run(harness.ProgramCopy):
    """The program copied into a folder of its own, beside a folder of names for each system;
    how many names were tried and those that arrived mangled."""

    def __init__(self, program, probe, results):
        super().__init__(program, tempfile.mkdtemp(prefix="vodavav-names-"), "vodavav")
        self.probe = probe
        self.results = results
        self.log = os.path.join(self.dir, "probe.log")
        self.tried = 0
        self.mangled = []

    def directory(self, k):
        return os.path.join(self.dir, "system" + str(k)).encode()

    def launch_all(self, session, k, names, filter_index):
        """Starts the launcher on system k's directory under the filter and double-clicks
        every entry in turn."""
        directory = self.directory(k)
        with open(self.settings, "wb") as f:
            f.write(b"[DezovESettings]\nSplashScreen=0\nLastrom=-1\nRomFilter=%d\n"
                    b"VemoxPath=%s\nRomDirectory=%s\n"
                    % (filter_index, self.probe.encode(), directory))
        process, _, origin = harness.start(session, self, TITLE,
                                           extra_env={"START_PROBE_LOG": self.log})
        try:
            for row, name in enumerate(list_order(names)):
                self.tried += 1
                harness.click_at(session, origin, entry_place(row), count=2)
                wait_until(lambda: os.path.exists(self.log), 45, "the probe's log")
                args = [value for key, value in harness.read_records(self.log) if key == b"arg"]
                os.remove(self.log)
                want = [self.probe.encode(), directory + b"/" + name, b"-noenter"]
                if args != want:
                    self.mangled.append((filter_index, name, args))
        finally:
            process.kill()
            process.wait()

    def record(self, outcome):
        with open(self.results, "a") as f:
            f.write(f"end window.names {outcome} hostile={self.tried} faults=0 crashes=0 "
                    f"lost=0 mangled={len(self.mangled)}\n")


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, probe, results = (os.path.abspath(a) for a in sys.argv[1:])
    run = Run(program, probe, results)
    by_system = {k: [n for n in NAMES if system_of(n) == k] for k in range(1, 6)}
    for k, names in by_system.items():
        os.mkdir(run.directory(k))
        for name in names:
            open(os.path.join(run.directory(k), name), "wb").close()
    with open(results, "a") as f:
        f.write("begin window.names\n")
    try:
        with X11Session() as session:
            for k, names in by_system.items():
                run.launch_all(session, k, names, 0)
                run.launch_all(session, k, names, k)
    except Unavailable as e:
        print("skipped: " + str(e))
        run.record("skipped")
        return SKIPPED
    except AssertionError as e:
        print("FAILED: " + str(e), file=sys.stderr)
        run.record("failed")
        return 1
    finally:
        run.remove()
    for filter_index, name, args in run.mangled:
        print(f"FAILED: under filter {filter_index}, {name!r} reached the emulator as {args!r}",
              file=sys.stderr)
    run.record("failed" if run.mangled else "passed")
    print(f"{run.tried} launches, {len(run.mangled)} names mangled")
    return 1 if run.mangled else 0


if __name__ == "__main__":
    sys.exit(main())
