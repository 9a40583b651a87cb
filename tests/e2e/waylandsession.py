"""A Wayland compositor of our own (weston), with its socket in a runtime directory of our own.
Standard library only."""

import os
import shutil
import subprocess
import tempfile
import time

from x11session import Unavailable

SOCKET = "wayland-vodavav"


class WestonSession:
    """Weston with its headless backend, or with its X11 backend drawing into (and taking its
    input from) the X server on x_display: the only way to click into a Wayland window here."""

    def __init__(self, width=1024, height=768, x_display=None):
        if shutil.which("weston") is None:
            raise Unavailable("missing: weston")
        self.runtime = tempfile.mkdtemp(prefix="vodavav-wayland-")
        self.log = os.path.join(self.runtime, "weston.log")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        backend = "headless"
        if x_display is not None:
            env["DISPLAY"] = x_display
            backend = "x11"
        # As root weston needs no seat of the system's; without a config file it reads nothing
        # of the machine's, and the pixman renderer needs no GPU.
        self.process = subprocess.Popen(
            ["weston", f"--backend={backend}-backend.so", f"--socket={SOCKET}", "--no-config",
             "--use-pixman", f"--width={width}", f"--height={height}", "--idle-time=0",
             "--log=" + self.log],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.runtime, SOCKET)
        deadline = time.monotonic() + 15
        while not os.path.exists(socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                reason = self._log_tail()
                self.close()
                raise Unavailable("weston cannot run here: " + reason)
            time.sleep(0.05)
        # What a client of this compositor needs in its environment.
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": SOCKET,
                    "XDG_SESSION_TYPE": "wayland"}

    def _log_tail(self):
        try:
            with open(self.log, errors="replace") as f:
                lines = [line.strip() for line in f if line.strip()]
        except OSError:
            return "no log"
        return " / ".join(lines[-3:]) or "an empty log"

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
