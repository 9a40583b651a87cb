#!/usr/bin/env python3
"""vodavav.exe under Wine, on Xvfb and openbox, driven like a player would: where its window
goes, the taskbar, the splash, what the emulator receives, the messages, and when the settings
file is written. The X server shows what the player sees; tests/windows/inspect.cpp tells what
the system knows of the windows (classes, owners, texts, focus).

Usage: e2e_test.py CASE VODAVAV.EXE PROBE.EXE
with VODAVAV_WINEPREFIX (the run's prefix), VODAVAV_WINDOWS_INSPECT (inspect's program) and
VODAVAV_WINDOW_LAYOUT (the window's table) in the environment.
Exits 0 when the case passes, 1 when it fails, 77 when the machine has no X tools or Wine."""

import os
import secrets
import shutil
import signal
import stat
import string
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "reliability"))
import awkwardnames  # noqa: E402
import harness  # noqa: E402
from harness import click_at  # noqa: E402
from testcase import check, run  # noqa: E402
from windowlayout import WindowLayout  # noqa: E402
from winesession import WineSession, wait_until, windows_path  # noqa: E402

LAYOUT = WindowLayout()
TITLE = LAYOUT.main["caption"]
SPLASH = LAYOUT.splash["caption"]
BOX = "ZARID ERUVO"
MAIN_CLASS = "TVemoxMain"
SPLASH_CLASS = "TfrmSplash"
APPLICATION_CLASS = "TApplication"
# The system's dialog class, which message boxes are made of; the id of a box's text.
BOX_CLASS = "#32770"
BOX_TEXT_ID = 0xFFFF

WS_POPUP = 0x80000000
WS_CAPTION = 0x00C00000

# The system's open dialog and the ids of its fields (the system's own, in dlgs.h): the file
# name (an edit inside cmb13), the type of file (cmb1) and the folder shown (cmb2).
PATH_DIALOG = "Set Vemox Path"
FILE_NAME_ID, FILE_TYPE_ID, FOLDER_ID = 0x47C, 0x470, 0x471

EXIT_PICTURE = LAYOUT.centre("btnExit")
SET_PATH = LAYOUT.centre("btnVEMOXEXE")
LAUNCH_PICTURE = LAYOUT.centre("btnLAUNCH")
LOGO = LAYOUT.centre("imgAbout")
file_entry = LAYOUT.file_entry

# Every save writes these sections and keys, in this order.
SAVED = [
    ("VideoSettings", ["Resolution", "VesaDetect", "VideoCache", "FrameSkip", "SpriteCollision",
                       "LCDPersistence", "PALRaster", "BorderRaster", "VSyncMode", "VideoMode"]),
    ("EmuSettings", ["EmuMode"]),
    ("ControlSettings", ["ControllerType", "SnesPort", "JoySensitivity"]),
    ("CommSettings", ["CommEnable", "ClientServer", "CommPort"]),
    ("MiscSettings", ["MMX", "PentiumDetect", "SkipStartUp", "EnableSound", "EnablePCSpeaker",
                      "Japanese", "CPUGraph", "PSGGraph", "3DMode", "2DMode"]),
    ("DezovESettings", ["ExitOnLaunch", "RomFilter", "RomDirectory", "VemoxPath", "Lastrom",
                        "SplashScreen"]),
]

ROM_FOLDER = "long dir name"
ROMS = ["Sonic The Hedgehog.sms", "Wonder Boy.sms", "columns.gg", "README.txt"]
# Wine's short form of ROM_FOLDER\ROMS[0]; the names' hash makes it the same everywhere.
SHORT_ROM = r"LONG~K3F\SONI~AQK.SMS"


def make_directory():
    """A new directory under the temporary one whose name is its own short form (eight
    characters, no "."), so the program's settings file lands beside it and a short path of
    anything inside starts with the directory as it is."""
    alphabet = string.ascii_lowercase + string.digits
    while True:
        path = os.path.join(tempfile.gettempdir(),
                            "vw" + "".join(secrets.choice(alphabet) for _ in range(6)))
        try:
            os.mkdir(path)
            return path
        except FileExistsError:
            continue


