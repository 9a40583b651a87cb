#!/usr/bin/env python3
"""A DOS emulator launched through the real DOSBox under Xvfb. The DOS stand-in (VEMOX.COM, built
with nasm) records its command tail, its current drive and directory and the first bytes of the
file it opened by the path it received; every ROM here holds its own name, so the record tells
which file that was.

Usage: dosbox_test.py CASE PROGRAM VEMOX_COM
PROGRAM is vodavav-launch for the cases names, dry_run and missing, and the vodavav window for
the cases window_*. Exits 0 when the case passes, 1 when it fails, 77 when the machine has no X
tools or no DOSBox."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from harness import settings_file  # noqa: E402
from testcase import check, run  # noqa: E402
from windowlayout import WindowLayout  # noqa: E402
from x11session import Unavailable, X11Session, wait_until  # noqa: E402

BOX = "ZARID ERUVO"

# The names a DOS program must reach, each by a DOS path that opens that very file.
NAMES = [
    "Sonic The Hedgehog.sms", "Sonic The Hedgehog 2.sms", "lower case.sms", "alex.sms",
    "Tom + Jerry.sms", "one,two.sms", "semi;colon.sms", "a=b.sms", "[Japan] Game.sms",
    "Super.Mario.Bros.sms", "100% Fun.sms", "日本語.sms", "Pokémon.sms", "con.sms",
]
# A name DOSBox gives no form that DOS opens: a message instead of a wrong file.
UNREACHABLE = "a:b.sms"


def dosbox_processes(marker):
    """The DOSBox processes whose command line names the marker (a test's own folder)."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args and os.path.basename(args[0]) == b"dosbox" and any(
                marker.encode() in a for a in args):
            found.append(int(pid))
    return found


class Folders:
    """The stand-in in a folder whose path has blanks, the ROMs in another, a home of its own
    (DOSBox writes its configuration there) and the launcher's settings."""

    def __init__(self, program, standin, names=NAMES):
        self.dir = tempfile.mkdtemp(prefix="vodavav-dosbox-")
        self.emulator_dir = os.path.join(self.dir, "Vemox Emulator")
        self.roms = os.path.join(self.dir, "My Roms")
        self.home = os.path.join(self.dir, "home")
        for d in (self.emulator_dir, self.roms, self.home):
            os.mkdir(d)
        self.emulator = os.path.join(self.emulator_dir, "VEMOX.COM")
        shutil.copy2(standin, self.emulator)
        self.log = os.path.join(self.emulator_dir, "VEMOX.LOG")
        for name in names:
            with open(os.path.join(self.roms, name), "wb") as f:
                f.write(name.encode())
        self.program = os.path.join(self.dir, os.path.basename(program))
        shutil.copy2(program, self.program)
        self.settings = settings_file(self.program)

    def write_settings(self, **values):
        values = dict(dict(SplashScreen=0, VemoxPath=self.emulator, RomDirectory=self.roms,
                           RomFilter=0, Lastrom=-1), **values)
        lines = ["[DezovESettings]"] + [f"{k}={v}" for k, v in values.items()]
        with open(self.settings, "w") as f:
            f.write("\n".join(lines) + "\n")

    def env(self, base):
        return dict(base, HOME=self.home, SDL_AUDIODRIVER="dummy")

    def record(self):
        """The stand-in's record once DOSBox has ended after it: the tail, the directory, and
        the bytes read from the ROM (None when it did not open)."""
        wait_until(lambda: os.path.exists(self.log) and not dosbox_processes(self.dir), 45,
                   "the stand-in's record and the end of DOSBox")
        with open(self.log, "rb") as f:
            text = f.read()
        os.remove(self.log)
        tail, rest = text.split(b"\r\nDIR:", 1)
        directory, rest = rest.split(b"\r\nOPEN:", 1)
        opened, data = rest.split(b"\r\nDATA:", 1)
        check(tail.startswith(b"TAIL:"), f"record {text!r}")
        return tail[5:].decode("latin-1"), directory.decode(), data if opened == b"Y" else None

    def remove(self):
        for pid in dosbox_processes(self.dir):
            os.kill(pid, 9)
        shutil.rmtree(self.dir, ignore_errors=True)


