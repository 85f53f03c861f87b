#!/usr/bin/env python3
"""Installs, starts and uninstalls the Windows installer silently under Wine in a fresh prefix, checking files and registry.

The installer's /S /D= installs into a folder with a space in its name;
then every file of the zip must be there byte for byte, with the
uninstaller, the Start-menu shortcut and the Apps & Features entry
(DisplayName, DisplayVersion, Publisher, DisplayIcon, UninstallString). The
installed game starts in Xvfb with openbox, shows its window and ends with
status 0 on Escape. The silent uninstall must then remove every file, the
folder, the shortcut and the entry. Exit codes are not trusted alone: a
failed install can end with status 0.

Python's standard library and PIL, besides Wine, Xvfb, openbox and xdotool.
"""

import argparse
import os
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_common import WineWorld, log  # noqa: E402
from game_window import Failure, run  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane"
# Under C:, so that its path holds a space as Program Files does.
FOLDER = r"C:\Tolvane Games\Tolvane"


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--installer", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    world = WineWorld("wine-installer")
    game = None
    try:
        world.start_display()
        world.make_prefix()
        folder = world.c_drive("Tolvane Games", "Tolvane")
        # /D= is the last argument and is never quoted, spaces and all; wine
        # quotes an argument with a space, so a batch file starts it.
        installer = "Z:" + os.path.abspath(args.installer).replace("/", "\\")
        batch = os.path.join(world.root, "install.bat")
        with open(batch, "w", newline="\r\n") as f:
            f.write(f'@"{installer}" /S /D={FOLDER}\nexit /b %errorlevel%\n')
        result = world.wine("cmd", "/c", "Z:" + batch.replace("/", "\\"), timeout=120)
        wait_for_wine(world)
        log(f"installer ended with status {result.returncode}")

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

        shortcut = world.c_drive("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Tolvane.lnk")
        if not os.path.isfile(shortcut):
            raise Failure(f"no Start-menu shortcut at {shortcut}")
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
        log(f"Start-menu shortcut and Apps & Features entry: {values}")

        game = subprocess.Popen(["wine", os.path.join(folder, "tolvane.exe")], cwd=world.root, env=world.env(),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = run(world.env(), "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=60)
        window = found.split()[0]
        run(world.env(), "xdotool", "windowactivate", "--sync", window, timeout=20)
        time.sleep(1.0)
        run(world.env(), "xdotool", "key", "Escape")
        try:
            status = game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the installed game did not end within 15 s of Escape")
        if status != 0:
            raise Failure(f"the installed game ended with status {status}")
        log("the installed game opened its window and ended with status 0")
        wait_for_wine(world)

        result = world.wine(os.path.join(folder, "uninstall.exe"), "/S", timeout=120)
        wait_for_wine(world)
        log(f"uninstaller ended with status {result.returncode}")
        left = [p for p in (folder, shortcut) if os.path.lexists(p)]
        if left:
            raise Failure(f"the uninstaller left {left}")
        if registry_values(world) is not None:
            raise Failure(f"the uninstaller left the entry {UNINSTALL_KEY}")
        log("the uninstaller removed the files, the folder, the shortcut and the entry")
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