class Copy(harness.ProgramCopy):
    """The program copied into a directory of its own, so its settings file lands there; a
    folder of ROMs with blanks in its name, and the stand-in emulator under "Program Files"."""

    def __init__(self, program, probe):
        super().__init__(program, make_directory(), "vodavav.exe", ROM_FOLDER, ROMS)
        self.emulator = os.path.join(self.dir, "Program Files", "Emu", "emu.exe")
        os.makedirs(os.path.dirname(self.emulator))
        shutil.copy2(probe, self.emulator)
        self.log = os.path.join(self.dir, "probe.log")

    def write_settings(self, **sections):
        """Writes the settings file: each argument a section, a dict of its keys."""
        lines = []
        for section, values in sections.items():
            lines.append(f"[{section}]")
            lines += [f"{k}={v}" for k, v in values.items()]
        with open(self.settings, "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")


def start(session, copy, extra_env=None, cwd=None, keys=True):
    """Starts the copy and waits for its main window: the process, the X window and the
    window's top left corner on the screen. With keys, it also waits until the window takes
    keys (keys typed before Wine has taken the activation in are lost): active for the window
    manager, the system's foreground window, the focus in the file list."""
    def taking_keys(window):
        wait_until(lambda: takes_keys(session, window), 45, "the window to take keys")

    return harness.start(session, copy, TITLE, timeout=30, ready=taking_keys if keys else None,
                         cwd=cwd, extra_env=extra_env)


def takes_keys(session, window):
    if session.tool("xdotool", "getactivewindow", check=False).split() != [str(window)]:
        return False
    desktop = session.inspect()
    main = [w for w in session.top_level(MAIN_CLASS, desktop) if w["visible"]]
    return (len(main) == 1 and desktop["foreground"] == main[0]["handle"]
            and main[0]["focus"] == file_list(main[0])["handle"])


def scale_of(main):
    """The window's density against the table's: 1 at 96 dpi, 2 at 192."""
    return main["client"][0] // LAYOUT.main["client"][0]


def file_list(main):
    return child_at(main, "ListBox", LAYOUT.bounds("fileListBox"), scale_of(main))


def ended(process):
    return harness.ended(process, timeout=20)


def check_saved(copy, fresh):
    """The settings file as saved, each line ended by CR LF: every key once, in its section. A
    fresh file holds the sections and keys in the order of a save (blank lines between the
    sections); a file that was there keeps its own order. Returns the values by key."""
    text = harness.saved_settings(copy)
    check(text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""),
          "lines not ended by CR LF: " + repr(text))
    sections = []
    for line in text.split("\r\n")[:-1]:
        if line.startswith("["):
            sections.append((line[1:-1], []))
        elif line:
            sections[-1][1].append(line.split("=", 1)[0])
    if fresh:
        check(sections == SAVED, f"saved in another order:\n{text}")
    else:
        check(sorted((name, sorted(keys)) for name, keys in sections)
              == sorted((name, sorted(keys)) for name, keys in SAVED),
              f"not every key saved once in its section:\n{text}")
    return dict(line.split("=", 1) for line in text.split("\r\n") if "=" in line)


def child_at(window, child_class, place, scale=1):
    """The child of a top-level window (from inspect) of the class at the table's place."""
    left, top, width, height = (v * scale for v in place)
    origin = window["rect"][:2]
    rect = [origin[0] + left, origin[1] + top, origin[0] + left + width,
            origin[1] + top + height]
    found = [c for c in window["children"] if c["class"] == child_class and c["rect"] == rect]
    check(len(found) == 1, f"no {child_class} at {rect}")
    return found[0]


def probe_record(copy):
    """What the stand-in recorded: key and value pairs, in order. The log is moved into place
    whole, so once it is there it is complete."""
    wait_until(lambda: os.path.exists(copy.log), 45, "the stand-in emulator's log")
    return [(key.decode(), value.decode()) for key, value in harness.read_records(copy.log)]


def values(record, key):
    return [value for k, value in record if k == key]


