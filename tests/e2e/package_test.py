#!/usr/bin/env python3
"""The Debian package, without installing anything on this machine: cpack
builds it in the build folder, its control fields and its contents are
checked (dpkg-deb -f, -c), lintian reports no errors and no missing
hardening (bind-now, fortified functions, RELRO), and the game extracted
from it (dpkg-deb -x) into a temporary folder starts from / in Xvfb, shows
the board tolvane-sim draws and ends on Escape with status 0.

Usage: package_test.py --build BUILD_DIR --sim TOLVANE_SIM --version VERSION --out OUT_DIR"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installed_game import outcome, play_installed  # noqa: E402
from game_window import Failure  # noqa: E402

APP_ID = "org.tolvane.Tolvane"


def output_of(args, timeout=300, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kwargs)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)}: status {result.returncode}: "
                      f"{(result.stdout + result.stderr).strip()[-2000:]}")
    return result.stdout


def check_fields(deb, version, arch):
    expected = {
        "Package": lambda v: v == "tolvane",
        "Version": lambda v: v == version,
        "Architecture": lambda v: v == arch,
        "Section": lambda v: v == "games",
        "Maintainer": lambda v: v.startswith("The Tolvane developers <"),
        # From the binary's libraries, not a list of ours.
        "Depends": lambda v: all(lib in v for lib in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0",
                                                      "libsdl2-image-2.0-0", "libfontconfig1", "libc6"))
        and "mixer" not in v,
        "Recommends": lambda v: v == "fonts-nanum, libdecor-0-plugin-1-cairo",
        "Description": lambda v: len(v.splitlines()) > 1,
    }
    for field, good in expected.items():
        value = output_of(["dpkg-deb", "-f", deb, field]).strip()
        if not good(value):
            raise Failure(f"control field {field}: {value!r}")
        print(f"{field}: {value.splitlines()[0] if value else ''}")


def check_contents(deb):
    listing = output_of(["dpkg-deb", "-c", deb])
    paths = {line.split()[-1].lstrip(".") for line in listing.splitlines()}
    expected = ["/usr/games/tolvane", "/usr/share/tolvane/tile.pdn", "/usr/share/tolvane/sound-swap.wav",
                f"/usr/share/applications/{APP_ID}.desktop", f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
                "/usr/share/man/man6/tolvane.6.gz", "/usr/share/doc/tolvane/copyright",
                "/usr/share/doc/tolvane/changelog.gz"]
    expected += [f"/usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 32, 48, 64, 128, 256)]
    missing = [p for p in expected if p not in paths]
    if not any(p.startswith("/usr/lib/") and p.endswith("/tolvane/vulkan-stand-in.so") for p in paths):
        missing.append("/usr/lib/.../tolvane/vulkan-stand-in.so")
    if missing:
        raise Failure(f"missing from the package: {missing}")
    outside = [p for p in paths if p != "/" and not p.startswith("/usr/")]
    if outside:
        raise Failure(f"files outside /usr: {outside}")
    print(f"contents: {len(paths)} entries, all expected ones present")


def check_lintian(deb):
    result = subprocess.run(["lintian", "--fail-on", "error", deb], capture_output=True, text=True,
                            timeout=300)
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    for tag in tags:
        print(f"lintian: {tag}")
    if result.returncode != 0 or any(tag.startswith("E:") for tag in tags):
        raise Failure(f"lintian reports errors (status {result.returncode}): {result.stdout.strip()}"
                      f" {result.stderr.strip()}")
    print(f"lintian: no errors, {len(tags)} warnings")
    # Built with Debian's hardening flags: fortified calls, relocations
    # read-only and bound at start-up.
    hardening = ("hardening-no-bindnow", "hardening-no-fortify-functions", "hardening-no-relro")
    result = subprocess.run(["lintian", "--display-info", "--tags", ",".join(hardening), deb],
                            capture_output=True, text=True, timeout=300)
    found = [line for line in result.stdout.splitlines() if any(tag in line for tag in hardening)]
    if found:
        raise Failure(f"lintian finds the package not hardened: {' '.join(found)}")
    print("lintian: hardened (bindnow, fortify, relro)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out)

    def check():
        arch = output_of(["dpkg", "--print-architecture"]).strip()
        deb = os.path.join(build, f"tolvane_{args.version}_{arch}.deb")
        if os.path.exists(deb):
            os.remove(deb)
        output_of(["cpack", "-G", "DEB"], cwd=build)
        if not os.path.isfile(deb):
            raise Failure(f"cpack made no {deb}")
        check_fields(deb, args.version, arch)
        check_contents(deb)
        check_lintian(deb)
        with tempfile.TemporaryDirectory(prefix="tolvane-deb-") as root:
            output_of(["dpkg-deb", "-x", deb, root])
            play_installed(os.path.join(root, "usr", "games", "tolvane"), os.path.abspath(args.sim),
                           out, "extracted")

    return outcome("package", check)

if __name__ == "__main__":
    sys.exit(main())
