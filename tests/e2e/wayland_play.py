#!/usr/bin/env python3
"""Plays the real game natively on Wayland, in headless sway at output scales
1, 2 and 1.5, and checks what it shows against tolvane-sim.

One sway (tests/e2e/sway.py) with a 1920x1080 output; at each scale the game
starts in a temporary folder with a settings folder of its own, with
SDL_VIDEODRIVER=wayland, and:

- sway's tree shows its window with the app id org.tolvane.Tolvane, 640x480
  in the output's logical units;
- the game has no OpenGL library mapped (no libEGL, libGL, GL driver or
  libLLVM), and its Vulkan loader's stand-in is;
- the window's picture, captured with grim at the output's scale, shows the
  client area as tolvane-sim --scale N draws it, N being the window's pixels
  per unit, the output scale (SDL takes it from xdg-output, and sway offers
  wp_viewporter): at 1 and 2 pixel for pixel, so that at 2 the picture is no
  2x2 block copy of the 1x one; at 1.5, drawn at 960x720 pixels, nearer to
  the 2x frame shrunk than to the 1x frame enlarged, and in the compositor's
  messages (WAYLAND_DEBUG) the picture's buffers are 960x720 pixels on a
  surface of its own that a viewport shows at 640x480 units;
- at a scale of 1 the compositor is made slow to release buffers (each
  release held back 40 ms by tolvane-slow-release, preloaded): the game has
  to wait for buffers, never draws into one the compositor holds, and every
  picture checked is still the sim's, pixel for pixel, also once the window
  is moved away and back after the move, so that the compositor draws it
  whole from the buffer last committed;
- clicks on cells 10 and 11 through the virtual pointer give the sim's board
  after the same clicks and the cascade;
- F11 fills the output, the picture centred between black margins as the
  sim draws it at the fullscreen scale, with a hover on a cell's edge
  exactly where the sim has it; F11 again brings back the 640x480 window
  and the same board;
- Escape ends the game within a second with status 0;
- with --build, the game installed from that build folder into a temporary
  prefix also opens its window without OpenGL, its stand-in found from its
  own place.

Screenshots and their differences go to the --out folder.
"""

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sway import Sway  # noqa: E402
from xserver import Failure, log, play_session  # noqa: E402

MENU_BAR, CLIENT_W, CLIENT_H, HUD_ROWS = 20, 640, 460, 16
REST_X, REST_Y = 600, 440  # client pixel where the pointer rests off the board
PIXEL_TOLERANCE = 40
SHARE_TOLERANCE = 0.003
# A picture resized by sway may differ from the sim's frame resized here by
# filtering alone: in no block of 32 by 32 picture pixels (half a cell) may
# the mean difference per channel pass this, which a cell shown in another
# band or a tile not yet grown in far exceeds.
RESIZED_BLOCK_LIMIT = 10.0
APP_ID = "org.tolvane.Tolvane"
STAND_IN = "vulkan-stand-in.so"
# Cell 13's left edge, one picture pixel inside it, half-way down: a
# pointer there must light cell 13, one pixel to the left cell 12.
HOVER_X, HOVER_Y = 32 + 64 * 4, 48 + 64 + 32


def check_without_gl(pid, what):
    """The game's process maps no OpenGL library, and the stand-in that spares
    its window OpenGL."""
    with open(f"/proc/{pid}/maps") as f:
        names = {line.split()[-1].rsplit("/", 1)[-1] for line in f if "/" in line}
    gl = sorted(n for n in names
                if n.startswith(("libGL", "libEGL", "libLLVM", "libvulkan")) or n.endswith("_dri.so"))
    log(f"{what}: OpenGL libraries mapped: {', '.join(gl) or 'none'}; the stand-in "
        f"{'mapped' if STAND_IN in names else 'not mapped'}")
    if gl or STAND_IN not in names:
        raise Failure(f"{what}: the window is an OpenGL one ({', '.join(gl) or 'no stand-in'})")


def check_slow_release(path):
    """What tolvane-slow-release saw: the game waited for buffers the slow
    compositor held, and wrote into none of them."""
    with open(path) as f:
        words = f.read().split()
    seen = {words[i]: int(words[i + 1]) for i in range(0, len(words) - 1, 2)}
    log(f"slow release: {seen['commits']} commits, {seen['releases']} releases held back 40 ms, the game waited "
        f"{seen['waits']} times, {seen['buffers']} buffers, {seen['written-while-held']} written while held")
    if seen["written-while-held"] != 0:
        raise Failure(f"the game drew into {seen['written-while-held']} buffers the compositor held")
    if seen["waits"] == 0 or seen["releases"] == 0:
        raise Failure("the slow compositor never made the game wait for a buffer")


