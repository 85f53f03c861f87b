#!/usr/bin/env python3
"""Installs, starts and uninstalls the Windows installer under Wine in a fresh prefix, checking files and registry.

The installer's first page (the Modern UI's welcome page, with the side
picture and Tolvane's name) is screenshotted, then the installer is
cancelled. Its /S /D= installs into a folder with a space in its name whose
parent does not stand yet; then every file of the zip must be there byte
for byte, with the uninstaller, the Start-menu and desktop shortcuts and the
Apps & Features entry (DisplayName, DisplayVersion, Publisher, DisplayIcon,
UninstallString). The installed game starts in Xvfb with openbox, shows
its window and ends with status 0 on Escape, leaving its files in
%APPDATA%\\Tolvane. The silent uninstall must then remove every file, the
folder and the parent the installer made, the shortcuts and the entry, and
keep the player's files. A parent that stood before the install stays. At
last the uninstaller run by hand, answered Yes when it asks about the
saved game and scores, removes %APPDATA%\\Tolvane as well. Exit codes are
not trusted alone: a failed install can end with status 0. Screenshots go
to the --out folder.

Python's standard library and PIL, besides Wine, Xvfb, openbox, xdotool
and ImageMagick's import.
"""

import argparse
import os
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_common import WineWorld, log  # noqa: E402
from game_window import Failure, run, screenshot  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane"
# Under C:, so that its path holds a space as Program Files does; its
# parent does not stand before the install.
FOLDER = r"C:\Tolvane Games\Tolvane"
# One whose parent stands, empty, before the install.
STANDING_PARENT = r"C:\Games"


def registry_values(world):
    """The uninstall entry's values, or None when there is no entry."""
    result = world.wine("reg", "query", UNINSTALL_KEY, timeout=60)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2] if len(parts) == 3 else ""
    return values


def wait_for_wine(world):
    """Until every program of the prefix has ended (an uninstaller runs on
    as a copy of itself after the one started has returned)."""
    subprocess.run(["wineserver", "-w"], env=world.env(), timeout=120, capture_output=True)


def unix_path(world, windows_path):
    return world.c_drive(*windows_path[3:].split("\\"))


def silent_install(world, installer, folder):
    """/D= is the last argument and is never quoted, spaces and all; wine
    quotes an argument with a space, so a batch file starts it."""
    batch = os.path.join(world.root, "install.bat")
    with open(batch, "w", newline="\r\n") as f:
        f.write(f'@"{installer}" /S /D={folder}\nexit /b %errorlevel%\n')
    result = world.wine("cmd", "/c", "Z:" + batch.replace("/", "\\"), timeout=120)
    wait_for_wine(world)
    log(f"silent install into {folder} ended with status {result.returncode}")


def silent_uninstall(world, folder):
    result = world.wine(os.path.join(unix_path(world, folder), "uninstall.exe"), "/S", timeout=120)
    wait_for_wine(world)
    log(f"silent uninstall ended with status {result.returncode}")


def window_of(world, pattern, timeout=60):
    found = run(world.env(), "xdotool", "search", "--sync", "--name", pattern, timeout=timeout)
    return found.split()[-1]


def key(world, window, name):
    run(world.env(), "xdotool", "windowactivate", "--sync", window, timeout=20)
    time.sleep(0.3)
    run(world.env(), "xdotool", "key", "--window", window, name)


