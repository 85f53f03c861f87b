"""A private X server for tests: Xvfb on a free display number, and helpers
to wait for a window. Everything has a timeout; nothing is left running."""

import os
import shutil
import subprocess
import tempfile
import time


class XServer:
    def __init__(self, width=1024, height=768):
        self.width = width
        self.height = height
        self.proc = None
        self.display = None

    def __enter__(self):
        if shutil.which("Xvfb") is None:
            raise RuntimeError("Xvfb is not installed")
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 20
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        self.display = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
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


def temp_game_dir():
    return tempfile.mkdtemp(prefix="tolvane-test-")
