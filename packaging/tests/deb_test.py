#!/usr/bin/env python3
"""The Debian package as Debian's tools and a player see it: what it holds and declares, lintian,
the AppStream metadata and the menu entry, and its programs unpacked and run as a player whose
programs live in a folder the player cannot write.

Usage: deb_test.py CASE DEB SOURCE
Exits 0 when the case passes, 1 when it fails, 77 when the machine lacks a tool it needs."""

import gzip
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
from testcase import check, run  # noqa: E402
from x11session import Unavailable, X11Session, wait_until  # noqa: E402

VERSION_LINE = re.compile(r"^project\(vodavav VERSION ([0-9.]+)", re.M)
NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def version(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        return VERSION_LINE.search(f.read()).group(1)


def tool(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=300, **kwargs)


class Unpacked:
    """The package's contents under a root of their own, open to every user but writable by root
    alone, as an installed package's folders are."""

    def __init__(self, deb):
        self.top = tempfile.mkdtemp(prefix="vodavav-deb-")
        os.chmod(self.top, 0o755)
        self.root = os.path.join(self.top, "root")
        done = tool("dpkg-deb", "-x", deb, self.root)
        check(done.returncode == 0, "dpkg-deb -x failed: " + done.stderr)

    def path(self, inside):
        return os.path.join(self.root, inside.lstrip("/"))

    def remove(self):
        shutil.rmtree(self.top, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.remove()


def case_contents(deb, source):
    v = version(source)
    check(os.path.basename(deb) == f"vodavav_{v}_amd64.deb", "the package is named " + deb)
    listing = tool("dpkg-deb", "-c", deb).stdout
    files = sorted(line.split()[-1].lstrip(".") for line in listing.splitlines()
                   if not line.startswith("d"))
    expected = sorted([
        "/usr/bin/vodavav", "/usr/bin/vodavav-launch",
        "/usr/share/applications/vodavav.desktop",
        "/usr/share/icons/hicolor/scalable/apps/vodavav.svg",
        "/usr/share/metainfo/invalid.vodavav.vodavav.metainfo.xml",
        "/usr/share/man/man1/vodavav.1.gz", "/usr/share/man/man1/vodavav-launch.1.gz",
        "/usr/share/doc/vodavav/copyright", "/usr/share/doc/vodavav/changelog.gz",
        "/usr/share/doc/vodavav/CHANGELOG.md.gz",
        "/usr/share/lintian/overrides/vodavav",
    ])
    check(files == expected, f"the package holds {files}, expected {expected}")
    for line in listing.splitlines():
        check(" root/root " in line, "not owned by root: " + line)

    field = lambda name: tool("dpkg-deb", "-f", deb, name).stdout.strip()
    check(field("Package") == "vodavav" and field("Version") == v, "package or version wrong")
    check(field("Architecture") == "amd64", "architecture " + field("Architecture"))
    depends = field("Depends")
    # Worked out by dpkg-shlibdeps from the programs: the C library and Qt's widgets at least.
    for library in ("libc6", "libqt6widgets6", "libqt6gui6", "libfontconfig1"):
        check(library in depends, f"Depends lacks {library}: {depends}")
    check(field("Recommends") == "dosbox, fonts-wine", "Recommends: " + field("Recommends"))
    check(field("Suggests") == "fonts-liberation, qt6-wayland", "Suggests: " + field("Suggests"))

    with Unpacked(deb) as unpacked:
        for program in ("vodavav", "vodavav-launch"):
            kind = tool("file", "-b", unpacked.path("/usr/bin/" + program)).stdout
            check("stripped" in kind and "not stripped" not in kind, program + ": " + kind)
        done = tool(unpacked.path("/usr/bin/vodavav-launch"), "--version")
        check(done.stdout == f"vodavav-launch {v}\n", "--version printed " + done.stdout)
        with gzip.open(unpacked.path("/usr/share/doc/vodavav/CHANGELOG.md.gz"), "rt") as f:
            check(f"## [{v}] - " in f.read(), "the change log has no entry for " + v)


def case_lintian(deb, source):
    if shutil.which("lintian") is None:
        raise Unavailable("lintian is missing")
    done = tool("lintian", "--fail-on", "error,warning", "--info", "--no-tag-display-limit", deb)
    print(done.stdout + done.stderr)
    check(done.returncode == 0, "lintian found errors or warnings")
    tags = [line for line in done.stdout.splitlines() if re.match(r"^[EW]: ", line)]
    check(not tags, "lintian: " + "\n".join(tags))


def case_metadata(deb, source):
    for needed in ("appstreamcli", "desktop-file-validate"):
        if shutil.which(needed) is None:
            raise Unavailable(needed + " is missing")
    v = version(source)
    with Unpacked(deb) as unpacked:
        metainfo = unpacked.path("/usr/share/metainfo/invalid.vodavav.vodavav.metainfo.xml")
        done = tool("appstreamcli", "validate", "--no-net", "--pedantic", metainfo)
        print(done.stdout + done.stderr)
        check(done.returncode == 0, "appstreamcli validate failed")
        with open(metainfo, encoding="utf-8") as f:
            check(f'<release version="{v}" date="' in f.read(), "the release is not " + v)
        entry = unpacked.path("/usr/share/applications/vodavav.desktop")
        done = tool("desktop-file-validate", entry)
        check(done.returncode == 0 and not done.stdout, "desktop-file-validate: " + done.stdout)
        # The menu entry names the program as the package installs it.
        with open(entry, encoding="utf-8") as f:
            text = f.read()
        check("\nExec=vodavav\n" in text and "\nIcon=vodavav\n" in text, text)
        for page in ("vodavav.1.gz", "vodavav-launch.1.gz"):
            done = tool("man", "--warnings", "-l", "-Tutf8",
                        unpacked.path("/usr/share/man/man1/" + page),
                        env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
            check(done.returncode == 0 and not done.stderr, page + ": " + done.stderr)
            check(f"vodavav {v}" in done.stdout, page + " does not name the version")


def case_unpacked_run(deb, source):
    """The player nobody, with a home of their own, runs the unpacked programs from a folder
    only root may write: the window keeps its settings in ~/.config/vodavav/vodavav.ini (a
    folder it makes, open to the player alone), reads them back at the next start, and
    vodavav-launch reads the same file."""
    if os.geteuid() != 0:
        raise Unavailable("only root can run the programs as another user here")
    with Unpacked(deb) as unpacked, X11Session() as session:
        home = os.path.join(unpacked.top, "home")
        roms = os.path.join(unpacked.top, "roms")
        elsewhere = os.path.join(unpacked.top, "elsewhere")
        for folder in (home, roms, elsewhere):
            os.makedirs(folder)
            shutil.chown(folder, "nobody", "nogroup")
        open(os.path.join(roms, "sonic.sms"), "w").close()
        env = {"HOME": home, "PATH": "/usr/bin:/bin", "DISPLAY": session.env["DISPLAY"],
               "QT_QPA_PLATFORM": "xcb"}
        settings = os.path.join(home, ".config", "vodavav", "vodavav.ini")
        window = unpacked.path("/usr/bin/vodavav")
        launch = unpacked.path("/usr/bin/vodavav-launch")

        def as_player(*args, cwd=roms):
            return subprocess.run(NOBODY + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()]
                                  + list(args), cwd=cwd, capture_output=True, text=True,
                                  timeout=60)

        def window_run(cwd):
            """Starts the window, waits until it shows, and ends it as a logout would."""
            process = subprocess.Popen(
                NOBODY + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()] + [window],
                cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            try:
                session.wait_window("vodavav", timeout=30)
            finally:
                process.send_signal(signal.SIGTERM)
                _, err = process.communicate(timeout=30)
            check(process.returncode == 0, f"the window ended with {process.returncode}: {err}")

        done = as_player(launch, "--settings-path")
        check(done.stdout == settings + "\n", "--settings-path printed " + done.stdout)

        window_run(roms)
        check(os.path.isfile(settings), "the window did not write " + settings)
        check(not os.path.exists(unpacked.path("/usr/bin/.ini")), "a file was left in /usr/bin")
        stat = os.stat(os.path.dirname(settings))
        check(stat.st_mode & 0o777 == 0o700, f"the folder has mode {oct(stat.st_mode & 0o777)}")
        with open(settings, encoding="utf-8") as f:
            check(f"RomDirectory={roms}\n" in f.read(), "the folder browsed was not saved")

        # The next start reads the file back: it opens the stored folder, not the one it is
        # started in, and saves it again.
        window_run(elsewhere)
        with open(settings, encoding="utf-8") as f:
            text = f.read()
        check(f"RomDirectory={roms}\n" in text, "the second run did not read the file:\n" + text)

        # vodavav-launch reads the same file: the emulator the player chose there is started.
        with open(settings, "w", encoding="utf-8") as f:
            f.write(text.replace("VemoxPath=", "VemoxPath=/opt/vemox/vemox", 1))
        done = as_player(launch, "--dry-run", "sonic.sms")
        check(done.returncode == 0, "vodavav-launch failed: " + done.stderr)
        check(done.stdout.startswith("/opt/vemox/vemox " + os.path.join(roms, "sonic.sms")),
              "vodavav-launch --dry-run printed " + done.stdout)


if __name__ == "__main__":
    sys.exit(run(globals()))