def welcome_page(world, installer, out):
    """The installer's first page, looked at and then cancelled."""
    setup = subprocess.Popen(["wine", installer], cwd=world.root, env=world.env(), stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = window_of(world, "^Tolvane .* Setup$")
        run(world.env(), "xdotool", "windowactivate", "--sync", window, timeout=20)
        time.sleep(1.5)
        path = os.path.join(out, "01-installer-welcome.png")
        width, height, _ = screenshot(world.env(), path)
        title = run(world.env(), "xdotool", "getwindowname", window).strip()
        log(f"installer's first page, window {title!r}: {path} ({width}x{height})")
        # Cancel, and yes to the question whether to quit.
        key(world, window, "Escape")
        time.sleep(1.0)
        run(world.env(), "xdotool", "key", "Return")
        setup.wait(timeout=30)
    finally:
        if setup.poll() is None:
            setup.kill()
            setup.wait(timeout=10)
    wait_for_wine(world)
    if os.path.lexists(unix_path(world, FOLDER)) or registry_values(world) is not None:
        raise Failure("the cancelled installer installed something")


def check_installed(world, args, folder):
    with zipfile.ZipFile(args.zip) as archive:
        packed = {name.split("/", 1)[1]: archive.read(name) for name in archive.namelist()
                  if not name.endswith("/")}
    for name, data in sorted(packed.items()):
        path = os.path.join(folder, *name.split("/"))
        if not os.path.isfile(path):
            raise Failure(f"the installer left out {name}")
        with open(path, "rb") as f:
            if f.read() != data:
                raise Failure(f"the installed {name} is not the zip's")
    installed = sorted(os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
                       for d, _, files in os.walk(folder) for f in files)
    expected = sorted(list(packed) + ["uninstall.exe"])
    if installed != expected:
        raise Failure(f"installed {installed}, expected {expected}")
    log(f"installed the {len(packed)} files of the zip and the uninstaller into {FOLDER}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--installer", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.endswith(".png"):
            os.remove(os.path.join(args.out, old))
    world = WineWorld("wine-installer")
    game = None
    try:
        world.start_display()
        world.make_prefix()
        installer = "Z:" + os.path.abspath(args.installer).replace("/", "\\")
        welcome_page(world, installer, args.out)

        folder = unix_path(world, FOLDER)
        made_parent = os.path.dirname(folder)
        if os.path.lexists(made_parent):
            raise Failure(f"{made_parent} stands before the install")
        silent_install(world, installer, FOLDER)
        check_installed(world, args, folder)
        shortcuts = [world.c_drive("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Tolvane.lnk"),
                     world.c_drive("users", "Public", "Desktop", "Tolvane.lnk")]
        for shortcut in shortcuts:
            if not os.path.isfile(shortcut):
                raise Failure(f"no shortcut at {shortcut}")
        values = registry_values(world)
        if values is None:
            raise Failure(f"no uninstall entry {UNINSTALL_KEY}")
        wanted = {
            "DisplayName": "Tolvane",
            "DisplayVersion": args.version,
            "Publisher": "The Tolvane developers",
            "DisplayIcon": FOLDER + r"\tolvane.exe,0",
            "UninstallString": '"' + FOLDER + r'\uninstall.exe"',
        }
        for name, value in wanted.items():
            if values.get(name) != value:
                raise Failure(f"the uninstall entry's {name} is {values.get(name)!r}, not {value!r}")
        log(f"Start-menu and desktop shortcuts and Apps & Features entry: {values}")

        game = subprocess.Popen(["wine", os.path.join(folder, "tolvane.exe")], cwd=world.root, env=world.env(),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = window_of(world, "^Tolvane~")
        run(world.env(), "xdotool", "windowactivate", "--sync", window, timeout=20)
        time.sleep(1.0)
        run(world.env(), "xdotool", "key", "Escape")
        try:
            status = game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the installed game did not end within 15 s of Escape")
        if status != 0:
            raise Failure(f"the installed game ended with status {status}")
        wait_for_wine(world)
        player = os.path.join(world.user_folder(), "AppData", "Roaming", "Tolvane")
        kept = sorted(os.listdir(player)) if os.path.isdir(player) else []
        if "settings" not in kept or "game" not in kept:
            raise Failure(f"the installed game left {kept} in %APPDATA%\\Tolvane, not its game and settings")
        log(f"the installed game opened its window, ended with status 0 and keeps {kept}")

        silent_uninstall(world, FOLDER)
        left = [p for p in [folder, made_parent] + shortcuts if os.path.lexists(p)]
        if left:
            raise Failure(f"the uninstaller left {left}")
        if registry_values(world) is not None:
            raise Failure(f"the uninstaller left the entry {UNINSTALL_KEY}")
        if sorted(os.listdir(player)) != kept:
            raise Failure(f"the silent uninstall did not keep the player's {kept}: {os.listdir(player)}")
        log("the silent uninstall removed the files, the folder and the parent it made, the shortcuts and"
            " the entry, and kept the player's files")

        standing = unix_path(world, STANDING_PARENT)
        os.makedirs(standing)
        silent_install(world, installer, STANDING_PARENT + r"\Tolvane")
        if not os.path.isfile(os.path.join(standing, "Tolvane", "tolvane.exe")):
            raise Failure(f"nothing installed into {STANDING_PARENT}\\Tolvane")
        silent_uninstall(world, STANDING_PARENT + r"\Tolvane")
        if os.path.lexists(os.path.join(standing, "Tolvane")) or not os.path.isdir(standing):
            raise Failure(f"the uninstall did not remove {STANDING_PARENT}\\Tolvane alone, keeping the"
                          f" {STANDING_PARENT} that stood before")
        log(f"a parent that stood before the install ({STANDING_PARENT}) stays")

        silent_install(world, installer, FOLDER)
        uninstaller = subprocess.Popen(["wine", os.path.join(folder, "uninstall.exe")], cwd=world.root,
                                       env=world.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        try:
            window = window_of(world, "^Tolvane .* Uninstall")
            time.sleep(1.0)
            key(world, window, "Return")
            # The question is a window of its own beside the uninstaller's;
            # one found may go away before the key reaches it (Wine's
            # short-lived helper windows share the name), so Yes is given to
            # what stands until the player's files are gone.
            asked = False
            deadline = time.monotonic() + 30
            while os.path.lexists(player) and time.monotonic() < deadline:
                time.sleep(0.5)
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tolvane .* Uninstall"],
                                       env=world.env(), capture_output=True, text=True, timeout=20).stdout.split()
                for question in [w for w in found if w != window]:
                    activated = subprocess.run(["xdotool", "windowactivate", "--sync", question], env=world.env(),
                                               capture_output=True, timeout=20)
                    if activated.returncode != 0:
                        continue
                    if not asked:
                        path = os.path.join(args.out, "02-uninstaller-question.png")
                        screenshot(world.env(), path)
                        log(f"the uninstaller asks about the player's files: {path}")
                        asked = True
                    subprocess.run(["xdotool", "key", "y"], env=world.env(), capture_output=True, timeout=20)
                    time.sleep(1.0)
                    break
            if not asked:
                raise Failure("the uninstaller run by hand asked nothing about the player's files")
            path = os.path.join(args.out, "03-uninstaller-done.png")
            screenshot(world.env(), path)
            # Close on the last page, on whichever uninstaller window stands
            # (a window that went away meanwhile is no failure), until none
            # does: the uninstaller started returns at once, its copy in the
            # temporary folder runs the pages.
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline:
                found = subprocess.run(["xdotool", "search", "--name", "^Tolvane .* Uninstall"], env=world.env(),
                                       capture_output=True, text=True, timeout=20).stdout.split()
                if not found:
                    break
                for standing in found:
                    subprocess.run(["xdotool", "windowactivate", "--sync", standing], env=world.env(),
                                   capture_output=True, timeout=20)
                    subprocess.run(["xdotool", "key", "--window", standing, "Return"], env=world.env(),
                                   capture_output=True, timeout=20)
                time.sleep(0.5)
            uninstaller.wait(timeout=10)
        finally:
            if uninstaller.poll() is None:
                uninstaller.kill()
                uninstaller.wait(timeout=10)
        wait_for_wine(world)
        left = [p for p in [folder, made_parent, player] + shortcuts if os.path.lexists(p)]
        if left:
            raise Failure(f"the uninstaller run by hand and answered Yes left {left}")
        log("the uninstaller run by hand and answered Yes removed the player's files too")
        world.check_nothing_outside()
    except (Failure, OSError, subprocess.TimeoutExpired) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait(timeout=10)
        world.close()
    print("windows installer under wine: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