def check_record(folders, name, record):
    """The tail is the ROM's DOS path on D: and the switch, DOS's current directory is D:\\, and
    the path opened the ROM itself."""
    tail, directory, data = record
    words = tail.split(" ")
    check(len(words) == 3 and words[0] == "" and words[2] == "-noenter",
          f"{name}: tail {tail!r}")
    dos_path = words[1]
    check(dos_path.startswith("D:\\") and "." in dos_path and len(dos_path) <= 15,
          f"{name}: DOS path {dos_path!r}")
    check(directory == "D:\\", f"{name}: current directory {directory!r}")
    check(data == name.encode(), f"{name}: {dos_path} opened {data!r}")
    return dos_path


def dry_run(folders, env, rom):
    return subprocess.run([folders.program, "--dry-run", rom], env=env, capture_output=True,
                          timeout=30)


def needs_dosbox():
    if shutil.which("dosbox") is None:
        raise Unavailable("no dosbox")


def case_names(launch, standin):
    """vodavav-launch starts DOSBox on every awkward name; each reaches the stand-in as a DOS path
    that opens that very file, and the same text --dry-run shows."""
    needs_dosbox()
    folders = Folders(launch, standin, NAMES + [UNREACHABLE])
    try:
        folders.write_settings()
        with X11Session(window_manager=False) as session:
            env = folders.env(session.env)
            for name in NAMES:
                rom = os.path.join(folders.roms, name)
                shown = dry_run(folders, env, rom)
                check(shown.returncode == 0, f"{name}: --dry-run: {shown.stderr!r}")
                started = subprocess.run([folders.program, rom], env=env, capture_output=True,
                                         timeout=30)
                check(started.returncode == 0, f"{name}: {started.stderr!r}")
                record = folders.record()
                check_record(folders, name, record)
                expected = (f"E:\\VEMOX.COM{record[0]} (runs in DOSBox; D: is {folders.roms}, "
                            f"E: is {folders.emulator_dir})\n")
                check(shown.stdout.decode("latin-1") == expected,
                      f"{name}: --dry-run shows {shown.stdout!r}, the stand-in got {record[0]!r}")
            rom = os.path.join(folders.roms, UNREACHABLE)
            refused = subprocess.run([folders.program, rom], env=env, capture_output=True,
                                     timeout=30)
            check(refused.returncode == 1, f"{UNREACHABLE}: exit status {refused.returncode}")
            check(refused.stderr.decode() ==
                  f"vodavav-launch: DOS cannot reach {rom}: DOSBox gives its name no form that a "
                  "DOS program can open. Rename the file (letters, digits and \"_\" are safe) "
                  "and launch again.\n", f"{UNREACHABLE}: {refused.stderr!r}")
            time.sleep(0.5)
            check(not os.path.exists(folders.log) and not dosbox_processes(folders.dir),
                  "DOSBox was started for a name DOS cannot reach")
    finally:
        folders.remove()


# Names whose DOS names depend on the others of their folder: numbers past 9, names that differ in
# letter case alone, leading dots, several dots, extensions longer than three letters.
CROWD = ([f"Long Name {n}.gg" for n in range(1, 13)] +
         ["abc.sms", "ABC.sms", "Abc.SMS", ".hidden game.sms", "..two dots.sms", "a.b.c.sms",
          "trailing.", "extension.longer", "ten chars!.gg", "ver 1.0.sms", "x y.sms", "x_y.sms"])