def check_viewport(path, scale):
    """In the game's Wayland messages: its picture's buffers of the window's
    size at the fractional scale attached to a surface of its own, over SDL's,
    that a viewport shows at 640x480 units."""
    width, height = round(640 * scale), round(480 * scale)
    sizes, picture, viewport, attached, shown = {}, None, None, 0, False
    with open(path, errors="replace") as f:
        for line in f:
            if "get_subsurface(" in line:
                picture = re.search(r"wl_surface@(\d+),", line).group(1)
            elif picture and "get_viewport(" in line and line.rstrip().endswith(f"wl_surface@{picture})"):
                viewport = re.search(r"wp_viewport@(\d+)", line).group(1)
            elif viewport and f"wp_viewport@{viewport}.set_destination(640, 480)" in line:
                shown = True
            elif ".create_buffer(new id wl_buffer@" in line:
                found = re.search(r"wl_buffer@(\d+), \d+, (\d+), (\d+),", line)
                sizes[found.group(1)] = (int(found.group(2)), int(found.group(3)))
            elif picture and f"wl_surface@{picture}.attach(wl_buffer@" in line:
                buffer = re.search(r"attach\(wl_buffer@(\d+)", line).group(1)
                attached += sizes.get(buffer) == (width, height)
    log(f"{scale:g}x: {attached} pictures of {width}x{height} pixels on the game's own surface, "
        f"{'shown at 640x480 units through a viewport' if shown else 'no viewport to 640x480'}")
    if attached == 0 or not shown:
        raise Failure(f"{scale:g}x: the picture is not drawn at {width}x{height} and shown at 640x480 units")


def board_part(image, scale):
    """The client area below the HUD line of a frame or picture whose client
    area starts at its top-left corner, at that scale."""
    top = math.ceil(HUD_ROWS * scale)
    return image.crop((0, top, image.width, image.height))


def worst_block(diff, size):
    """The largest mean difference per channel over the blocks of that many
    pixels square that tile the picture of differences."""
    worst = 0.0
    for top in range(0, diff.height, size):
        for left in range(0, diff.width, size):
            block = diff.crop((left, top, min(left + size, diff.width), min(top + size, diff.height)))
            worst = max(worst, sum(ImageStat.Stat(block).mean) / 3)
    return worst


def compare(shot, frame):
    """Share of pixels off by more than the tolerance in any channel, the
    mean difference per channel, and a picture of the differences."""
    if shot.size != frame.size:
        raise Failure(f"the picture is {shot.size}, the sim's frame {frame.size}")
    diff = ImageChops.difference(shot, frame)
    r, g, b = Image.eval(diff, lambda v: 255 if v > PIXEL_TOLERANCE else 0).split()
    off = ImageChops.lighter(ImageChops.lighter(r, g), b)
    share = off.histogram()[255] / (shot.width * shot.height)
    counts = diff.histogram()
    total = sum((i % 256) * n for i, n in enumerate(counts))
    return share, total / (3 * shot.width * shot.height), diff


