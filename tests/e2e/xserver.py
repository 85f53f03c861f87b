"""A private X server for tests: Xvfb on a free display number, and helpers
to wait for a window. Everything has a timeout; nothing is left running."""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


def log(message):
    print(message, flush=True)


def play_session(session, passed):
    """Plays a session through and always closes it. Returns 0 after
    printing the closing line `passed` (the line CTest waits for), or 1
    after one FAIL line naming what went wrong."""
    try:
        session.play()
    except (Failure, OSError, subprocess.TimeoutExpired, subprocess.CalledProcessError) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        session.close()
    log(passed)
    return 0


def start_openbox(env):
    """Starts openbox in the server env names; returns its process once it
    owns the screen, which it shows by naming itself on the root window."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True, timeout=10)
        if "window id" in probe.stdout:
            return wm
        time.sleep(0.2)
    wm.kill()
    wm.wait(timeout=10)
    raise Failure("openbox did not start within 20 s")


def start_xvfb(width=1024, height=768):
    """Starts Xvfb on a display number it picks itself; returns the server's
    process and the display name."""
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        raise Failure("Xvfb is not installed (tools/setup.sh installs xvfb)")
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
        if not ready:
            server.kill()
            raise Failure("Xvfb did not report its display within 20 s")
        piece = os.read(read_end, 16)
        if not piece:
            server.kill()
            raise Failure("Xvfb ended before reporting its display")
        number += piece
    os.close(read_end)
    return server, ":" + number.decode().strip()


class XServer:
    def __init__(self, width=1024, height=768):
        self.width = width
        self.height = height
        self.proc = None
        self.display = None

    def __enter__(self):
        # The game keeps its window's size in XDG_CONFIG_HOME and the game in
        # progress in XDG_DATA_HOME; a run under this server keeps them
        # here, not in the user's.
        self.config = tempfile.mkdtemp(prefix="tolvane-config-")
        self.proc, self.display = start_xvfb(self.width, self.height)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.config, ignore_errors=True)
        if self.proc is not None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["XDG_CONFIG_HOME"] = self.config
        env["XDG_DATA_HOME"] = os.path.join(self.config, "data")
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    def run(self, args, timeout=20, **kwargs):
        return subprocess.run(args, env=self.env(), timeout=timeout, capture_output=True,
                              text=True, **kwargs)

    def windows(self, name):
        """Ids of the visible windows whose name matches."""
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", name], timeout=10)
        return [int(w) for w in result.stdout.split()]

    def wait_window(self, name, proc=None, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(name)
            if found:
                return found[0]
            if proc is not None and proc.poll() is not None:
                return None
            time.sleep(0.1)
        return None


def frame_geometry(env, window):
    """The window manager's frame around a client window, as the X server
    has it: the client's top-level ancestor (the child of the root
    window), its x, y, width and height on the screen. xwininfo, not
    xdotool, whose geometry of a reparented window can be off by the
    frame."""
    def xwininfo(*args):
        return subprocess.run(["xwininfo", *args], env=env, capture_output=True, text=True, timeout=20,
                              check=True).stdout

    def field(text, name):
        for line in text.splitlines():
            key, _, value = line.strip().partition(":")
            if key.strip() == name:
                return value.strip()
        raise Failure(f"xwininfo gave no {name!r}: {text!r}")

    current = window
    for _ in range(16):
        tree = xwininfo("-tree", "-id", current)
        root = field(tree, "Root window id").split()[0]
        parent = field(tree, "Parent window id").split()[0]
        if parent == root:
            info = xwininfo("-id", current)
            return tuple(int(field(info, name)) for name in
                         ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        current = parent
    raise Failure(f"window {window} has no top-level ancestor within 16 levels")


def temp_game_dir():
    return tempfile.mkdtemp(prefix="tolvane-test-")
