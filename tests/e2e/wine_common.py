"""What the Windows build's end-to-end tests share: a fresh Wine prefix of
their own (crash dialog off, no debugger, so a crash is a non-zero status),
HOME and the XDG folders inside the test's folder, a check that nothing of
the game landed outside it, and Xvfb with openbox.

Python standard library only, besides Wine, Xvfb, openbox and xdotool.
"""

import os
import shutil
import subprocess
import tempfile
import time

from xserver import Failure, log, start_openbox, start_xvfb

HERE = os.path.dirname(os.path.abspath(__file__))
PREFIX_SH = os.path.join(HERE, "..", "wine", "prefix.sh")


class WineWorld:
    """A temporary folder holding a fresh prefix, the home folders Wine and
    the game are pointed at, and whatever the test unpacks; an X server with
    a window manager once start_display() has run."""

    def __init__(self, name):
        self.root = tempfile.mkdtemp(prefix=f"tolvane-{name}-{os.getpid()}-")
        self.home = os.path.join(self.root, "home")
        self.prefix = os.path.join(self.root, "prefix")
        os.makedirs(self.home)
        self.server = None
        self.wm = None
        self.display = None
        self.real_home = os.environ.get("HOME", "/root")
        # Where a Windows build that built POSIX paths, or Wine itself with
        # the user's own HOME, would write: none of these may appear.
        self.outside = [os.path.join(self.real_home, p) for p in (
            ".wine", ".config/tolvane", ".local/share/tolvane", ".local/share/applications/wine",
            "Tolvane", "AppData")] + ["/Tolvane", "/settings", "/AppData", "/data"]
        self.outside_before = {p for p in self.outside if os.path.lexists(p)}

    def env(self, **extra):
        env = dict(os.environ)
        for name in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "TOLVANE_TICK_LOG", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env.update(
            WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
            WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d",
            HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
            XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
            XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        if self.display is not None:
            env["DISPLAY"] = self.display
        else:
            env.pop("DISPLAY", None)
        env.update(extra)
        return env

    def make_prefix(self):
        started = time.monotonic()
        result = subprocess.run(["bash", "-c", f'source "{PREFIX_SH}" && make_wine_prefix "$1"', "prefix",
                                 self.prefix], env=self.env(), timeout=240, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL)
        if result.returncode != 0:
            raise Failure(f"cannot make a Wine prefix: {result.stderr.strip()}")
        log(f"fresh Wine prefix in {time.monotonic() - started:.1f} s")

    def start_display(self, width=1024, height=768):
        self.server, self.display = start_xvfb(width, height)
        self.wm = start_openbox(self.env())
        log(f"Xvfb with openbox on {self.display}")

    def wine(self, *args, timeout=60, **kwargs):
        """Runs a Windows program (or wine's own tool) to its end."""
        return subprocess.run(["wine", *args], env=self.env(), timeout=timeout, capture_output=True,
                              text=True, stdin=subprocess.DEVNULL, **kwargs)

    def c_drive(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def user_folder(self):
        users = self.c_drive("users")
        for name in os.listdir(users):
            if name not in ("Public",) and os.path.isdir(os.path.join(users, name, "AppData")):
                return os.path.join(users, name)
        raise Failure(f"no user folder in {users}")

    def check_nothing_outside(self):
        """Nothing of the game or of Wine appeared outside the test's folder."""
        appeared = [p for p in self.outside if os.path.lexists(p) and p not in self.outside_before]
        if appeared:
            raise Failure(f"written outside the test's folder: {', '.join(appeared)}")
        log("nothing appeared outside the test's folder")

    def close(self):
        if os.path.isdir(self.prefix):
            subprocess.run(["wineserver", "-k"], env=self.env(), timeout=30, capture_output=True)
            subprocess.run(["wineserver", "-w"], env=self.env(), timeout=30, capture_output=True)
        for proc in (self.wm, self.server):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait(timeout=10)
        shutil.rmtree(self.root, ignore_errors=True)