def case_crowd(launch, standin):
    """The DOS name --dry-run gives each of a crowd of names opens that very file in one run of
    the real DOSBox."""
    needs_dosbox()
    folders = Folders(launch, standin, CROWD)
    try:
        folders.write_settings()
        with X11Session(window_manager=False) as session:
            env = folders.env(session.env)
            commands = []
            for n, name in enumerate(CROWD):
                shown = dry_run(folders, env, os.path.join(folders.roms, name))
                check(shown.returncode == 0, f"{name}: --dry-run: {shown.stderr!r}")
                dos_path = shown.stdout.decode().split(" ")[1]
                commands += ["-c", f"type {dos_path} > E:\\{n}.OUT"]
            # DOSBox 0.74 takes only a few -c commands in one start.
            mounts = ["-c", f'mount d "{folders.roms}"', "-c", f'mount e "{folders.emulator_dir}"']
            for first in range(0, len(commands), 16):
                subprocess.run(["dosbox"] + mounts + commands[first:first + 16] + ["-c", "exit"],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=30)
            for n, name in enumerate(CROWD):
                with open(os.path.join(folders.emulator_dir, f"{n}.OUT"), "rb") as f:
                    typed = f.read()
                check(typed == name.encode(), f"{name}: DOSBox opened {typed!r}")
    finally:
        folders.remove()


def case_dry_run(launch, standin):
    """--dry-run prints the command line as the emulator receives it and says it runs in DOSBox;
    the two names that share their first six letters are numbered in the order DOSBox reads the
    folder."""
    needs_dosbox()
    folders = Folders(launch, standin, ["Sonic The Hedgehog.sms"])
    try:
        folders.write_settings(RomFilter=1)
        rom = os.path.join(folders.roms, "Sonic The Hedgehog.sms")
        shown = dry_run(folders, dict(os.environ, HOME=folders.home), rom)
        check(shown.returncode == 0, f"--dry-run: {shown.stderr!r}")
        check(shown.stdout.decode() ==
              f"E:\\VEMOX.COM D:\\SONICT~1.SMS -noenter (runs in DOSBox; D: is {folders.roms}, "
              f"E: is {folders.emulator_dir})\n", f"--dry-run: {shown.stdout!r}")
    finally:
        folders.remove()


def case_missing(launch, standin):
    """Without DOSBox on PATH the launch says what is missing and how to get it, and starts
    nothing."""
    folders = Folders(launch, standin, ["alex.sms"])
    try:
        folders.write_settings()
        empty = os.path.join(folders.dir, "empty")
        os.mkdir(empty)
        env = dict(os.environ, HOME=folders.home, PATH=empty)
        rom = os.path.join(folders.roms, "alex.sms")
        for dry in (True, False):
            done = subprocess.run([folders.program] + (["--dry-run"] if dry else []) + [rom],
                                  env=env, capture_output=True, timeout=30)
            check(done.returncode == 1, f"exit status {done.returncode}")
            check(done.stdout == b"", f"printed {done.stdout!r}")
            check(done.stderr.decode() ==
                  f"vodavav-launch: {folders.emulator} is a DOS program, which runs in DOSBox, "
                  "and DOSBox was not found. Install it (on Debian or Ubuntu: sudo apt-get "
                  "install dosbox) and launch again.\n", f"message {done.stderr!r}")
        time.sleep(0.5)
        check(not os.path.exists(folders.log), "the stand-in ran")
    finally:
        folders.remove()


# The window's cases: the real launcher, its file list double-clicked.

