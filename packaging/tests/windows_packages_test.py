#!/usr/bin/env python3
"""The Windows downloads tried under Wine as a player would, each case on a Wine server and an X
server of its own (tests/windows/e2e/winesession.py):
  zip:       unpacked into a fresh folder, vodavav.exe starts and, at the end of the session,
             saves vodavav.ini beside itself; the text files have CRLF line ends;
  installer: setup.exe /S installs for the user alone: the programs, the Start-menu shortcut and
             the uninstall entry with the version and the icon; the program started from the
             shortcut saves beside itself; uninstall.exe /S removes all but the settings.

Usage: windows_packages_test.py CASE PACKAGE SOURCE
Exits 0 when the case passes, 1 when it fails, 77 when the machine lacks what it needs."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "windows", "e2e"))
from testcase import check, run  # noqa: E402
from winesession import WineSession, windows_path  # noqa: E402
from x11session import wait_until  # noqa: E402

MAIN_TITLE = "vodavav"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\vodavav"
PROGRAMS = ("vodavav.exe", "vodavav-launch.exe")


def version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(vodavav VERSION ([0-9.]+)", f.read(), re.M).group(1)


def has_crlf_lines(data):
    return data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b"")


def own_users_folder(session):
    """Drive C: of the session's prefix as a folder of its own whose users' folders are copies:
    what an installer writes there stays in this case."""
    drive_c = os.path.join(session.prefix, "drive_c")
    base = os.path.realpath(drive_c)
    os.unlink(drive_c)
    os.makedirs(drive_c)
    for name in os.listdir(base):
        if name == "users":
            shutil.copytree(os.path.join(base, name), os.path.join(drive_c, name), symlinks=True)
        else:
            os.symlink(os.path.join(base, name), os.path.join(drive_c, name))


def unix_path(session, windows):
    return session.tool("winepath", "-u", windows).strip()


def folder_of(session, variable):
    """A folder the system names, as a Unix path."""
    return unix_path(session, session.wine("cmd", "/c", "echo", f"%{variable}%").strip())


def shown_then_ended(session, process):
    """Waits for the main window, then ends the session as Windows does at a sign-out: the
    launcher saves and ends."""
    session.wait_window(MAIN_TITLE, timeout=30)
    session.wine("wineboot", "--end-session")
    if process is not None:
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            raise AssertionError("the launcher did not end")


def saved_beside(folder):
    settings = os.path.join(folder, "vodavav.ini")
    check(os.path.isfile(settings), "no settings file was saved beside the program in " + folder)
    with open(settings, "rb") as f:
        data = f.read()
    check(has_crlf_lines(data) and b"[DezovESettings]\r\n" in data, "saved: " + repr(data[:80]))


def case_zip(package, source):
    v = version(source)
    check(os.path.basename(package) == f"vodavav-{v}-windows-x64.zip", "named " + package)
    work = tempfile.mkdtemp(prefix="vodavav-zip-")
    try:
        folder = os.path.join(work, "Games", "vodavav")
        with zipfile.ZipFile(package) as z:
            names = sorted(z.namelist())
            check(names == sorted([*PROGRAMS, "LICENSE.txt", "README.txt"]), f"holds {names}")
            for text in ("LICENSE.txt", "README.txt"):
                check(has_crlf_lines(z.read(text)), text + " has lines not ended by CR LF")
            check(b"The vodavav developers" in z.read("LICENSE.txt"), "not the licence")
            check(f"vodavav {v} for Windows".encode() in z.read("README.txt"), "README version")
            z.extractall(folder)
        with WineSession() as session:
            printed = session.wine(os.path.join(folder, "vodavav-launch.exe"), "--version")
            check(printed == f"vodavav-launch {v}\r\n", "--version printed " + printed)
            printed = session.wine(os.path.join(folder, "vodavav-launch.exe"), "--settings-path")
            check(printed == windows_path(os.path.join(folder, "vodavav.ini")) + "\r\n",
                  "--settings-path printed " + printed)
            process = session.start(os.path.join(folder, "vodavav.exe"), cwd=folder)
            shown_then_ended(session, process)
        saved_beside(folder)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def registry_value(session, name):
    out = session.wine("reg", "query", UNINSTALL_KEY, "/v", name)
    found = re.search(re.escape(name) + r"\s+REG_\w+\s+(.*?)\r?$", out, re.M)
    check(found is not None, f"the uninstall entry has no {name}: {out}")
    return found.group(1)


def case_installer(package, source):
    v = version(source)
    check(os.path.basename(package) == f"vodavav-{v}-setup.exe", "named " + package)
    with WineSession() as session:
        own_users_folder(session)
        session.wine(package, "/S")

        folder = os.path.join(folder_of(session, "LOCALAPPDATA"), "Programs", "vodavav")
        installed = sorted(os.listdir(folder))
        check(installed == sorted([*PROGRAMS, "LICENSE.txt", "README.txt", "uninstall.exe"]),
              f"installed {installed}")
        start_menu = os.path.join(folder_of(session, "APPDATA"), "Microsoft", "Windows",
                                  "Start Menu", "Programs")
        shortcut = os.path.join(start_menu, "vodavav.lnk")
        check(os.path.isfile(shortcut), "no shortcut in " + start_menu)
        check(registry_value(session, "DisplayName") == "vodavav", "DisplayName")
        check(registry_value(session, "DisplayVersion") == v, "DisplayVersion")
        windows_folder = session.wine("winepath", "-w", folder).strip()
        check(registry_value(session, "DisplayIcon") == windows_folder + r"\vodavav.exe,0",
              "DisplayIcon")
        check(registry_value(session, "UninstallString") == f'"{windows_folder}\\uninstall.exe"',
              "UninstallString")

        # As from the Start menu: the shortcut starts the installed program.
        session.wine("start", "/unix", shortcut)
        shown_then_ended(session, None)
        wait_until(lambda: os.path.exists(os.path.join(folder, "vodavav.ini")), 20,
                   "the settings file")
        saved_beside(folder)

        # The uninstaller runs from a copy of itself and returns at once: its end is waited for.
        session.wine(os.path.join(folder, "uninstall.exe"), "/S")
        wait_until(lambda: sorted(os.listdir(folder)) == ["vodavav.ini"], 30,
                   "the uninstaller to remove everything but the settings")
        check(not os.path.exists(shortcut), "the shortcut is still there")
        done = subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], env=session.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        check(done.returncode != 0, "the uninstall entry is still there")


if __name__ == "__main__":
    sys.exit(run(globals()))