def message_box(session):
    """The message box shown: its text, its buttons' texts and its X window."""
    box = session.shown(BOX_CLASS)
    check(box["text"] == BOX, "box caption " + repr(box["text"]))
    texts = [c["text"] for c in box["children"] if c["id"] == BOX_TEXT_ID]
    buttons = [c["text"] for c in box["children"] if c["class"] == "Button" and c["visible"]]
    return texts[0] if texts else None, buttons, session.wait_window(BOX)


def red_pixels(session, window):
    """How many of the window's pixels are a strong red, as the stop icon's are."""
    _, _, samples = session.pixels(window)
    return sum(1 for i in range(0, len(samples) - 2, 3)
               if samples[i] > 180 and samples[i + 1] < 80 and samples[i + 2] < 80)


def check_box(session, text, stop_icon):
    """A message box with exactly this text and one OK button, with or without the stop icon,
    over a main window that takes no input meanwhile; closed with Enter."""
    shown, buttons, box = message_box(session)
    check(shown == text, f"the box says {shown!r}, not {text!r}")
    check(buttons == ["OK"], f"the box's buttons: {buttons}")
    check((red_pixels(session, box) > 50) == stop_icon,
          "the stop icon is " + ("missing" if stop_icon else "shown"))
    main = session.top_level(MAIN_CLASS)[0]
    check(not main["enabled"], "the main window takes input under the box")
    session.key(box, "Return")
    session.wait_gone(BOX)


def case_placement(program, probe):
    """Centred as if the window were 650 x 480; frameless; owned by the hidden application
    window, so no taskbar button; the focus in the file list. On 640 x 480 the program asks for
    -5, 0, which openbox, keeping a window a program placed inside the screen, makes 0, 0; the
    system then knows the window where it is, so clicks land where the player sees them."""
    width, height = LAYOUT.main["client"]
    for screen, manager, place in (((1024, 768), True, (187, 144)),
                                   ((640, 480), True, (0, 0)),
                                   ((640, 480), False, (-5, 0))):
        copy = Copy(program, probe)
        try:
            copy.write_settings(DezovESettings={"SplashScreen": 0})
            with WineSession(*screen, window_manager=manager) as session:
                process, window, origin = start(session, copy, keys=manager)
                what = f"on {screen}" + ("" if manager else " without a window manager")
                check(session.geometry(window) == (*place, width, height),
                      f"{what}: at {session.geometry(window)}")
                rect = [place[0], place[1], place[0] + width, place[1] + height]
                main = wait_until(
                    lambda: next((w for w in session.top_level(MAIN_CLASS)
                                  if w["visible"] and w["rect"] == rect), None),
                    45, f"the system to know the window at {rect}")
                check(main["text"] == TITLE and main["client"] == [width, height],
                      f"{what}: {main['text']!r}, client {main['client']}")
                check(main["style"] & WS_POPUP and not main["style"] & WS_CAPTION,
                      f"{what}: not frameless, style {main['style']:#x}")
                check(main["focus"] == file_list(main)["handle"], f"{what}: the focus is elsewhere")
                if screen == (1024, 768):
                    owner = [w for w in session.top_level(APPLICATION_CLASS)
                             if w["handle"] == main["owner"]]
                    check(len(owner) == 1 and owner[0]["text"] == BOX
                          and not owner[0]["visible"],
                          "the main window's owner: " + repr(owner))
                    check(not session.mapped(BOX), "the application window is mapped")
                    wait_until(lambda: "_NET_WM_STATE_SKIP_TASKBAR"
                               in session.net_wm_state(window), 45,
                               "the window to leave the taskbar")
                click_at(session, origin, EXIT_PICTURE)
                check(ended(process) == 0, "exit status")
        finally:
            copy.remove()


