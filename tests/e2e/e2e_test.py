#!/usr/bin/env python3
"""The real launcher under Xvfb and openbox, driven like a player would: where its window goes,
the splash, what the emulator receives, and when the settings file is written.

Usage: e2e_test.py CASE VODAVAV VEMOX_STANDIN
Exits 0 when the case passes, 1 when it fails, 77 when the machine has no X tools."""

import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import click_at, ended  # noqa: E402
from testcase import check, run  # noqa: E402
from windowlayout import WindowLayout  # noqa: E402
from x11session import X11Session, wait_until  # noqa: E402

LAYOUT = WindowLayout()
TITLE = LAYOUT.main["caption"]
SPLASH = LAYOUT.splash["caption"]
BOX = "ZARID ERUVO"

# Places inside the main window's client area.
EXIT_PICTURE = LAYOUT.centre("btnExit")
file_entry = LAYOUT.file_entry

ROMS = ["Sonic Blast.SMS", "Wonder Boy.sms", "columns.gg", "README.txt"]
KEY_COUNT = LAYOUT.setting_count


class Copy(harness.ProgramCopy):
    """The program copied into a directory of its own, so its settings file lands there."""

    def __init__(self, program, standin):
        super().__init__(program, tempfile.mkdtemp(prefix="vodavav-e2e-"), "vodavav", "roms",
                         ROMS)
        self.standin = standin
        self.log = os.path.join(self.dir, "standin.log")

    def write_settings(self, **values):
        lines = ["[DezovESettings]"] + [f"{k}={v}" for k, v in values.items()]
        with open(self.settings, "w") as f:
            f.write("\n".join(lines) + "\n")


def start(session, copy, **kwargs):
    return harness.start(session, copy, TITLE, **kwargs)


def check_saved(copy):
    text = harness.saved_settings(copy)
    keys = [line for line in text.splitlines() if "=" in line and line[:1] not in "[;"]
    check(len(keys) == KEY_COUNT, f"{len(keys)} keys written:\n{text}")
    return text


def standin_record(copy):
    """The stand-in's log once it is complete: its directory and its arguments."""
    def complete():
        try:
            with open(copy.log, "rb") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        return text if text.endswith(b"end\n") else None

    text = wait_until(complete, 45, "the stand-in emulator's log").decode()
    lines = text.splitlines()
    cwd = [line[4:] for line in lines if line.startswith("cwd=")]
    args = [line[4:] for line in lines if line.startswith("arg=")]
    return cwd, args


def window_icon(session, window):
    out = session.tool("xprop", "-id", str(window), "_NET_WM_ICON", check=False)
    return out if "Icon (" in out else None


def case_placement(program, standin):
    for screen, place in (((1024, 768), (187, 144)), ((640, 480), (-5, 0))):
        copy = Copy(program, standin)
        try:
            copy.write_settings(SplashScreen=0)
            with X11Session(*screen) as session:
                process, window, origin = start(session, copy)
                check(session.geometry(window) == (*place, *LAYOUT.main["client"]),
                      f"on {screen}: {session.geometry(window)}")
                state = session.net_wm_state(window)
                check("_NET_WM_STATE_SKIP_TASKBAR" in state and "_NET_WM_STATE_SKIP_PAGER" in state,
                      "taskbar state: " + state)
                # The icon comes once the window is drawn, at every size it is made in.
                icon = wait_until(lambda: window_icon(session, window), 45, "the window's icon")
                check(all(f"Icon ({n} x {n})" in icon for n in LAYOUT.icon_sides),
                      "icon sizes")
                click_at(session, origin, EXIT_PICTURE)
                check(ended(process) == 0, "exit status")
        finally:
            copy.remove()