class WaylandSession:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix=f"tolvane-wayland-{os.getpid()}-")
        self.sway = None
        self.game = None
        self.shots = 0
        self.frames = {}

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait(timeout=10)
        if self.sway is not None:
            self.sway.close()
        shutil.rmtree(self.work, ignore_errors=True)

    # The sim's frames.

    def frame(self, name, scale, lines):
        key = (name, scale)
        if key not in self.frames:
            script = os.path.join(self.work, f"{name}-{scale}.txt")
            path = os.path.join(self.work, f"{name}-{scale}.png")
            with open(script, "w") as f:
                f.write("\n".join(lines + [f"frame {path}"]) + "\n")
            result = subprocess.run([self.args.sim, "--scale", str(scale), script], cwd=self.work, timeout=120,
                                    capture_output=True, text=True)
            if result.returncode != 0:
                raise Failure(f"tolvane-sim {name} at {scale} failed: {result.stderr.strip()}")
            self.frames[key] = Image.open(path).convert("RGB")
        return self.frames[key]

    def start_frame(self, scale):
        return self.frame("start", scale, [f"move {REST_X} {REST_Y}", "tick"])

    def moved_lines(self):
        return ["click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"]

    def moved_frame(self, scale):
        return self.frame("moved", scale, self.moved_lines())

    def hover_frame(self, scale, x=HOVER_X):
        return self.frame(f"hover{x}", scale, self.moved_lines() + [f"move {x} {HOVER_Y}", "tick"])

    # The game's picture.

    def capture(self, name, keep):
        width, height, rgb = self.sway.capture()
        shot = Image.frombytes("RGB", (width, height), rgb)
        path = None
        if keep:
            self.shots += 1
            path = os.path.join(self.args.out, f"{self.shots:02d}-{name}.png")
            shot.save(path)
        return shot, path

    def scales(self, fullscreen):
        """The scale the game draws its picture at (its window's pixels per
        unit, the output's scale, times the picture's placement in them), and
        the scale the picture shows at on the output."""
        pixels = self.sway.scale
        drawn = pixels
        if fullscreen:
            rect = self.sway.output()["rect"]
            drawn = min(rect["width"] * pixels / 640, rect["height"] * pixels / 480)
        return drawn, drawn * self.sway.scale / pixels

    def client_area(self, shot, shown):
        """The picture's client area in the capture: the window's content at
        the output's scale, the picture centred in it."""
        x, y, width, height = self.sway.content(self.sway.window(self.node))
        s = self.sway.scale
        left, top = round(x * s), round(y * s)
        pw, ph = round(640 * shown), round(480 * shown)
        left += (round(width * s) - pw) // 2
        top += (round(height * s) - ph) // 2
        return shot.crop((left, top + round(MENU_BAR * shown), left + pw, top + ph))

    def judge(self, shot, frame_at, fullscreen, rival_at=None, region=None):
        """Whether the picture in the capture is the sim's frame_at(scale).
        Pixel for pixel where the game draws at a whole scale that the output
        shows as it is. Otherwise (fullscreen at 2.25, windowed at 1.5)
        against the sim's frame at the next whole
        scale, resized to the picture's size: its mean difference must be
        small in every block and smaller overall than that of a rival frame,
        by default the frame the game would show if it drew one pixel a
        unit. region (picture pixels of the client area) limits the
        comparison."""
        drawn, shown = self.scales(fullscreen)
        board = board_part(self.client_area(shot, shown), shown)
        if drawn == shown and drawn == int(drawn):
            share, _, diff = compare(board, board_part(frame_at(int(drawn)), drawn))
            return (share <= SHARE_TOLERANCE, f"{share:.3%} of the board differs from tolvane-sim --scale {drawn:g}",
                    diff)
        size = (round(640 * shown), round(460 * shown))

        def resized(frame, how):
            part = board_part(frame.resize(size, how), shown)
            if region is None:
                return part
            return part.crop(tuple(round(v * shown) for v in region))
        if region is not None:
            board = board.crop(tuple(round(v * shown) for v in region))
        pixels = math.ceil(self.sway.scale)
        if rival_at is None:
            def rival_at(_):
                return frame_at(max(1, math.ceil(drawn / pixels)))
            rival_how = Image.NEAREST
            rival_name = f"the picture drawn one pixel a unit, enlarged"
        else:
            rival_how = Image.BILINEAR
            rival_name = "the rival frame"
        expected = resized(frame_at(math.ceil(drawn)), Image.BILINEAR)
        _, mean, diff = compare(board, expected)
        worst = worst_block(diff, max(1, round(32 * shown)))
        _, rival_mean, _ = compare(board, resized(rival_at(math.ceil(drawn)), rival_how))
        text = (f"mean difference {mean:.2f} (in the worst block {worst:.2f}) from tolvane-sim --scale "
                f"{math.ceil(drawn)} resized to {shown:g}, {rival_mean:.2f} from {rival_name}")
        return worst <= RESIZED_BLOCK_LIMIT and mean < rival_mean, text, diff

    def check(self, name, frame_at, fullscreen, seconds, rival_at=None, region=None):
        """Waits until the picture matches the sim's frame (see judge). Keeps
        the last capture and its differences."""
        deadline = time.monotonic() + seconds
        started = time.monotonic()
        while True:
            if self.game.poll() is not None:
                raise Failure(f"{name}: the game ended early with status {self.game.returncode}")
            shot, _ = self.capture(name, keep=False)
            if self.judge(shot, frame_at, fullscreen, rival_at, region)[0] or time.monotonic() > deadline:
                break
            time.sleep(0.3)
        shot, path = self.capture(name, keep=True)
        good, text, diff = self.judge(shot, frame_at, fullscreen, rival_at, region)
        diff.save(path.replace(".png", "-diff.png"))
        log(f"{name}: {text} (after {time.monotonic() - started:.1f} s) -> {path}")
        if not good:
            raise Failure(f"{name}: {text}")

    # Driving the game.

    def to_output(self, x, y):
        """A picture pixel's centre in the windowed game as output units."""
        node = self.sway.window(self.node)
        left, top, _, _ = self.sway.content(node)
        return left + x + 0.5, top + y + 0.5

    def move_client(self, x, y):
        self.sway.move(*self.to_output(x, MENU_BAR + y))

    def rest_off_window(self):
        """The pointer rests off the board, then leaves the window, so that
        grim's capture shows no cursor over it; the game keeps the rest."""
        self.move_client(REST_X, REST_Y)
        time.sleep(0.2)
        rect = self.sway.output()["rect"]
        self.sway.move(rect["width"] - 2, rect["height"] - 2)

    def click_cell(self, cell):
        self.move_client(32 + 64 * (cell % 9) + 32, 48 + 64 * (cell // 9) + 32)
        self.sway.click()

    def wait_size(self, width, height, what, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            node = self.sway.window(self.node)
            size = self.sway.content(node)[2:]
            if size == (width, height) or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        log(f"{what}: window {size[0]}x{size[1]} units, fullscreen {node.get('fullscreen_mode')}")
        if size != (width, height):
            raise Failure(f"{what}: the window is {size[0]}x{size[1]}, not {width}x{height}")

    def play_at(self, scale):
        self.sway.set_scale(scale)
        output = self.sway.output()
        log(f"output scale {output['scale']:g}: {output['rect']['width']}x{output['rect']['height']} units")
        config = tempfile.mkdtemp(prefix="config-", dir=self.work)
        # Settings and the kept game of this start alone.
        extra = {}
        slow_report = None
        if scale == 1 and self.args.slow_release:
            slow_report = os.path.join(self.work, "slow-release.txt")
            extra = {"LD_PRELOAD": self.args.slow_release, "TOLVANE_SLOW_RELEASE_MS": "40",
                     "TOLVANE_SLOW_RELEASE_REPORT": slow_report}
        if scale != int(scale):
            extra["WAYLAND_DEBUG"] = "client"
        env = self.sway.client_env(SDL_VIDEODRIVER="wayland", XDG_CONFIG_HOME=config,
                                   XDG_DATA_HOME=os.path.join(config, "data"), **extra)
        tag = f"{scale:g}x"
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=env, stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(self.args.out, f"{tag}-stdout.txt"), "w"),
                                     stderr=open(os.path.join(self.args.out, f"{tag}-stderr.txt"), "w"))
        node = self.sway.wait_window("Tolvane~", self.game)
        self.node = node["id"]
        log(f"window: app id {node.get('app_id')!r}, shell {node.get('shell')}")
        if node.get("app_id") != APP_ID:
            raise Failure(f"the window's app id is {node.get('app_id')!r}, not {APP_ID}")
        self.wait_size(640, 480, f"{tag} first start")
        check_without_gl(self.game.pid, tag)
        self.rest_off_window()
        self.check(f"{tag}-start", self.start_frame, False, 20)

        self.click_cell(10)
        time.sleep(0.3)
        self.click_cell(11)
        self.rest_off_window()
        self.check(f"{tag}-after-move", self.moved_frame, False, 240)
        if slow_report is not None:
            # The compositor shows again only what a commit damages: moved
            # away and back, the window is drawn whole from the buffer last
            # committed, which must hold every change of the frames drawn
            # into the other buffers.
            for x in (40, 0):
                self.sway.msg(f"[con_id={self.node}] move position {x} 0")
                time.sleep(0.3)
            self.check(f"{tag}-after-move-drawn-whole", self.moved_frame, False, 20)

        self.sway.key("F11")
        rect = self.sway.output()["rect"]
        self.wait_size(rect["width"], rect["height"], f"{tag} F11")
        # The pointer on cell 13's first picture column, then on the last
        # column before it, which is cell 12's: the units nearest the edge
        # whose centres lie in those columns' window pixels.
        # Counted in whole pixels per unit: at 1.5 two pixels a unit and the
        # picture at 3 stand for the window's 1.5 and its 2.25, units falling
        # on the same picture pixels.
        pixels = math.ceil(scale)
        drawn = min(rect["width"] * pixels / 640, rect["height"] * pixels / 480)
        left = (rect["width"] * pixels - round(640 * drawn)) // 2
        top = (rect["height"] * pixels - round(480 * drawn)) // 2
        edge_x = left + math.ceil(HOVER_X * drawn)  # the column's first window pixel
        edge_y = top + math.ceil((MENU_BAR + HOVER_Y) * drawn)

        def centre(unit):
            return (2 * unit + 1) * pixels // 2

        at = min(u for u in range(edge_x // pixels - 2, edge_x // pixels + 3) if centre(u) >= edge_x)
        before = max(u for u in range(edge_x // pixels - 3, edge_x // pixels + 2) if centre(u) < edge_x)
        row = min(u for u in range(edge_y // pixels - 2, edge_y // pixels + 3) if centre(u) >= edge_y)
        # Cells 12 and 13 and a little around them, in client pixels.
        cells = (32 + 64 * 3 - 8, 48 + 64 - 8, 32 + 64 * 5 + 8, 48 + 128 + 8)
        for unit, column, other, name in ((at, HOVER_X, HOVER_X - 1, "cell-13"),
                                          (before, HOVER_X - 1, HOVER_X, "cell-12")):
            self.sway.move(unit + 0.5, row + 0.5)
            self.check(f"{tag}-fullscreen-hover-{name}", lambda s, c=column: self.hover_frame(s, c), True, 20,
                       rival_at=lambda s, c=other: self.hover_frame(s, c), region=cells)

        self.sway.key("F11")
        self.wait_size(640, 480, f"{tag} F11 again")
        self.rest_off_window()
        self.check(f"{tag}-restored", self.moved_frame, False, 20)

        started = time.monotonic()
        self.sway.key("Escape")
        try:
            status = self.game.wait(timeout=1.0)
        except subprocess.TimeoutExpired:
            raise Failure(f"{tag}: the game did not end within a second of Escape")
        log(f"{tag}: ended {time.monotonic() - started:.3f} s after Escape with status {status}")
        if status != 0:
            raise Failure(f"{tag}: exit status {status} after Escape")
        if slow_report is not None:
            check_slow_release(slow_report)
        if "WAYLAND_DEBUG" in extra:
            check_viewport(os.path.join(self.args.out, f"{tag}-stderr.txt"), scale)

    def play_installed(self):
        """The game installed from the build folder: its window without OpenGL."""
        prefix = os.path.join(self.work, "prefix")
        subprocess.run(["cmake", "--install", self.args.build, "--prefix", prefix], check=True, timeout=120,
                       stdout=subprocess.DEVNULL)
        env = self.sway.client_env(SDL_VIDEODRIVER="wayland", XDG_CONFIG_HOME=os.path.join(self.work, "installed"),
                                   XDG_DATA_HOME=os.path.join(self.work, "installed", "data"))
        # From / with the data of the prefix alone.
        self.game = subprocess.Popen([os.path.join(prefix, "bin", "tolvane")], cwd="/", env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.args.out, "installed-stderr.txt"), "w"))
        node = self.sway.wait_window("Tolvane~", self.game)
        self.node = node["id"]
        self.wait_size(640, 480, "installed")
        check_without_gl(self.game.pid, "installed")
        self.sway.key("Escape")
        status = self.game.wait(timeout=5)
        if status != 0:
            raise Failure(f"installed: exit status {status} after Escape")

    def play(self):
        os.makedirs(self.args.out, exist_ok=True)
        for old in os.listdir(self.args.out):
            if old.endswith(".png"):
                os.remove(os.path.join(self.args.out, old))
        for name in os.listdir(self.args.resources):
            if name.startswith("tile") or name.startswith("icon"):
                shutil.copy(os.path.join(self.args.resources, name), self.work)
        self.sway = Sway(self.args.input).__enter__()
        for scale in self.args.scales:
            self.play_at(scale)
        if self.args.build is not None:
            self.play_installed()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("game", "sim", "input", "resources", "out"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--scales", default="1,2,1.5")
    parser.add_argument("--build")
    parser.add_argument("--slow-release")
    args = parser.parse_args()
    for name in ("game", "sim", "input", "resources", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.slow_release:
        args.slow_release = os.path.abspath(args.slow_release)
    args.scales = [float(s) for s in args.scales.split(",")]
    return play_session(WaylandSession(args), "wayland end-to-end: passed")


if __name__ == "__main__":
    sys.exit(main())
