#!/usr/bin/env python3
"""make install and make uninstall for the current user, into a home folder made for the test:
which files land where, the menu entry as the desktop reads it, the settings file the installed
launcher uses, and what uninstalling leaves.

Usage: install_test.py CASE INSTALL_SCRIPT BUILD
Exits 0 when the case passes, 1 when it fails, 77 when the machine has no X tools (menu case)."""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from testcase import check, run  # noqa: E402
from x11session import X11Session  # noqa: E402

PROGRAMS = ("vodavav", "vodavav-launch")


class Home:
    """A home folder of its own for one case, and the install script run inside it."""

    def __init__(self, script, build, name="home", **env):
        self.root = tempfile.mkdtemp(prefix="vodavav-install-")
        self.path = os.path.join(self.root, name)
        os.makedirs(self.path)
        self.script, self.build = script, build
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("XDG_DATA_HOME", "VODAVAV_DIR")}
        self.env["HOME"] = self.path
        self.env.update(env)

    def run(self, *args):
        return subprocess.run([self.script, *args], env=self.env, capture_output=True, text=True,
                              timeout=60)

    def install(self):
        done = self.run("install", self.build)
        check(done.returncode == 0, f"install failed: {done.stdout}{done.stderr}")
        return done

    def uninstall(self):
        done = self.run("uninstall")
        check(done.returncode == 0, f"uninstall failed: {done.stdout}{done.stderr}")
        return done

    def files(self):
        """Every file and link under the home folder, relative to it."""
        found = []
        for top, _, names in os.walk(self.path):
            found += [os.path.relpath(os.path.join(top, n), self.path) for n in names]
        return sorted(found)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def desktop_entry(path):
    """The keys of the entry's [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line:
                key, value = line.split("=", 1)
                keys[key] = value
    return keys


def exec_command(entry):
    """The command line a menu runs for the entry's Exec: the string escapes first, then the
    quoting rules (inside double quotes a backslash escapes '"', '`', '$' and itself), then
    "%%" as "%"."""
    value = entry["Exec"].replace("\\\\", "\\")
    words, word, quoted, i = [], None, False, 0
    while i < len(value):
        c = value[i]
        if quoted and c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
            word, i = word + value[i + 1], i + 2
            continue
        if c == '"':
            quoted, word = not quoted, word or ""
        elif c == " " and not quoted:
            if word is not None:
                words.append(word)
            word = None
        else:
            word = (word or "") + c
        i += 1
    check(not quoted, "unterminated quote in Exec=" + entry["Exec"])
    if word is not None:
        words.append(word)
    return [w.replace("%%", "%") for w in words]


def validate(path):
    if shutil.which("desktop-file-validate") is None:
        print("desktop-file-validate is missing: the entry is checked by this test alone")
        return
    done = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    check(done.returncode == 0 and not done.stdout.strip(),
          f"desktop-file-validate: {done.stdout}{done.stderr}")


def check_installed(home, folder, data):
    for name in PROGRAMS:
        installed = os.path.join(folder, name)
        check(os.access(installed, os.X_OK), f"{installed} is not an executable")
        check(filecmp.cmp(installed, os.path.join(home.build, name), shallow=False),
              f"{installed} differs from the build's")
    entry_file = os.path.join(data, "applications", "vodavav.desktop")
    validate(entry_file)
    entry = desktop_entry(entry_file)
    check(entry.get("Type") == "Application" and entry.get("Name") == "vodavav"
          and entry.get("Icon") == "vodavav" and entry.get("Terminal") == "false", str(entry))
    check(exec_command(entry) == [os.path.join(folder, "vodavav")], f"Exec={entry['Exec']}")
    icon = os.path.join(data, "icons", "hicolor", "scalable", "apps", "vodavav.svg")
    with open(icon, "rb") as f:
        check(b"<svg" in f.read(200), f"{icon} is no SVG picture")

    # The installed launcher reads the settings file beside it, named by its own rule.
    rom = os.path.join(home.root, "Sonic.sms")
    open(rom, "wb").close()
    done = subprocess.run([os.path.join(folder, "vodavav-launch"), "--dry-run", rom],
                          capture_output=True, text=True, env=home.env, timeout=30)
    settings = os.path.join(folder, ".ini")
    check(f"the settings file {settings} was not found" in done.stderr, done.stderr)


def case_install_and_uninstall(script, build):
    home = Home(script, build)
    try:
        check(home.run("uninstall").returncode == 0, "uninstalling what was never installed")
        home.install()
        home.install()  # again, over the first: the same files
        folder = os.path.join(home.path, "vodavav")
        data = os.path.join(home.path, ".local", "share")
        check_installed(home, folder, data)
        expected = ["vodavav/vodavav", "vodavav/vodavav-launch",
                    ".local/share/applications/vodavav.desktop",
                    ".local/share/icons/hicolor/scalable/apps/vodavav.svg"]
        installed = [f for f in home.files() if not f.endswith(".cache")]
        check(installed == sorted(expected), f"installed: {installed}")

        # The player's settings stay when the program goes.
        with open(os.path.join(folder, ".ini"), "w") as f:
            f.write("[DezovESettings]\nVemoxPath=/opt/vemox\n")
        done = home.uninstall()
        check(".ini" in done.stdout, done.stdout)
        left = [f for f in home.files() if not f.endswith(".cache")]
        check(left == ["vodavav/.ini"], f"left after uninstall: {left}")
        os.remove(os.path.join(folder, ".ini"))
        home.uninstall()
        check(not os.path.exists(folder), "the empty program folder was left")
    finally:
        home.remove()


def case_chosen_folders(script, build):
    """XDG_DATA_HOME and VODAVAV_DIR chosen by the user, with blanks and characters that the
    menu entry must quote."""
    home = Home(script, build)
    folder = os.path.join(home.path, "my games", "vodavav $HOME `x` 100%")
    data = os.path.join(home.path, "data dir")
    home.env.update(XDG_DATA_HOME=data, VODAVAV_DIR=folder)
    try:
        home.install()
        check_installed(home, folder, data)
        check(not os.path.exists(os.path.join(home.path, ".local")), "wrote into ~/.local")
        home.uninstall()
        check(not os.path.exists(os.path.join(data, "applications", "vodavav.desktop")),
              "the menu entry was left")
        check(not os.path.exists(folder), "the program folder was left")
    finally:
        home.remove()


def case_folder_with_a_dot(script, build):
    """A home like /home/jo.smith would put the settings file at /home/jo.ini: refused."""
    home = Home(script, build, name="jo.smith")
    try:
        done = home.run("install", build)
        check(done.returncode == 1, f"status {done.returncode}")
        check(os.path.join(home.root, "jo.ini") in done.stderr and "VODAVAV_DIR" in done.stderr,
              done.stderr)
        check(home.files() == [], f"installed anyway: {home.files()}")
        # A folder of the user's choice without any "." installs.
        home.env["VODAVAV_DIR"] = os.path.join(home.root, "vodavav")
        home.install()
        check(os.access(os.path.join(home.root, "vodavav", "vodavav"), os.X_OK), "not installed")
    finally:
        home.remove()


def case_menu_starts_it(script, build):
    """The menu entry's command starts the installed launcher, which saves beside itself."""
    home = Home(script, build)
    try:
        home.install()
        folder = os.path.join(home.path, "vodavav")
        settings = os.path.join(folder, ".ini")
        with open(settings, "w") as f:
            f.write("[DezovESettings]\nSplashScreen=0\n")
        entry = desktop_entry(os.path.join(home.path, ".local", "share", "applications",
                                           "vodavav.desktop"))
        command = exec_command(entry)
        with X11Session() as session:
            env = dict(session.env, HOME=home.path)
            process = subprocess.Popen(command, cwd=home.path, env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                window = session.wait_window("vodavav")
                session.close_window(window)
                check(process.wait(timeout=15) == 0, "exit status")
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
        with open(settings) as f:
            saved = f.read()
        check(f"RomDirectory={home.path}" in saved, saved)
    finally:
        home.remove()


if __name__ == "__main__":
    sys.exit(run(globals()))