def case_splash(program, standin):
    copy = Copy(program, standin)
    try:
        with X11Session() as session:
            # The first start, with no settings file: the splash, centred on the screen.
            process, _, origin = start(session, copy)
            splash = session.wait_window(SPLASH)
            width, height = LAYOUT.splash["client"]
            centred = ((1024 - width) // 2, (768 - height) // 2, width, height)
            check(session.geometry(splash) == centred, f"splash at {session.geometry(splash)}")
            state = session.net_wm_state(splash)
            check("_NET_WM_STATE_SKIP_TASKBAR" in state, "splash taskbar state: " + state)
            session.key(splash, "a")
            check(session.windows(SPLASH), "a letter closed the splash")
            session.key(splash, "Escape")
            session.wait_gone(SPLASH)
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
            check("SplashScreen=1" in check_saved(copy), "the splash flag was not kept")

            # With the flag at 0 no splash comes: EXIT, which a modal splash would block, works.
            copy.write_settings(SplashScreen=0)
            process, _, origin = start(session, copy)
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
            check(not session.windows(SPLASH), "a splash showed")
    finally:
        copy.remove()


def launch(program, standin, exit_on_launch):
    copy = Copy(program, standin)
    try:
        copy.write_settings(SplashScreen=0, VemoxPath=standin, RomDirectory=copy.roms,
                            RomFilter=1, ExitOnLaunch=int(exit_on_launch))
        with open(copy.settings, "a") as f:
            f.write("[ControlSettings]\nControllerType=2\nJoySensitivity=4\n")
        with X11Session() as session:
            process, _, origin = start(
                session, copy,
                extra_env={"VEMOX_STANDIN_LOG": copy.log, "VEMOX_STANDIN_EXIT": "1"})
            click_at(session, origin, file_entry(0), count=2)
            cwd, args = standin_record(copy)
            check(cwd == [copy.roms], f"working directory {cwd}")
            expected = [os.path.join(copy.roms, "Sonic Blast.SMS"), "-joy", "-joysens", "5",
                        "-noenter"]
            check(args == expected, f"arguments {args}")
            if exit_on_launch:
                check(ended(process) == 0, "exit status")
                saved = check_saved(copy)
                check("ExitOnLaunch=1" in saved and "Lastrom=0" in saved, saved)
            else:
                check(process.poll() is None, "the launcher ended without Exit on Launch")
                check(copy.settings_text().count(b"=") < KEY_COUNT, "written before the end")
                click_at(session, origin, EXIT_PICTURE)
                check(ended(process) == 0, "exit status")
    finally:
        copy.remove()


def case_launch(program, standin):
    launch(program, standin, exit_on_launch=False)


def case_exit_on_launch(program, standin):
    launch(program, standin, exit_on_launch=True)


def ending(program, standin, how):
    copy = Copy(program, standin)
    try:
        copy.write_settings(SplashScreen=0, RomDirectory=copy.roms)
        before = copy.settings_text()
        with X11Session() as session:
            process, window, origin = start(session, copy)
            if how == "exit":
                click_at(session, origin, EXIT_PICTURE)
            elif how == "close":
                session.close_window(window)
            else:
                process.send_signal(how)
            status = ended(process)
        if how == signal.SIGKILL:
            check(copy.settings_text() == before, "a killed launcher changed the settings file")
        else:
            check(status == 0, "exit status")
            check(f"RomDirectory={copy.roms}" in check_saved(copy), "directory not saved")
    finally:
        copy.remove()


def case_exit(program, standin):
    ending(program, standin, "exit")


def case_window_close(program, standin):
    ending(program, standin, "close")


def case_killed(program, standin):
    ending(program, standin, signal.SIGKILL)


def case_terminated(program, standin):
    ending(program, standin, signal.SIGTERM)


def case_hung_up(program, standin):
    ending(program, standin, signal.SIGHUP)


def case_interrupted(program, standin):
    ending(program, standin, signal.SIGINT)


def case_terminated_in_a_box(program, standin):
    """A shutdown while a modal window is shown (the splash here) still saves."""
    copy = Copy(program, standin)
    try:
        copy.write_settings(SplashScreen=1, RomDirectory=copy.roms)
        with X11Session() as session:
            process, _, _ = start(session, copy)
            session.wait_window(SPLASH)
            process.send_signal(signal.SIGTERM)
            check(ended(process) == 0, "exit status")
        saved = check_saved(copy)
        check(f"RomDirectory={copy.roms}" in saved and "SplashScreen=1" in saved, saved)
    finally:
        copy.remove()


def case_read_only(program, standin):
    copy = Copy(program, standin)
    try:
        copy.write_settings(SplashScreen=0, RomDirectory=copy.roms)
        # Without any write bit the file is read-only for its owner, root included.
        os.chmod(copy.settings, 0o444)
        before = copy.settings_text()
        with X11Session() as session:
            process, _, origin = start(session, copy)
            click_at(session, origin, EXIT_PICTURE)
            box = session.wait_window(BOX)
            check(not session.windows(TITLE), "the main window is still shown with the error")
            session.key(box, "Return")
            check(ended(process) == 0, "exit status")
        check(copy.settings_text() == before, "the read-only file changed")
    finally:
        copy.remove()


if __name__ == "__main__":
    sys.exit(run(globals()))
