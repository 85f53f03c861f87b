#!/usr/bin/env python3
"""What the end-to-end plays of the real game in an X server share: the
window's geometry (menu bar, client area, HUD rows, the pointer's resting
place), screenshots and image files, xdotool and the X protocol's close
message, the board region compared with tolvane-sim's frame within a
tolerance, and Session, a game started in its own Xvfb that a script's
play() drives; main() runs a script's session class on the arguments
every play takes (--game, --sim, --resources, --out).

Python's standard library and PIL, besides Xvfb, xdotool and ImageMagick's import.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Failure, log, play_session, start_xvfb  # noqa: E402

MENU_BAR = 20
CLIENT_W, CLIENT_H = 640, 460
# The HUD line (score and frame rate) lies in the client area's top rows;
# its frame rate differs between a real window and tolvane-sim.
HUD_ROWS = 16
# Client pixel where the pointer rests off the board.
REST_X, REST_Y = 600, 440
# A channel may differ by this much between the window's renderer and the
# offscreen one before the pixel counts as different...
PIXEL_TOLERANCE = 40
# ...and this share of the board region may differ.
SHARE_TOLERANCE = 0.003


# Image files, read and written with PIL. It is imported where it is used,
# so that the tools that take only the X helpers from here run without it.

def read_png(path):
    """An image file as (width, height, RGB bytes); alpha is dropped."""
    from PIL import Image
    try:
        with Image.open(path) as image:
            rgb = image.convert("RGB")
    except (OSError, ValueError) as error:
        raise Failure(f"{path}: {error}")
    return rgb.width, rgb.height, rgb.tobytes()


def write_png(path, width, height, rgb):
    from PIL import Image
    Image.frombytes("RGB", (width, height), rgb).save(path)


# The X server and the tools that drive it.

def run(env, *args, timeout=20):
    result = subprocess.run(list(args), env=env, timeout=timeout, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def screenshot(env, path):
    run(env, "import", "-window", "root", "png24:" + path)
    return read_png(path)


def close_box(display, window):
    """Asks the window to close as its close box does: a WM_DELETE_WINDOW
    message of the WM_PROTOCOLS kind, sent over the X protocol itself since
    no window manager runs here."""
    import socket
    number = display.lstrip(":").split(".")[0]
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as x:
        x.settimeout(10)
        x.connect(f"/tmp/.X11-unix/X{number}")

        def read(n):
            data = b""
            while len(data) < n:
                piece = x.recv(n - len(data))
                if not piece:
                    raise Failure("the X server closed the connection")
                data += piece
            return data

        x.sendall(struct.pack("<BxHHHH2x", ord("l"), 11, 0, 0, 0))
        head = read(8)
        read(struct.unpack("<H", head[6:8])[0] * 4)
        if head[0] != 1:
            raise Failure("the X server refused the connection")

        def atom(name):
            raw = name.encode()
            padded = raw + b"\0" * (-len(raw) % 4)
            x.sendall(struct.pack("<BBHH2x", 16, 0, 2 + len(padded) // 4, len(raw)) + padded)
            reply = read(32)
            if reply[0] != 1:
                raise Failure(f"no atom {name}")
            return struct.unpack("<I", reply[8:12])[0]

        protocols, delete = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, int(window), protocols, delete, 0, 0, 0, 0)
        x.sendall(struct.pack("<BBHII", 25, 0, 11, int(window), 0) + event)
        # A round trip, so the message has been taken before the socket closes.
        x.sendall(struct.pack("<BxH", 43, 1))
        read(32)


def window_origin(env, window):
    out = run(env, "xdotool", "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


# Comparing the window with tolvane-sim's frames.

def board_region(shot, origin):
    """The client area below the HUD line, as (width, height, rgb)."""
    width, height, rgb = shot
    left, top = origin[0], origin[1] + MENU_BAR + HUD_ROWS
    rows = CLIENT_H - HUD_ROWS
    if left + CLIENT_W > width or top + rows > height:
        raise Failure("the window does not fit on the screen")
    out = b"".join(rgb[((top + y) * width + left) * 3:((top + y) * width + left + CLIENT_W) * 3]
                   for y in range(rows))
    return CLIENT_W, rows, out


def frame_region(frame):
    width, height, rgb = frame
    if (width, height) != (CLIENT_W, CLIENT_H):
        raise Failure(f"tolvane-sim frame is {width}x{height}, not {CLIENT_W}x{CLIENT_H}")
    return CLIENT_W, CLIENT_H - HUD_ROWS, rgb[HUD_ROWS * CLIENT_W * 3:]


def difference(a, b, row_step=1):
    """Share of pixels off by more than the tolerance, and a picture of them;
    with a row step above 1 only every so many rows are looked at."""
    width, height, pa = a
    _, _, pb = b
    bad = 0
    looked = 0
    diff = bytearray(len(pa))
    for y in range(0, height, row_step):
        looked += width
        for i in range(y * width * 3, (y + 1) * width * 3, 3):
            d = max(abs(pa[i] - pb[i]), abs(pa[i + 1] - pb[i + 1]), abs(pa[i + 2] - pb[i + 2]))
            if d > PIXEL_TOLERANCE:
                bad += 1
                diff[i] = 255
            else:
                diff[i] = diff[i + 1] = diff[i + 2] = d * 3
    return bad / looked, (width, height, bytes(diff))


def simulate(sim, folder, name, lines, env=None):
    script = os.path.join(folder, name + ".txt")
    frame = os.path.join(folder, name + ".png")
    with open(script, "w") as f:
        f.write("\n".join(lines + [f"frame {frame}"]) + "\n")
    result = subprocess.run([sim, script], cwd=folder, env=env, timeout=120, capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise Failure(f"tolvane-sim {name} failed ({result.returncode}): {result.stderr.strip()}")
    return read_png(frame)


class Session:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        self.work = tempfile.mkdtemp(prefix="tolvane-e2e-")
        self.server = None
        self.game = None
        self.env = None
        self.window = None
        self.origin = (0, 0)
        self.shots = 0

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait(timeout=10)
        if self.server is not None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait(timeout=10)
        shutil.rmtree(self.work, ignore_errors=True)

    def shot(self, name, keep=True):
        if keep:
            self.shots += 1
            path = os.path.join(self.out, f"{self.shots:02d}-{name}.png")
        else:
            path = os.path.join(self.work, "try.png")
        return path, screenshot(self.env, path)

    def matches(self, frame, name, keep=True):
        path, shot = self.shot(name, keep)
        # A quick look while waiting, every row for the kept comparison.
        share, diff = difference(board_region(shot, self.origin), frame_region(frame),
                                 1 if keep else 5)
        if keep:
            write_png(path.replace(".png", "-diff.png"), *diff)
        return share, path

    def client_to_screen(self, x, y):
        return self.origin[0] + x, self.origin[1] + MENU_BAR + y

    def move(self, x, y):
        sx, sy = self.client_to_screen(x, y)
        run(self.env, "xdotool", "mousemove", "--sync", str(sx), str(sy))

    def click_cell(self, cell):
        self.move(32 + 64 * (cell % 9) + 32, 48 + 64 * (cell // 9) + 32)
        run(self.env, "xdotool", "click", "1")

    def key(self, name):
        run(self.env, "xdotool", "key", name)

    def pixel(self, shot, x, y):
        """The colour at window pixel (x, y), the menu bar's top-left being (0, 0)."""
        width, _, rgb = shot
        i = ((self.origin[1] + y) * width + self.origin[0] + x) * 3
        return tuple(rgb[i:i + 3])

    def prepare(self):
        """An empty screenshot folder, and the data in the game's folder."""
        os.makedirs(self.out, exist_ok=True)
        for old in os.listdir(self.out):
            if old.endswith(".png"):
                os.remove(os.path.join(self.out, old))
        for name in ("tile.pdn", "icon16.png", "icon32.png", "icon48.png"):
            source = os.path.join(self.args.resources, name)
            if os.path.exists(source):
                shutil.copy(source, self.work)

    def start_game(self):
        """Xvfb, and the game in it with its window focused."""
        self.server, display = start_xvfb()
        # A data folder of the session's own: the game starts as on a fresh
        # install, game 1, whatever an earlier run kept.
        self.env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=os.path.join(self.work, "data"))
        for name in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "TOLVANE_TICK_LOG"):
            self.env.pop(name, None)
        log(f"Xvfb on {display}")
        # Keep the pointer away from where the window appears, so the game
        # sees no pointer move before the test makes one.
        run(self.env, "xdotool", "mousemove", "1000", "740")

        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=self.env,
                                     stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(self.out, "stdout.txt"), "w"),
                                     stderr=open(os.path.join(self.out, "stderr.txt"), "w"))
        found = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
        self.window = found.split()[0]
        self.origin = window_origin(self.env, self.window)
        log(f"window {self.window} at {self.origin}")
        subprocess.run(["xdotool", "windowfocus", self.window], env=self.env, timeout=10,
                       capture_output=True)

    @staticmethod
    def is_selection(rgb):
        return rgb[2] > 80 and rgb[0] < 60

    @staticmethod
    def is_face(rgb):
        return all(abs(c - 205) < 30 for c in rgb)

    @staticmethod
    def is_caption(rgb):
        return rgb[2] > 80 and rgb[0] < 80

    def shot_until(self, name, looks_right, complaint, seconds=10):
        """Screenshots until looks_right(shot) holds; keeps the last one."""
        deadline = time.monotonic() + seconds
        while True:
            path, shot = self.shot(name, keep=False)
            if looks_right(shot) or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        path, shot = self.shot(name)
        if not looks_right(shot):
            raise Failure(f"{complaint} ({path})")
        log(f"{name}: as expected -> {path}")

    def open_about_box(self):
        """Opens Help with Alt+H and the About box with A, each seen on screen."""
        self.key("alt+h")
        # The open menu's first item is lit in the selection blue.
        self.shot_until("help-menu", lambda shot: self.is_selection(self.pixel(shot, 140, 31)),
                        "no lit item in the open Help menu")
        self.key("a")
        # The box's client area, 460 by 150 below its caption, ends at
        # window row 226: its last rows are grey face from side to side.
        self.shot_until("about-box", lambda shot: self.is_caption(self.pixel(shot, 164, 64)) and
                        all(self.is_face(self.pixel(shot, x, y))
                            for x in range(52, 503, 10) for y in (174, 224)),
                        "no About box with a blue caption and a grey face down to its bottom")

    def expect_clean_end(self, what, started):
        """The game ends within a second of what asked it to, with status 0."""
        try:
            status = self.game.wait(timeout=1.0)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end within a second of {what}")
        log(f"ended {time.monotonic() - started:.3f} s after {what} with status {status}")
        if status != 0:
            raise Failure(f"exit status {status} after {what}")

    # The share of the board that may differ from tolvane-sim's frame.
    share_tolerance = SHARE_TOLERANCE

    def wait_for(self, frame, name, seconds):
        deadline = time.monotonic() + seconds
        started = time.monotonic()
        share = 1.0
        while time.monotonic() < deadline:
            if self.game.poll() is not None:
                raise Failure(f"the game ended early with status {self.game.returncode}")
            share, path = self.matches(frame, name, keep=False)
            if share <= self.share_tolerance:
                break
            time.sleep(0.5)
        share, path = self.matches(frame, name)
        log(f"{name}: {share:.3%} of the board region differs from tolvane-sim "
            f"(after {time.monotonic() - started:.1f} s) -> {path}")
        if share > self.share_tolerance:
            raise Failure(f"{name}: the window differs from tolvane-sim in {share:.2%} of the board")


def main(session_class, passed):
    """Runs a script's session class on the arguments every window play takes."""
    # The description is the first line of the running script's own text.
    description = sys.modules[session_class.__module__].__doc__.splitlines()[0]
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--game", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    for name in ("game", "sim", "resources", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return play_session(session_class(args), passed)

