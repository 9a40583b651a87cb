#!/usr/bin/env python3
"""A Windows emulator started from the Linux window: it runs through Wine. The Windows probe
stands in for the emulator under "Program Files" and records how it was started; a double click
on the ROM in the real Linux window must hand it the ROM by Wine's own short path, the switches
exact, in the ROM's folder. The hint's text and --dry-run say it runs in Wine.

Usage: linux_wine_test.py VODAVAV VODAVAV_LAUNCH PROBE (the Linux programs, the Windows probe)
Exits 0 when it passes, 1 when it fails, 77 when the machine lacks X tools, Wine or the Linux
build."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from harness import read_records, settings_file  # noqa: E402
from testcase import SKIPPED, check  # noqa: E402
from windowlayout import WindowLayout  # noqa: E402
from winesession import Unavailable, WineSession, wait_until, windows_path  # noqa: E402

ROM = "Sonic The Hedgehog.sms"


def probe_record(log):
    """What the probe recorded: key and value pairs, in order."""
    wait_until(lambda: os.path.exists(log), 30, "the probe's log")
    return [(key.decode(), value.decode()) for key, value in read_records(log)]


def values(record, key):
    return [v for k, v in record if k == key]


def test(program, launch, probe):
    directory = tempfile.mkdtemp(prefix="vodavav-linux-wine-")
    try:
        emulator = os.path.join(directory, "Program Files", "Emu", "emu.exe")
        os.makedirs(os.path.dirname(emulator))
        shutil.copy2(probe, emulator)
        roms = os.path.join(directory, "long dir name")
        os.mkdir(roms)
        open(os.path.join(roms, ROM), "wb").close()
        copy = os.path.join(directory, "vodavav")
        shutil.copy2(program, copy)
        shutil.copy2(launch, os.path.join(directory, "vodavav-launch"))
        with open(settings_file(copy), "w") as f:
            f.write(f"[DezovESettings]\nSplashScreen=0\nVemoxPath={emulator}\n"
                    f"RomDirectory={roms}\nRomFilter=0\nLastrom=-1\n"
                    "[ControlSettings]\nControllerType=2\nJoySensitivity=4\n")
        log = os.path.join(directory, "probe.log")
        with WineSession() as session:
            # Wine's own short form of the ROM's path, as the emulator should get it.
            short = session.wine("winepath", "-s", windows_path(os.path.join(roms, ROM))).strip()
            windows_emulator = windows_path(emulator)
            options = ["-joy", "-joysens", "5", "-noenter"]
            shown = subprocess.run([os.path.join(directory, "vodavav-launch"), "--dry-run",
                                    os.path.join(roms, ROM)], env=session.env,
                                   capture_output=True, timeout=30)
            check(shown.stdout.decode() ==
                  " ".join([windows_emulator, short, *options]) + " (runs in Wine)\n",
                  f"--dry-run shows {shown.stdout!r} {shown.stderr!r}")

            layout = WindowLayout()
            env = dict(session.env, VODAVAV_PROBE_LOG=windows_path(log))
            process = subprocess.Popen([copy], cwd=directory, env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = session.wait_window(layout.main["caption"])
                left, top, _, _ = session.geometry(window)
                x, y = layout.file_entry(0)
                session.click(left + x, top + y, count=2)
                record = probe_record(log)
            finally:
                process.kill()
                process.wait()
            check(values(record, "program") == [windows_emulator],
                  f"started {values(record, 'program')}")
            check(values(record, "cmdline") == [" ".join([f'"{windows_emulator}"', short,
                                                          *options])],
                  f"command line {values(record, 'cmdline')}")
            check(values(record, "arg") == [windows_emulator, short, *options],
                  f"arguments {values(record, 'arg')}")
            check(values(record, "cwd") == [windows_path(roms)],
                  f"working directory {values(record, 'cwd')}")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, launch, probe = (os.path.abspath(a) for a in sys.argv[1:])
    if not os.path.exists(program) or not os.path.exists(launch):
        print("skipped: the Linux build has no " + program)
        return SKIPPED
    try:
        test(program, launch, probe)
    except Unavailable as e:
        print("skipped: " + str(e))
        return SKIPPED
    except AssertionError as e:
        print("FAILED: " + str(e), file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
