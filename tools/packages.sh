# The Debian packages of the project, sourced by play.sh and tools/setup.sh:
# what building and running the game needs, what the tests and the tools
# add, and their installation.

# The game: compiler and build tools, the libraries it links, and a
# sans-serif font.
game_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev libxext-dev libwayland-dev wayland-protocols zlib1g-dev libpng-dev
  fontconfig fonts-dejavu-core
)

# What the game runs without: a face with Hangul for the About box, whose
# Korean text shows as boxes otherwise; libdecor's drawing plugin, without
# which a Wayland compositor that draws no title bars (GNOME's) shows the
# game's window with none.
game_optional_packages=(
  fonts-nanum libdecor-0-plugin-1-cairo
)

# The tests besides: GoogleTest and Google Benchmark, the X server and the
# tools that drive it (xrdb and xhost among them), PIL for the script tests'
# images, a headless Wayland compositor with its screenshot tool and what
# the tests' input client for it is built with, the package tools, and
# clang for the sanitizer build.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool x11-utils x11-xserver-utils imagemagick python3 python3-pil openbox
  sway grim xwayland weston libxkbcommon-dev
  lintian desktop-file-utils appstream dpkg-dev file man-db
  clang libclang-rt-14-dev
)

# The Windows build (tools/build-windows.sh) and its tests under Wine: the
# MinGW-w64 compilers with the posix thread model, windres and the MinGW
# pkg-config, the MinGW zlib, what building the libraries from Debian's
# source packages takes (dpkg-source, make, gperf for fontconfig), NSIS
# for the installer, and Wine.
windows_packages=(
  cmake ninja-build pkg-config make dpkg-dev xz-utils ca-certificates
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  gperf nsis wine googletest
)

# The web build (tools/build-web.sh) and its tests in headless Chromium:
# Emscripten (with its clang, binaryen and Node.js), what building the
# libraries from Debian's source packages takes, fontTools for the fonts'
# subsets, and Chromium. npm comes with Debian's package or with a
# Node.js that carries its own (build-web.sh asks for it only when the
# command is missing).
web_packages=(
  cmake ninja-build pkg-config make dpkg-dev xz-utils ca-certificates
  emscripten nodejs python3-fonttools fonts-nanum chromium
)

# Installs those of the named packages that are missing, with apt-get as
# root or through sudo; apt waits for another apt or dpkg to finish instead
# of failing on its lock. The packages after "--optional" are wanted but
# not needed: when only they are missing and neither root nor sudo is at
# hand, one warning line names them and the caller goes on. Otherwise,
# without root or sudo, one line names every missing package and the
# script exits with status 1. $1 is the name the messages start with.
install_missing() {
  local who="$1"
  shift
  local missing=() needed=0 optional=0 package
  for package in "$@"; do
    if [[ "$package" == "--optional" ]]; then
      optional=1
      continue
    fi
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$package")
      ((optional)) || needed=1
    fi
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      if ((needed)); then
        echo "$who: missing Debian packages; as root, run: apt-get install ${missing[*]}" >&2
        exit 1
      fi
      echo "$who: warning: going on without ${missing[*]}; as root, run: apt-get install ${missing[*]}" >&2
      return 0
    fi
    sudo="sudo"
  fi
  echo "$who: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -q
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
}
