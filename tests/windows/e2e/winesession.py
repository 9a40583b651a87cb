"""Windows programs under Wine on an X server of our own, with openbox: the X session of the
Linux end-to-end tests, and a Wine prefix and server of the session's own.

Wine's desktop takes the screen's size from the X display of the first program its server
starts, so two sessions on screens of their own cannot share one server. Each session therefore
runs its own server on a light copy of the run's prefix: its own registry, with the prefix's
drive C: shared (nothing here writes there but temporary files of unique names).
Standard library only."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from x11session import Unavailable, X11Session, wait_until  # noqa: E402,F401

WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
# What a prefix holds besides drive C: and the drives' links.
PREFIX_FILES = ("system.reg", "user.reg", "userdef.reg", ".update-timestamp")


def windows_path(path):
    """The path as a Windows program under Wine sees it: drive Z: is the Unix root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def light_prefix(base, into):
    """A prefix at `into` with copies of base's registry and base's drive C: and drives."""
    os.makedirs(into)
    for name in PREFIX_FILES:
        shutil.copy2(os.path.join(base, name), os.path.join(into, name))
    os.symlink(os.path.join(base, "drive_c"), os.path.join(into, "drive_c"))
    shutil.copytree(os.path.join(base, "dosdevices"), os.path.join(into, "dosdevices"),
                    symlinks=True)


class WineSession(X11Session):
    """An X session with a Wine server of its own. The base prefix is the run's
    (VODAVAV_WINEPREFIX); dpi, when given, is the screen density the prefix's programs see."""

    def __init__(self, width=1024, height=768, window_manager=True, dpi=None):
        if shutil.which("wine") is None or shutil.which("wineserver") is None:
            raise Unavailable("missing: wine")
        base = os.environ["VODAVAV_WINEPREFIX"]
        self.dir = tempfile.mkdtemp(prefix="vodavav-wine-")
        self.prefix = os.path.join(self.dir, "prefix")
        try:
            light_prefix(base, self.prefix)
            super().__init__(width, height, window_manager)
        except BaseException:
            shutil.rmtree(self.dir, ignore_errors=True)
            raise
        self.env.update(WINE_ENV, WINEPREFIX=self.prefix)
        self.inspector = os.environ["VODAVAV_WINDOWS_INSPECT"]
        if dpi is not None:
            self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                      "REG_DWORD", "/d", str(dpi), "/f")

    def wine(self, *args):
        """Runs a Windows program to its end; its standard output. The output goes through files,
        not pipes: Wine's own processes that the first program of a server starts inherit them
        and stay a few seconds after it, and a pipe would end only when they do."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(["wine", *args], env=self.env, stdout=out, stderr=err,
                                  timeout=60)
            out.seek(0)
            err.seek(0)
            if done.returncode != 0:
                raise AssertionError(f"wine {' '.join(args)} failed: "
                                     f"{err.read().decode(errors='replace').strip()}")
            return out.read().decode()

    def start(self, program, cwd, extra_env=None):
        env = dict(self.env, **(extra_env or {}))
        return subprocess.Popen(["wine", program], cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def inspect(self):
        """What the system knows of the windows on the desktop (tests/windows/inspect.cpp)."""
        return json.loads(self.wine(self.inspector))

    def top_level(self, window_class, desktop=None):
        """The top-level windows of the class, shown or hidden."""
        desktop = desktop or self.inspect()
        return [w for w in desktop["windows"] if w["class"] == window_class]

    def shown(self, window_class):
        """The one shown top-level window of the class, once there is one."""
        def find():
            windows = [w for w in self.top_level(window_class) if w["visible"]]
            return windows[0] if len(windows) == 1 else None

        return wait_until(find, 45, f"a window of class {window_class}")

    def mapped(self, name):
        """The ids of the X windows with exactly this title that are mapped, shown or not."""
        out = self.tool("xdotool", "search", "--name", f"^{name}$", check=False)
        viewable = []
        for window in (int(line) for line in out.split()):
            info = self.tool("xwininfo", "-id", str(window), check=False)
            if "IsUnMapped" not in info:
                viewable.append(window)
        return viewable

    def pixels(self, window):
        """The window's pixels as the screen shows them: width, height and RGB bytes."""
        left, top, width, height = self.geometry(window)
        shot = subprocess.run(
            ["import", "-window", "root", "-crop",
             f"{width}x{height}+{max(left, 0)}+{max(top, 0)}", "-depth", "8", "ppm:-"],
            env=self.env, capture_output=True, timeout=20, check=True).stdout
        # P6, width, height, the largest value, one blank, then the samples.
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", shot)
        if header is None:
            raise AssertionError("import gave no picture of 8-bit samples")
        return int(header.group(1)), int(header.group(2)), shot[header.end():]

    def screenshot(self, window, path):
        """A PNG of the window as the screen shows it."""
        left, top, width, height = self.geometry(window)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.tool("import", "-window", "root", "-crop",
                  f"{width}x{height}+{max(left, 0)}+{max(top, 0)}", "+repage", path)

    def close(self):
        if "WINEPREFIX" in getattr(self, "env", {}):
            subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
        super().close()
        shutil.rmtree(self.dir, ignore_errors=True)
