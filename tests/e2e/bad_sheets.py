"""The real game with tile sheets that are missing, broken or odd: an
unusable one gives one line on standard error and exit status 1, with no
crash, no sanitizer report and no window left; a usable one of another size
is scaled and the game runs until Escape; so it does, with one warning,
beside an icon that is no icon (another format, a huge one, a pipe).

Usage: bad_sheets.py TOLVANE_BINARY RESOURCES_DIR"""

import os
import shutil
import subprocess
import struct
import sys
import time
from io import BytesIO

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
from xserver import XServer, temp_game_dir  # noqa: E402

WINDOW_NAME = "Tolvane"


def png(width, height, rgba=(200, 40, 40, 255)):
    """A plain PNG of one colour."""
    out = BytesIO()
    Image.new("RGBA", (width, height), rgba).save(out, "PNG")
    return out.getvalue()


def make_cases(resources):
    sheet = open(os.path.join(resources, "tile.pdn"), "rb").read()

    def write(data):
        return lambda d: open(os.path.join(d, "tile.pdn"), "wb").write(data)

    def folder(d):
        os.mkdir(os.path.join(d, "tile.pdn"))

    def with_icon(name, data=None, fifo=False):
        def make(d):
            open(os.path.join(d, "tile.pdn"), "wb").write(sheet)
            if fifo:
                os.mkfifo(os.path.join(d, name))
            else:
                open(os.path.join(d, name), "wb").write(data)
        return make

    # A PNG header that claims 12000 by 12000 pixels, and nothing after it.
    huge_icon = png(1, 1)[:16] + struct.pack(">II", 12000, 12000) + bytes([8, 6, 0, 0, 0]) + b"\0" * 4
    svg = b'<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"></svg>\n'

    def unreadable(d):
        path = os.path.join(d, "tile.pdn")
        open(path, "wb").write(sheet)
        os.chmod(path, 0)

    # (name, make, expect, text the message must contain)
    return [
        ("missing", lambda d: None, "refused", "cannot find the tile sheet tile.pdn; looked in"),
        ("empty", write(b""), "refused", "tile.pdn"),
        ("truncated PNG", write(sheet[:200]), "refused", "tile.pdn"),
        ("text file", write(b"this is not an image\n" * 20), "refused", "tile.pdn"),
        ("folder", folder, "refused", "tile.pdn"),
        ("no read permission", unreadable, "refused", "Permission denied"),
        ("1 by 1 image, scaled up", write(png(1, 1)), "runs", ""),
        ("5000 by 5000 image", write(png(5000, 5000)), "refused", "4096"),
        ("valid image of another size", write(png(320, 240)), "runs", ""),
        ("the real sheet", write(sheet), "runs", ""),
        # A bad icon is a warning, and the game goes on without it.
        ("an SVG named icon48.png", with_icon("icon48.png", svg), "runs",
         "icon48.png is not used: not a PNG image"),
        ("a 12000 by 12000 PNG named icon48.png", with_icon("icon48.png", huge_icon), "runs",
         "icon48.png is not used: the image is 12000 by 12000 pixels"),
        ("a pipe named icon48.png", with_icon("icon48.png", fifo=True), "runs",
         "icon48.png is not used: not a regular file"),
        ("a pipe named icon64.png", with_icon("icon64.png", fifo=True), "runs",
         "icon64.png is not used: not a regular file"),
    ]


def check_refused(name, result, must_contain, failures):
    lines = result.stderr.splitlines()
    problems = []
    if result.returncode != 1:
        problems.append(f"exit status {result.returncode}, not 1")
    if len(lines) != 1:
        problems.append(f"{len(lines)} lines on standard error, not 1")
    elif not lines[0].startswith("tolvane: ") or must_contain not in lines[0]:
        problems.append(f"message {lines[0]!r} lacks 'tolvane: ' or {must_contain!r}")
    if "Sanitizer" in result.stderr or "runtime error" in result.stderr:
        problems.append("sanitizer report")
    if result.stdout:
        problems.append(f"printed on standard output: {result.stdout[:200]!r}")
    if problems:
        failures.append(f"{name}: " + "; ".join(problems) + f"\n  stderr: {result.stderr[:500]!r}")
        return False
    print(f"ok   {name}: {lines[0]}")
    return True


def main():
    binary, resources = sys.argv[1], sys.argv[2]
    failures = []
    passed = skipped = 0
    as_root = os.geteuid() == 0
    with XServer() as x:
        for name, make, expect, must_contain in make_cases(resources):
            game_dir = temp_game_dir()
            try:
                make(game_dir)
                command = [binary]
                env = x.env()
                if name == "missing":
                    # Run a copy away from the build tree, with data folders
                    # that hold nothing, so that no other tile.pdn is found.
                    own_copy = os.path.join(game_dir, "tolvane")
                    shutil.copy2(binary, own_copy)
                    command = [own_copy]
                    env = x.env(XDG_DATA_HOME=os.path.join(game_dir, "home"),
                                XDG_DATA_DIRS=os.path.join(game_dir, "dirs"))
                if name == "no read permission" and as_root:
                    # root reads any file: run the game as nobody instead.
                    if shutil.which("setpriv") is None:
                        print(f"skip {name}: running as root without setpriv")
                        skipped += 1
                        continue
                    # The build may lie where nobody cannot reach (a clone
                    # under /root): run a copy from the game's own folder.
                    os.chmod(game_dir, 0o755)
                    own_copy = os.path.join(game_dir, "tolvane")
                    shutil.copy2(binary, own_copy)
                    os.chmod(own_copy, 0o755)
                    command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", own_copy]
                if expect == "refused":
                    result = subprocess.run(command, cwd=game_dir, env=env, capture_output=True,
                                            text=True, timeout=30)
                    refused = check_refused(name, result, must_contain, failures)
                    if x.windows(WINDOW_NAME):
                        failures.append(f"{name}: a window was left open")
                    elif refused:
                        passed += 1
                    continue
                proc = subprocess.Popen(command, cwd=game_dir, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
                try:
                    window = x.wait_window(WINDOW_NAME, proc)
                    if window is None:
                        out, err = proc.communicate(timeout=10)
                        failures.append(f"{name}: no window appeared (status {proc.returncode}): {err[:500]!r}")
                        continue
                    time.sleep(0.5)
                    # Focus, then a real key press and release through the X
                    # server (a key sent to a window that quits on the press
                    # would leave the server thinking Escape is still down).
                    x.run(["xdotool", "windowfocus", "--sync", str(window)], timeout=10)
                    x.run(["xdotool", "key", "Escape"], timeout=10)
                    out, err = proc.communicate(timeout=10)
                    if proc.returncode != 0 or "Sanitizer" in err or "runtime error" in err:
                        failures.append(f"{name}: exit status {proc.returncode}: {err[:500]!r}")
                    elif must_contain and must_contain not in err:
                        failures.append(f"{name}: no warning {must_contain!r} on standard error: {err[:500]!r}")
                    else:
                        print(f"ok   {name}: the game ran and quit with status 0")
                        passed += 1
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
            finally:
                for root, dirs, files in os.walk(game_dir):
                    for entry in dirs + files:
                        os.chmod(os.path.join(root, entry), 0o700)
                shutil.rmtree(game_dir, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    # Every case is counted once, as what it came to.
    failed = len(make_cases(resources)) - passed - skipped
    print(f"bad tile sheets: {passed} passed, {skipped} skipped, {failed} failed")
    return 1 if failures or failed else 0


if __name__ == "__main__":
    sys.exit(main())