def case_splash(program, probe):
    """At the first start (no settings file) the splash comes, modal, centred; a letter leaves
    it, Escape, Enter, Space and a click close it; the logo shows it again at the same place.
    The file written at the end keeps the flag and is a whole new file."""
    copy = Copy(program, probe)
    try:
        with WineSession() as session:
            process, _, origin = start(session, copy, keys=False)
            splash = session.wait_window(SPLASH)
            width, height = LAYOUT.splash["client"]
            centred = ((1024 - width) // 2, (768 - height) // 2, width, height)
            check(session.geometry(splash) == centred, f"splash at {session.geometry(splash)}")
            shown = session.shown(SPLASH_CLASS)
            main = session.top_level(MAIN_CLASS)[0]
            check(shown["text"] == SPLASH and shown["owner"] == main["handle"],
                  f"the splash: {shown['text']!r}, owner {shown['owner']}")
            check(not main["enabled"], "the main window takes input under the splash")
            wait_until(lambda: "_NET_WM_STATE_SKIP_TASKBAR" in session.net_wm_state(splash), 45,
                       "the splash to leave the taskbar")
            session.key(splash, "a")
            # Nothing to wait for: the splash must still be there a while later.
            time.sleep(1)
            check(session.windows(SPLASH), "a letter closed the splash")
            session.key(splash, "Escape")
            session.wait_gone(SPLASH)
            for closer in ("Return", "space", "click"):
                wait_until(lambda: session.top_level(MAIN_CLASS)[0]["enabled"], 45,
                           "the main window to take input again")
                click_at(session, origin, LOGO)
                splash = session.wait_window(SPLASH)
                check(session.geometry(splash) == centred,
                      f"splash from the logo at {session.geometry(splash)}")
                if closer == "click":
                    session.click(centred[0] + width // 2, centred[1] + height // 2)
                else:
                    session.key(splash, closer)
                session.wait_gone(SPLASH)
            wait_until(lambda: session.top_level(MAIN_CLASS)[0]["enabled"], 45,
                       "the main window to take input again")
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
            check(check_saved(copy, fresh=True)["SplashScreen"] == "1",
                  "the splash flag was not kept")

            # With the flag at 0 no splash comes: EXIT, which a modal splash would block, works.
            copy.write_settings(DezovESettings={"SplashScreen": 0})
            process, _, origin = start(session, copy)
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
            check(not [w for w in session.top_level(SPLASH_CLASS) if w["visible"]],
                  "a splash showed")
    finally:
        copy.remove()


def launch(program, probe, how):
    """The first ROM of the folder under the SMS filter started by Enter (reached by type-ahead)
    or a double click: the stand-in under "Program Files" gets the ROM's short path and the
    options, and runs in the ROM's folder. After a double click Exit on Launch ends the launcher, which saves."""
    exit_on_launch = how == "double click"
    copy = Copy(program, probe)
    try:
        copy.write_settings(
            DezovESettings={"SplashScreen": 0, "VemoxPath": windows_path(copy.emulator),
                            "RomDirectory": windows_path(copy.roms), "RomFilter": 1,
                            "Lastrom": 0 if exit_on_launch else 1,
                            "ExitOnLaunch": int(exit_on_launch)},
            ControlSettings={"ControllerType": 2, "JoySensitivity": 4})
        before = copy.settings_text()
        with WineSession() as session:
            short_dir = session.wine("winepath", "-s", windows_path(copy.dir)).strip()
            process, window, origin = start(
                session, copy, extra_env={"VODAVAV_PROBE_LOG": windows_path(copy.log)})
            if how == "Enter":
                # From the stored Wonder Boy to Sonic by type-ahead.
                session.key(window, "s")
                session.key(window, "Return")
            else:
                click_at(session, origin, file_entry(0), count=2)
            record = probe_record(copy)
            emulator = windows_path(copy.emulator)
            rom = short_dir + "\\" + SHORT_ROM
            options = ["-joy", "-joysens", "5", "-noenter"]
            check(values(record, "program") == [emulator], f"started {values(record, 'program')}")
            check(values(record, "cmdline") == [" ".join([f'"{emulator}"', rom, *options])],
                  f"command line {values(record, 'cmdline')}")
            check(values(record, "arg") == [emulator, rom, *options],
                  f"arguments {values(record, 'arg')}")
            check(values(record, "cwd") == [windows_path(copy.roms)],
                  f"working directory {values(record, 'cwd')}")
            if exit_on_launch:
                check(ended(process) == 0, "exit status")
                saved = check_saved(copy, fresh=False)
                check(saved["ExitOnLaunch"] == "1" and saved["Lastrom"] == "0", str(saved))
            else:
                check(process.poll() is None, "the launcher ended without Exit on Launch")
                check(copy.settings_text() == before, "written before the end")
                click_at(session, origin, EXIT_PICTURE)
                check(ended(process) == 0, "exit status")
    finally:
        copy.remove()


def case_launch_enter(program, probe):
    launch(program, probe, "Enter")


def case_launch_double_click(program, probe):
    launch(program, probe, "double click")


def case_messages(program, probe):
    """LAUNCH with no ROM selected, then with no emulator set: each says so in a box, without
    the stop icon, and nothing starts; the launcher goes on."""
    copy = Copy(program, probe)
    try:
        env = {"VODAVAV_PROBE_LOG": windows_path(copy.log)}
        with WineSession() as session:
            for settings, text in (({"VemoxPath": windows_path(copy.emulator), "Lastrom": -1},
                                    "Please select a ROM to launch !!!"),
                                   ({"VemoxPath": "", "Lastrom": 0},
                                    "Please set the path for Vemox !!!")):
                copy.write_settings(DezovESettings={
                    "SplashScreen": 0, "RomDirectory": windows_path(copy.roms), **settings})
                process, _, origin = start(session, copy, extra_env=env)
                click_at(session, origin, LAUNCH_PICTURE)
                check_box(session, text, stop_icon=False)
                check(process.poll() is None, "the launcher ended")
                click_at(session, origin, EXIT_PICTURE)
                check(ended(process) == 0, "exit status")
                check(not os.path.exists(copy.log), "the emulator was started")
    finally:
        copy.remove()


def case_failed_start(program, probe):
    """An emulator that cannot be started: the error box with the stop icon names it and the
    system's reason, and the file list has the focus again once it is closed; Exit on Launch
    does not end the launcher then."""
    copy = Copy(program, probe)
    try:
        emulator = "C:\\nowhere\\emu.exe"
        copy.write_settings(DezovESettings={
            "SplashScreen": 0, "RomDirectory": windows_path(copy.roms), "VemoxPath": emulator,
            "Lastrom": 0, "ExitOnLaunch": 1})
        with WineSession() as session:
            process, window, origin = start(session, copy)
            session.key(window, "Return")
            shown, _, _ = message_box(session)
            prefix = f"Unable to start {emulator}: "
            check(shown is not None and shown.startswith(prefix) and len(shown) > len(prefix),
                  f"the box says {shown!r}")
            check_box(session, shown, stop_icon=True)
            wait_until(lambda: takes_keys(session, window), 45, "the focus back in the file list")
            check(process.poll() is None, "the launcher ended after a failed start")
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
            check(check_saved(copy, fresh=False)["ExitOnLaunch"] == "1", "the option was not kept")
    finally:
        copy.remove()


def path_dialog(session, origin):
    """Opens the open dialog with "Set Vemox Path": its X window, and the file name, the type
    of file and the folder it shows."""
    click_at(session, origin, SET_PATH)
    window = session.wait_window(PATH_DIALOG)
    dialog = session.shown(BOX_CLASS)
    fields = {(c["class"], c["id"]): c["text"] for c in dialog["children"]}
    check(dialog["text"] == PATH_DIALOG, "dialog title " + repr(dialog["text"]))
    return (window, fields.get(("Edit", FILE_NAME_ID)), fields.get(("ComboBox", FILE_TYPE_ID)),
            fields.get(("ComboBox", FOLDER_ID)))


def case_set_path(program, probe):
    """"Set Vemox Path" opens the system's open dialog on the ROM folder, for "*.exe", with no
    file name even though a path is stored; the file typed there is the emulator of the next
    launch; the dialog shows it the next time, and Cancel keeps it; the save keeps it."""
    copy = Copy(program, probe)
    try:
        copy.write_settings(DezovESettings={
            "SplashScreen": 0, "VemoxPath": "C:\\nowhere\\emu.exe", "Lastrom": 0,
            "RomDirectory": windows_path(copy.roms)})
        emulator = windows_path(copy.emulator)
        with WineSession() as session:
            process, _, origin = start(
                session, copy, extra_env={"VODAVAV_PROBE_LOG": windows_path(copy.log)})
            dialog, name, file_type, folder = path_dialog(session, origin)
            check((name, file_type, folder) == ("", "*.exe", ROM_FOLDER),
                  f"the dialog shows {name!r} of type {file_type!r} in {folder!r}")
            session.tool("xdotool", "windowactivate", "--sync", str(dialog))
            session.tool("xdotool", "type", "--delay", "20", emulator)
            session.key(dialog, "Return")
            session.wait_gone(PATH_DIALOG)
            click_at(session, origin, file_entry(0), count=2)
            check(values(probe_record(copy), "program") == [emulator], "another program started")

            dialog, name, _, folder = path_dialog(session, origin)
            check((name, folder) == ("emu.exe", "Emu"),
                  f"the second time the dialog shows {name!r} in {folder!r}")
            session.key(dialog, "Escape")
            session.wait_gone(PATH_DIALOG)
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
        saved = check_saved(copy, fresh=False)["VemoxPath"]
        check(saved == emulator, "saved the emulator as " + saved)
    finally:
        copy.remove()


def ending(program, probe, how):
    """EXIT and the window manager's close save every key, into a new file here (the first
    run, started in the ROM folder, with the splash closed first); a kill -9 leaves the file
    as it was."""
    copy = Copy(program, probe)
    try:
        if how == "kill":
            copy.write_settings(DezovESettings={"SplashScreen": 0,
                                                "RomDirectory": windows_path(copy.roms)})
        before = copy.settings_text()
        with WineSession() as session:
            process, window, origin = start(session, copy, cwd=copy.roms, keys=how == "kill")
            if how == "kill":
                process.send_signal(signal.SIGKILL)
            else:
                splash = session.wait_window(SPLASH)
                session.key(splash, "Escape")
                session.wait_gone(SPLASH)
                wait_until(lambda: session.top_level(MAIN_CLASS)[0]["enabled"], 45,
                           "the main window to take input again")
                if how == "exit":
                    click_at(session, origin, EXIT_PICTURE)
                else:
                    session.close_window(window)
            status = ended(process)
        if how == "kill":
            check(copy.settings_text() == before, "a killed launcher changed the settings file")
        else:
            check(status == 0, "exit status")
            saved = check_saved(copy, fresh=True)
            check(saved["RomDirectory"] == windows_path(copy.roms),
                  "directory saved as " + saved["RomDirectory"])
    finally:
        copy.remove()


def case_end_session(program, probe):
    """Windows ending the session (wineboot --end-session sends its messages to every window):
    the launcher saves as closing the window does, and ends."""
    copy = Copy(program, probe)
    try:
        copy.write_settings(DezovESettings={"SplashScreen": 0,
                                            "RomDirectory": windows_path(copy.roms)})
        with WineSession() as session:
            process, _, _ = start(session, copy)
            session.wine("wineboot", "--end-session")
            check(ended(process) == 0, "exit status")
        saved = check_saved(copy, fresh=False)
        check(saved["RomDirectory"] == windows_path(copy.roms),
              "directory saved as " + saved["RomDirectory"])
    finally:
        copy.remove()


def case_unreachable_directory(program, probe):
    """A stored ROM folder on a drive without its medium: at the first activation the error
    box says so and what the list shows instead (the folder the program was started in, with
    the stored ROM selected there); the stored folder is saved again, not lost."""
    copy = Copy(program, probe)
    try:
        stored = "Q:\\roms"
        copy.write_settings(DezovESettings={"SplashScreen": 0, "RomDirectory": stored,
                                            "Lastrom": 1})
        with WineSession() as session:
            process, _, origin = start(session, copy, cwd=copy.roms, keys=False)
            shown, _, _ = message_box(session)
            opening = f"Unable to enter the directory {stored}: "
            check(shown is not None and shown.startswith(opening)
                  and f"The list shows {windows_path(copy.roms)}" in shown,
                  f"the box says {shown!r}")
            check_box(session, shown, stop_icon=True)
            main = wait_until(lambda: next((w for w in session.top_level(MAIN_CLASS)
                                            if w["enabled"]), None), 45,
                              "the main window to take input")
            files = file_list(main)
            check((files["count"], files["selection"]) == (3, 1),
                  f"the list shows {files['count']} ROMs, entry {files['selection']} selected")
            click_at(session, origin, EXIT_PICTURE)
            check(ended(process) == 0, "exit status")
        saved = check_saved(copy, fresh=False)
        check(saved["RomDirectory"] == stored, "directory saved as " + saved["RomDirectory"])
    finally:
        copy.remove()


def case_exit(program, probe):
    ending(program, probe, "exit")


def case_window_close(program, probe):
    ending(program, probe, "close")


def case_killed(program, probe):
    ending(program, probe, "kill")


def case_read_only(program, probe):
    """A settings file with the read-only attribute: at EXIT the window goes, the error box
    with the stop icon names the file, and the file stays exactly as it was."""
    copy = Copy(program, probe)
    try:
        copy.write_settings(DezovESettings={"SplashScreen": 0,
                                            "RomDirectory": windows_path(copy.roms)})
        with WineSession() as session:
            session.wine("cmd", "/c", "attrib", "+r", windows_path(copy.settings))
            before = copy.settings_text()
            mode = os.stat(copy.settings).st_mode
            check(not mode & (stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH),
                  f"attrib +r left the file writable: {mode:o}")
            process, _, origin = start(session, copy)
            click_at(session, origin, EXIT_PICTURE)
            shown, _, _ = message_box(session)
            prefix = "Unable to write to " + windows_path(copy.settings)
            check(shown is not None and shown.startswith(prefix), f"the box says {shown!r}")
            check(not session.windows(TITLE), "the main window is still shown with the error")
            check_box(session, shown, stop_icon=True)
            check(ended(process) == 0, "exit status")
        check(copy.settings_text() == before, "the read-only file changed")
        check(os.stat(copy.settings).st_mode == mode, "the file's attributes changed")
    finally:
        copy.remove()


def case_dpi192(program, probe):
    """At 192 dpi the windows are twice the size, the main window placed as at 96 dpi on a
    screen half as large, the splash centred; screenshots of both for the record."""
    shots = os.environ.get("VODAVAV_SCREENSHOTS")
    copy = Copy(program, probe)
    try:
        copy.write_settings(DezovESettings={"SplashScreen": 0,
                                            "RomDirectory": windows_path(copy.roms)})
        with WineSession(1920, 1200, dpi=192) as session:
            process, window, origin = start(session, copy)
            width, height = (2 * v for v in LAYOUT.main["client"])
            check(session.geometry(window) == (310, 120, width, height),
                  f"at {session.geometry(window)}")
            main = session.shown(MAIN_CLASS)
            check(main["client"] == [width, height], f"client {main['client']}")
            check(main["focus"] == file_list(main)["handle"], "the file list is not in place")
            if shots:
                session.screenshot(window, os.path.join(shots, "main-192dpi.png"))
            click_at(session, origin, LOGO, scale=2)
            splash = session.wait_window(SPLASH)
            side_x, side_y = (2 * v for v in LAYOUT.splash["client"])
            check(session.geometry(splash) == ((1920 - side_x) // 2, (1200 - side_y) // 2,
                                               side_x, side_y),
                  f"splash at {session.geometry(splash)}")
            if shots:
                session.screenshot(splash, os.path.join(shots, "splash-192dpi.png"))
            session.key(splash, "Escape")
            session.wait_gone(SPLASH)
            wait_until(lambda: session.top_level(MAIN_CLASS)[0]["enabled"], 45,
                       "the main window to take input again")
            click_at(session, origin, EXIT_PICTURE, scale=2)
            check(ended(process) == 0, "exit status")
        check_saved(copy, fresh=False)
    finally:
        copy.remove()


# What Windows refuses in a file name: control characters, these, and a trailing dot or blank.
FORBIDDEN = set('<>:"/\\|?*')


def windows_allows(name):
    try:
        text = name.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return (not any(ord(c) < 32 or c in FORBIDDEN for c in text)
            and not text.endswith((".", " ")))


def windows_names():
    """The reliability table's awkward names that a Windows folder can hold: those Windows
    allows, and of names that differ only in letter case the first."""
    kept, seen = [], set()
    for name in awkwardnames.NAMES:
        if windows_allows(name) and name.decode().casefold() not in seen:
            seen.add(name.decode().casefold())
            kept.append(name.decode())
    return kept


def case_odd_names(program, probe):
    """Every awkward name double-clicked under "All Roms" and under its system's filter reaches
    the stand-in as the system's short form of the ROM's path, which names the ROM itself."""
    copy = Copy(program, probe)
    record_reliability("begin windows.names")
    try:
        emulator = os.path.join(copy.dir, "emu.exe")
        shutil.copy2(probe, emulator)
        by_system = {}
        for name in windows_names():
            by_system.setdefault(awkwardnames.system_of(name.encode()), []).append(name)
        for k, names in by_system.items():
            os.mkdir(os.path.join(copy.dir, f"system{k}"))
            for name in names:
                open(os.path.join(copy.dir, f"system{k}", name), "wb").close()
        env = {"VODAVAV_PROBE_LOG": windows_path(copy.log)}
        arrived, wrong = {}, []
        with WineSession() as session:
            for k, names in sorted(by_system.items()):
                folder = windows_path(os.path.join(copy.dir, f"system{k}"))
                ordered = [n.decode() for n in awkwardnames.list_order([n.encode() for n in names])]
                for filter_index in (0, k):
                    copy.write_settings(DezovESettings={
                        "SplashScreen": 0, "Lastrom": -1, "RomFilter": filter_index,
                        "VemoxPath": windows_path(emulator), "RomDirectory": folder})
                    process, _, origin = start(session, copy, extra_env=env)
                    try:
                        for row, name in enumerate(ordered):
                            click_at(session, origin, file_entry(row), count=2)
                            arrived[(filter_index, name)] = values(probe_record(copy), "arg")
                            os.remove(copy.log)
                    finally:
                        process.kill()
                        process.wait()
            # The system's short forms, and what the paths handed over name, asked in one go.
            paths = {name: f"{windows_path(os.path.join(copy.dir, f'system{k}'))}\\{name}"
                     for k, names in by_system.items() for name in names}
            short = dict(zip(paths, session.wine("winepath", "-s", *paths.values()).splitlines()))
            handed = [args[1] if len(args) == 3 else "" for args in arrived.values()]
            named = session.wine("winepath", "-u", *handed).splitlines()
        for ((filter_index, name), args), unix in zip(arrived.items(), named):
            rom = os.path.join(copy.dir, f"system{awkwardnames.system_of(name.encode())}", name)
            if (args != [windows_path(emulator), short[name], "-noenter"]
                    or not os.path.exists(unix) or not os.path.samefile(unix, rom)):
                wrong.append(f"under filter {filter_index}, {name!r} arrived as {args!r} "
                             f"(the short form is {short[name]!r}), naming {unix!r}")
        print(f"{len(arrived)} launches of {len(paths)} names")
        record_reliability(f"end windows.names {'failed' if wrong else 'passed'} "
                           f"hostile={len(arrived)} faults=0 crashes=0 lost=0 mangled={len(wrong)}")
        check(not wrong, "\n".join(wrong))
    finally:
        copy.remove()


def record_reliability(line):
    """Adds a line to the results file that tests/reliability/report reads, when the run
    names one (VODAVAV_RELIABILITY_RESULTS); a case that begins and never ends counts as a
    crash there."""
    results = os.environ.get("VODAVAV_RELIABILITY_RESULTS")
    if results:
        with open(results, "a") as f:
            f.write(line + "\n")


if __name__ == "__main__":
    sys.exit(run(globals()))