def window(folders, session, env):
    """Starts the launcher; returns it and a function that double-clicks a file list row."""
    layout = WindowLayout()
    process = subprocess.Popen([folders.program], cwd=folders.dir, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        handle = session.wait_window(layout.main["caption"])
    except AssertionError:
        process.kill()
        raise
    left, top, _, _ = session.geometry(handle)

    def double_click(row):
        x, y = layout.file_entry(row)
        session.click(left + x, top + y, count=2)

    return process, double_click


def list_order(names):
    """The file list's order: ASCII letters ignoring case, ties broken by the bytes."""
    lower = lambda n: bytes(b + 32 if 65 <= b <= 90 else b for b in n.encode())
    return sorted(names, key=lambda n: (lower(n), n.encode()))


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


def case_window_names(program, standin):
    """A double click on each awkward name in the real window goes through the real DOSBox and
    reaches the stand-in as a DOS path that opens that very file; the name DOS cannot reach gets
    a message box and starts nothing."""
    needs_dosbox()
    names = NAMES + [UNREACHABLE]
    folders = Folders(program, standin, names)
    try:
        folders.write_settings()
        with X11Session() as session:
            env = folders.env(session.env)
            process, double_click = window(folders, session, env)
            try:
                for row, name in enumerate(list_order(names)):
                    double_click(row)
                    if name == UNREACHABLE:
                        box = session.wait_window(BOX)
                        time.sleep(0.5)
                        check(not os.path.exists(folders.log) and
                              not dosbox_processes(folders.dir),
                              "DOSBox was started for a name DOS cannot reach")
                        session.key(box, "Return")
                        session.wait_gone(BOX)
                        continue
                    check_record(folders, name, folders.record())
            finally:
                stop(process)
    finally:
        folders.remove()


def case_window_player_config(program, standin):
    """The player's own DOSBox configuration stays in force, and the drives its [autoexec]
    mounts (D: and E:, then D: made current) do not break the launch."""
    needs_dosbox()
    folders = Folders(program, standin, ["Sonic The Hedgehog.sms"])
    try:
        others = [os.path.join(folders.dir, n) for n in ("other d", "other e")]
        for d in others:
            os.mkdir(d)
        config = os.path.join(folders.home, ".dosbox")
        os.mkdir(config)
        with open(os.path.join(config, "dosbox-0.74-3.conf"), "w") as f:
            f.write("[cpu]\ncycles=max\n[autoexec]\n"
                    f'mount d "{others[0]}"\nmount e "{others[1]}"\nd:\nmkdir PLAYER\n')
        folders.write_settings()
        with X11Session() as session:
            process, double_click = window(folders, session, folders.env(session.env))
            try:
                double_click(0)
                check_record(folders, "Sonic The Hedgehog.sms", folders.record())
            finally:
                stop(process)
        check(os.path.isdir(os.path.join(others[0], "PLAYER")),
              "the player's [autoexec] did not run")
    finally:
        folders.remove()


def case_window_exit_on_launch(program, standin):
    """With "Exit on Launch" the launcher ends after starting DOSBox, which runs on and ends
    with the emulator."""
    needs_dosbox()
    folders = Folders(program, standin, ["Sonic The Hedgehog 2.sms"])
    try:
        folders.write_settings(ExitOnLaunch=1)
        with X11Session() as session:
            process, double_click = window(folders, session, folders.env(session.env))
            try:
                double_click(0)
                check(process.wait(timeout=15) == 0, "exit status")
                check_record(folders, "Sonic The Hedgehog 2.sms", folders.record())
            finally:
                stop(process)
    finally:
        folders.remove()


def case_window_missing(program, standin):
    """Without DOSBox a double click shows the message and starts nothing; the launcher stays."""
    folders = Folders(program, standin, ["alex.sms"])
    try:
        folders.write_settings(ExitOnLaunch=1)
        empty = os.path.join(folders.dir, "empty")
        os.mkdir(empty)
        with X11Session() as session:
            env = dict(folders.env(session.env), PATH=empty)
            process, double_click = window(folders, session, env)
            try:
                double_click(0)
                box = session.wait_window(BOX)
                session.key(box, "Return")
                session.wait_gone(BOX)
                time.sleep(0.5)
                check(process.poll() is None, "the launcher ended though nothing was started")
                check(not os.path.exists(folders.log), "the stand-in ran")
            finally:
                stop(process)
    finally:
        folders.remove()


if __name__ == "__main__":
    sys.exit(run(globals()))
