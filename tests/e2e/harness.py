"""What the end-to-end tests of the Linux and the Windows program share, whatever their session
(X11, Wayland, Wine): a copy of the program in a folder of its own, starting it and waiting for
its main window, clicking in that window, waiting for its end, reading the settings it saved,
and the records the stand-in emulators write. Standard library only."""

import os
import shutil
import subprocess

from testcase import check


def settings_file(program):
    """The launcher's settings file for a program path: everything before the first "." of the
    whole path, then ".ini"; without any "." the bare ".ini" beside the program."""
    program = os.path.realpath(program)
    dot = program.find(".")
    if dot < 0:
        return os.path.join(os.path.dirname(program), ".ini")
    return program[:dot] + ".ini"


class ProgramCopy:
    """The program copied as name into directory (made by the caller, removed by remove), so
    that its settings file lands there; with roms_folder, a folder of that name beside it
    holding empty files of the names in roms."""

    def __init__(self, program, directory, name, roms_folder=None, roms=()):
        self.dir = directory
        self.program = os.path.join(directory, name)
        shutil.copy2(program, self.program)
        self.roms = None
        if roms_folder is not None:
            self.roms = os.path.join(directory, roms_folder)
            os.mkdir(self.roms)
            for rom in roms:
                open(os.path.join(self.roms, rom), "wb").close()
        self.settings = settings_file(self.program)

    def settings_text(self):
        """The settings file's bytes; None when there is none."""
        try:
            with open(self.settings, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def start(session, copy, title, timeout=45, ready=None, cwd=None, extra_env=None):
    """Starts the copy in the session (in cwd, by default its own folder) and waits for its
    main window, titled title; with ready, also until ready(window) returns. Returns the
    process, the X window and the window's top left corner on the screen. A program whose
    window does not come, or not ready, is killed."""
    process = session.start(copy.program, cwd=cwd or copy.dir, extra_env=extra_env)
    try:
        window = session.wait_window(title, timeout=timeout)
        if ready is not None:
            ready(window)
    except AssertionError:
        process.kill()
        process.wait()
        raise
    left, top, _, _ = session.geometry(window)
    return process, window, (left, top)


def click_at(session, origin, place, count=1, scale=1):
    """Clicks count times at a place of the window's table (scaled to the window's density)
    inside the window whose client area starts at origin on the screen."""
    session.click(origin[0] + place[0] * scale, origin[1] + place[1] * scale, count)


def ended(process, timeout=45):
    """The program's exit status once it ends by itself; fails, killing it, when it does not
    within the timeout."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise AssertionError("the launcher did not end")


def saved_settings(copy):
    """The text of the settings file the program saved; fails when there is none."""
    text = copy.settings_text()
    check(text is not None, "no settings file was written")
    return text.decode()


def read_records(path):
    """The records of a stand-in's log (tests/platform/start_probe.cpp and
    tests/windows/probe.cpp write them), in order: key and value pairs of bytes. Each record is
    "<key> <length>:<bytes>" and a line end, so a value may hold any byte."""
    with open(path, "rb") as f:
        text = f.read()
    records, pos = [], 0
    while pos < len(text):
        blank = text.index(b" ", pos)
        colon = text.index(b":", blank)
        length = int(text[blank + 1:colon])
        records.append((text[pos:blank], text[colon + 1:colon + 1 + length]))
        pos = colon + 2 + length
    return records
