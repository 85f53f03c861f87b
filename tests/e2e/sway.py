"""A private Wayland compositor for tests: headless sway with the pixman
renderer, one output, and tolvane-wl-input's virtual pointer and keyboard
kept open for the whole session. Everything has a timeout; nothing is left
running.

sway refuses to run as root: as root (CI) it runs as the unprivileged user
'nobody' through setpriv, with its runtime folder and home in the
session's own temporary folder, handed to that user. Clients of the test
(the game, grim) run as the caller and reach its socket by path.

Windows are made floating without borders and put at (0, 0), where the
game has always opened; a window's picture is read from grim's capture of
the whole output, at the output's scale.
"""

import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from xserver import Failure

OUTPUT = "HEADLESS-1"

CONFIG = """\
output {output} resolution {width}x{height} scale {scale}
for_window [title=".*"] floating enable, border none, move position 0 0
default_floating_border none
focus_follows_mouse no
seat seat0 hide_cursor 0
exec sh -c 'echo "$DISPLAY" > {folder}/xdisplay'
"""

# Linux input codes of the keys the tests press.
KEYS = {"Escape": 1, "Return": 28, "F11": 87, "LeftAlt": 56}


def read_ppm(data):
    """(width, height, rgb) of a binary PPM."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("grim gave no 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    if len(pixels) != width * height * 3:
        raise Failure("grim's capture is cut short")
    return width, height, pixels


class Sway:
    def __init__(self, input_client, width=1920, height=1080, scale=1):
        self.input_client = input_client
        self.width, self.height, self.scale = width, height, scale
        self.proc = None
        self.input = None
        self.folder = None

    # Start and end.

    def __enter__(self):
        for tool in ("sway", "swaymsg", "grim"):
            if shutil.which(tool) is None:
                raise Failure(f"{tool} is not installed (tools/setup.sh installs sway and grim)")
        self.folder = tempfile.mkdtemp(prefix=f"tolvane-sway-{os.getpid()}-")
        self.runtime = os.path.join(self.folder, "run")
        home = os.path.join(self.folder, "home")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(home, 0o700)
        config = os.path.join(self.folder, "config")
        with open(config, "w") as f:
            f.write(CONFIG.format(output=OUTPUT, width=self.width, height=self.height, scale=self.scale,
                                  folder=self.folder))
        command = ["sway", "-c", config]
        self.as_user = []
        if os.geteuid() == 0:
            try:
                user = pwd.getpwnam("nobody")
            except KeyError:
                raise Failure("sway refuses root, and there is no user 'nobody' to run it as")
            os.chmod(self.folder, 0o755)
            for path in (self.folder, self.runtime, home, config):
                os.chown(path, user.pw_uid, user.pw_gid)
            self.as_user = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", "--"]
            command = self.as_user + command
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_HEADLESS_OUTPUTS": "1"}
        self.log = open(os.path.join(self.folder, "sway.log"), "w")
        self.proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 20
        self.socket = self.ipc = None
        while time.monotonic() < deadline and (self.socket is None or self.ipc is None):
            if self.proc.poll() is not None:
                raise Failure(f"sway ended at start-up with status {self.proc.returncode}: {self.log_tail()}")
            names = os.listdir(self.runtime)
            self.socket = next((os.path.join(self.runtime, n) for n in names
                                if n.startswith("wayland-") and not n.endswith(".lock")), None)
            self.ipc = next((os.path.join(self.runtime, n) for n in names if n.startswith("sway-ipc.")), None)
            time.sleep(0.05)
        if self.socket is None or self.ipc is None:
            raise Failure("sway made no Wayland or IPC socket within 20 s")
        self.input = subprocess.Popen([self.input_client], env=self.client_env(), stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, text=True, bufsize=1)
        if self.input.stdout.readline().strip() != "ready":
            raise Failure("tolvane-wl-input made no pointer and keyboard")
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.input is not None:
            self.input.stdin.close()
            try:
                self.input.wait(5)
            except subprocess.TimeoutExpired:
                self.input.kill()
                self.input.wait()
            self.input = None
        if self.proc is not None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc = None
            self.log.close()
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

    def log_tail(self):
        self.log.flush()
        with open(os.path.join(self.folder, "sway.log")) as f:
            return " | ".join(f.read().splitlines()[-5:])

    # Talking to sway.

    def client_env(self, **extra):
        """The environment of a client of this compositor: the caller's, with
        the socket by its full path and no X display, unless extra says so."""
        env = dict(os.environ)
        for name in ("DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_VIDEO_WAYLAND_WMCLASS",
                     "SDL_VIDEO_X11_WMCLASS", "GDK_SCALE", "TOLVANE_TICK_LOG"):
            env.pop(name, None)
        env["WAYLAND_DISPLAY"] = self.socket
        env["XDG_RUNTIME_DIR"] = self.runtime
        env.update(extra)
        return env

    def xdisplay(self, timeout=10):
        """The X display of sway's XWayland, open to the caller: XWayland lets
        in only its own user, and sway's is not the caller when it is root."""
        path = os.path.join(self.folder, "xdisplay")
        deadline = time.monotonic() + timeout
        value = ""
        while time.monotonic() < deadline and not value:
            if os.path.exists(path):
                with open(path) as f:
                    value = f.read().strip()
            time.sleep(0.05)
        if not value:
            raise Failure("sway named no XWayland display")
        if self.as_user:
            caller = pwd.getpwuid(os.geteuid()).pw_name
            result = subprocess.run(self.as_user + ["xhost", f"+si:localuser:{caller}"], capture_output=True,
                                    text=True, timeout=20, env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                                                                "DISPLAY": value})
            if result.returncode != 0:
                raise Failure(f"xhost on XWayland failed: {result.stderr.strip()}")
        return value

    def msg(self, *args, kind=None):
        command = ["swaymsg", "-s", self.ipc, "-r"]
        if kind is not None:
            command += ["-t", kind]
        result = subprocess.run(command + list(args), capture_output=True, text=True, timeout=10)
        if result.returncode != 0:
            raise Failure(f"swaymsg {' '.join(args)} failed: {result.stdout.strip()} {result.stderr.strip()}")
        return json.loads(result.stdout) if result.stdout.strip() else None

    def set_scale(self, scale):
        self.msg(f"output {OUTPUT} scale {scale}")
        self.scale = scale

    def output(self):
        """The output as sway has it: its logical rect and its scale."""
        for output in self.msg(kind="get_outputs"):
            if output["name"] == OUTPUT:
                return output
        raise Failure(f"sway has no output {OUTPUT}")

    def windows(self):
        """Every window in the tree, tiled, floating or fullscreen."""
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and (node.get("app_id") is not None or
                                                                 node.get("window_properties")):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.msg(kind="get_tree"))
        return found

    def wait_window(self, title_start, proc=None, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for node in self.windows():
                if (node.get("name") or "").startswith(title_start):
                    return node
            if proc is not None and proc.poll() is not None:
                raise Failure(f"the game ended with status {proc.returncode} before its window appeared")
            time.sleep(0.05)
        raise Failure(f"no window titled '{title_start}...' within {timeout} s")

    def window(self, node_id):
        for node in self.windows():
            if node["id"] == node_id:
                return node
        raise Failure("the window has gone")

    @staticmethod
    def content(node):
        """The window's own surface in logical units: x, y, width, height."""
        rect, inner = node["rect"], node["window_rect"]
        return rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"]

    # Input.

    def send(self, line):
        self.input.stdin.write(line + "\n")
        answer = self.input.stdout.readline().strip()
        if answer != "ok":
            raise Failure(f"tolvane-wl-input: {line!r} gave {answer!r}")

    def move(self, x, y):
        """The pointer to (x, y) in logical units of the output."""
        rect = self.output()["rect"]
        self.send(f"move {x:.3f} {y:.3f} {rect['width']} {rect['height']}")

    def click(self):
        self.send("click")

    def key(self, name):
        self.send(f"key {KEYS[name]}")

    # Pictures.

    def capture(self):
        """The whole output at its scale, as (width, height, rgb)."""
        result = subprocess.run(["grim", "-o", OUTPUT, "-t", "ppm", "-"], env=self.client_env(),
                                capture_output=True, timeout=20)
        if result.returncode != 0:
            raise Failure(f"grim failed: {result.stderr.decode(errors='replace').strip()}")
        return read_ppm(result.stdout)
