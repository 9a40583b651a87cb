#!/usr/bin/env python3
"""The real launcher on a Wayland desktop (weston), with Qt's Wayland plugin installed.

  xwayland:      the session also offers an X server: the launcher takes it, and its windows are
                 placed and kept off the taskbar exactly as on an X11 desktop;
  wayland_alone: no X server, or none that answers: the launcher runs as a Wayland client,
                 shows its window through the compositor, and keeps its settings when EXIT is
                 clicked there and when it is asked to end as at a logout.

Usage: wayland_test.py CASE VODAVAV VEMOX_STANDIN
Exits 0 when the case passes, 1 when it fails, 77 when weston or the X tools cannot run here."""

import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import EXIT_PICTURE, LAYOUT, SPLASH, TITLE, Copy, check_saved  # noqa: E402
from harness import click_at, ended  # noqa: E402
from testcase import check, run  # noqa: E402
from waylandsession import WestonSession  # noqa: E402
from x11session import X11Session, wait_until  # noqa: E402

# The main window's background, which nothing else on weston's desktop is drawn in.
BACKGROUND = "#004F75"


def start(copy, env):
    """The launcher, with what it writes to its standard error kept in a file."""
    errors = tempfile.TemporaryFile()
    process = subprocess.Popen([copy.program], cwd=copy.dir, env=env, stdout=subprocess.DEVNULL,
                               stderr=errors)
    return process, errors


def error_output(errors):
    errors.seek(0)
    return errors.read().decode(errors="replace")


def case_xwayland(program, standin):
    copy = Copy(program, standin)
    try:
        with X11Session(1024, 768) as x11, WestonSession() as weston:
            env = {k: v for k, v in x11.env.items() if k != "QT_QPA_PLATFORM"}
            env.update(weston.env)
            # The first start: no settings file, so the splash shows.
            process, errors = start(copy, env)
            try:
                splash = x11.wait_window(SPLASH)
                window = x11.wait_window(TITLE)
            except AssertionError:
                process.kill()
                process.wait()
                raise AssertionError("no window on the X server; the launcher said: " +
                                     error_output(errors))
            width, height = LAYOUT.splash["client"]
            check(x11.geometry(splash) == ((1024 - width) // 2, (768 - height) // 2, width, height),
                  f"splash at {x11.geometry(splash)}")
            # The place an X11 desktop gives: centred as if the window measured 650 x 480.
            check(x11.geometry(window) ==
                  ((1024 - 650) // 2, (768 - 480) // 2, *LAYOUT.main["client"]),
                  f"main window at {x11.geometry(window)}")
            for shown in (window, splash):
                state = x11.net_wm_state(shown)
                check("_NET_WM_STATE_SKIP_TASKBAR" in state and "_NET_WM_STATE_SKIP_PAGER" in state,
                      "taskbar state: " + state)
            x11.key(splash, "Escape")
            x11.wait_gone(SPLASH)
            left, top, _, _ = x11.geometry(window)
            click_at(x11, (left, top), EXIT_PICTURE)
            status = ended(process)
            check(status == 0 and error_output(errors) == "",
                  f"exit status {status}; the launcher said: {error_output(errors)}")
        check_saved(copy)
    finally:
        copy.remove()


def screen_colours(x11):
    """How many colours the compositor's screen shows: a few thousand once its desktop is drawn."""
    out = x11.tool("sh", "-c", "import -window root png:- | convert png:- -format '%k' info:",
                   check=False)
    return int(out) if out.strip().isdigit() else 0


def background_box(x11):
    """Where the main window's background shows on the compositor's screen: (x, y, w, h)."""
    shot = x11.tool("sh", "-c", "import -window root png:- | convert png:- -fill black "
                    f"+opaque '{BACKGROUND}' -format '%@' info:", check=False)
    found = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", shot.strip())
    if found is None:
        return None
    w, h, x, y = map(int, found.groups())
    return x, y, w, h


def shown_window(x11):
    """The main window's place and size on the compositor's screen, once it shows whole."""
    box = background_box(x11)
    return box if box is not None and list(box[2:]) == list(LAYOUT.main["client"]) else None


def dead_display():
    """A DISPLAY that names no X server."""
    number = 990
    while os.path.exists(f"/tmp/.X11-unix/X{number}"):
        number += 1
    return f":{number}"


def case_wayland_alone(program, standin):
    copy = Copy(program, standin)
    try:
        # The X server only shows weston's screen and takes the clicks for it; the launcher is
        # told of no X server.
        with X11Session(1024 + 64, 768, window_manager=False) as x11, \
                WestonSession(1024, 768, x_display=x11.env["DISPLAY"]) as weston:
            env = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET")}
            env.update(weston.env)
            # Weston places windows beside its panel, and takes clicks once its desktop is up:
            # the launcher starts when the desktop has faded in and stays as it is.
            counts = [0]
            wait_until(lambda: counts.append(screen_colours(x11)) or counts[-1] == counts[-2] > 16,
                       15, "weston's desktop")
            # EXIT clicked through the compositor; then the end a logout asks for, with a
            # DISPLAY that no server answers (Xwayland gone), which Qt tries first and reports.
            for how, display in (("EXIT", None), (signal.SIGTERM, dead_display())):
                copy.write_settings(SplashScreen=0, RomDirectory=copy.roms)
                wait_until(lambda: not shown_window(x11), 45, "the last window to go")
                process, errors = start(copy, env if display is None else
                                        dict(env, DISPLAY=display))
                try:
                    box = wait_until(lambda: shown_window(x11), 45,
                                     "the main window on the compositor's screen")
                except AssertionError:
                    process.kill()
                    process.wait()
                    raise AssertionError("no window on the compositor's screen; the launcher "
                                         "said: " + error_output(errors))
                check(process.poll() is None, "the launcher ended")
                check(not x11.windows(TITLE), "the launcher made an X window")
                if how == "EXIT":
                    # Weston follows the X pointer from where it last came in: it comes in from
                    # the strip on the right that weston's screen leaves free.
                    x11.tool("xdotool", "mousemove", str(1024 + 32), "100")
                    click_at(x11, box[:2], EXIT_PICTURE)
                else:
                    process.send_signal(how)
                status = ended(process)
                said = error_output(errors)
                expected = [] if display is None else [
                    f"qt.qpa.xcb: could not connect to display {display}",
                    'qt.qpa.plugin: Could not load the Qt platform plugin "xcb" in "" even though '
                    "it was found."]
                check(status == 0 and said.splitlines() == expected,
                      f"{how}: exit status {status}; the launcher said: {said}")
                check(f"RomDirectory={copy.roms}" in check_saved(copy),
                      f"{how}: directory not saved")
    finally:
        copy.remove()


if __name__ == "__main__":
    sys.exit(run(globals()))
