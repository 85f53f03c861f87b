#!/usr/bin/env bash
# Builds Tolvane for 64-bit Windows on Debian 12: installs the Debian
# packages it needs, builds the static libraries the game links from
# Debian's source packages (once per machine: they are kept outside the
# clone, keyed by their versions and this script), then the game, its
# tests, the zip and the installer in build-win/.
#
#   tools/build-windows.sh          everything
#   tools/build-windows.sh --deps   only the libraries; prints their folder
#   tools/build-windows.sh -DX=Y    everything, with CMake options for the
#                                   game's build (TOLVANE_WINDOWS_TESTS=OFF)
#
# TOLVANE_WIN_BUILD names another build folder, TOLVANE_WIN_DEPS another
# folder for the kept libraries (default ~/.cache/tolvane).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVANE_WIN_BUILD:-$root/build-win}"
only_deps=false
case "${1:-}" in
  --deps) only_deps=true; shift ;;
  -D*|"") ;;
  *) echo "usage: $0 [--deps] [-DCMAKE_OPTION=VALUE ...]" >&2; exit 2 ;;
esac

source "$root/tools/packages.sh"
install_missing build-windows "${windows_packages[@]}"

host=x86_64-w64-mingw32
jobs="$(nproc)"

# The source packages, at the versions this script was written and tried
# against. Another version may need other build options: change them here
# together.
sources=(
  libpng1.6=1.6.39-2+deb12u5
  expat=2.5.0-1+deb12u2
  freetype=2.12.1+dfsg-5+deb12u4
  fontconfig=2.14.1-4
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
)

# The kept libraries' folder: a change of version, of this script, of the
# toolchain file or of the compiler gives a new one.
key="$( {
  printf '%s\n' "${sources[@]}"
  cat "${BASH_SOURCE[0]}" "$root/tools/debian-sources.sh" "$root/cmake/windows-toolchain.cmake"
  "$host-g++-posix" --version | head -n 1
} | sha256sum | cut -c 1-16)"
deps_root="${TOLVANE_WIN_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane}"
prefix="$deps_root/win64-deps-$key"

# Debian's source packages at the pinned versions above, fetched through
# an apt configuration of our own (tools/debian-sources.sh).
apt_dir="$build/deps/apt"
sources_tool=build-windows
source "$root/tools/debian-sources.sh"

# Configures, builds and installs one CMake project into the prefix, its
# output in a log that is named when it fails.
cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  local log="$work/$name.log"
  echo "build-windows: building $name"
  {
    cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" \
      -DTOLVANE_WIN_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$work/$name" -j "$jobs" &&
      cmake --install "$work/$name"
  } >"$log" 2>&1 || { echo "build-windows: $name failed to build (see $log)" >&2; exit 1; }
}

# A pkg-config file for a static SDL2 add-on library: $1 name, $2 version,
# $3 what it requires, $4 what it requires privately.
write_pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1, built static for Windows by tools/build-windows.sh
Version: $2
Requires: $3
Requires.private: $4
Libs: -L\${libdir} -l$1
Cflags: -I\${includedir}/SDL2
EOF
}

build_deps() {
  src="$build/deps/src"
  work="$build/deps/work"
  fetch_sources
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"

  cmake_lib libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF

  # Its CVE fixes test "#if XML_DTD == 1", so the option needs a value.
  local expat
  expat="$(source_dir expat)/expat"
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$expat/expat_config.h.cmake"
  cmake_lib expat "$expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
    -DEXPAT_BUILD_PKGCONFIG=ON

  # Against the MinGW zlib: FreeType's own copy exports zlib's names and
  # clashes with libz.a in the game's link.
  cmake_lib freetype "$(source_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

  echo "build-windows: building fontconfig"
  local fontconfig log="$work/fontconfig.log"
  fontconfig="$(source_dir fontconfig)"
  mkdir -p "$work/fontconfig"
  (
    cd "$work/fontconfig"
    export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig" PKG_CONFIG_PATH=
    "$fontconfig/configure" --host="$host" --prefix="$prefix" --disable-shared --enable-static \
      --disable-docs --disable-nls --disable-cache-build \
      CC="$host-gcc-posix" PKG_CONFIG="pkg-config --static" &&
      make -j "$jobs" -C src && make -C src install && make install-pkgconfigDATA &&
      make -C fontconfig install
  ) >"$log" 2>&1 || { echo "build-windows: fontconfig failed to build (see $log)" >&2; exit 1; }

  cmake_lib sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF
  # The game's programs have their own main and choose their subsystem
  # each (the game a window, tolvane-sim and the tests a console): no
  # SDL_main renaming, no SDL2main, no -mwindows for all of them.
  sed -i -e 's/ -Dmain=SDL_main//g' -e 's/ -lmingw32//g' -e 's/ -mwindows//g' -e 's/ -lSDL2main//g' \
    "$prefix/lib/pkgconfig/sdl2.pc"
  cmake_lib sdl2-image "$(source_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  cmake_lib sdl2-ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF

  # Their CMake builds write a .pc file only for a shared library; the
  # game finds every library through pkg-config, so these two get theirs.
  write_pc SDL2_image 2.6.3 sdl2 ""
  write_pc SDL2_ttf 2.20.1 sdl2 freetype2

  printf '%s\n' "${sources[@]}" >"$prefix/versions"
  touch "$prefix/.complete"
}

mkdir -p "$build" "$deps_root"
# One build of the libraries at a time, however many clones ask for it.
exec {lock}>"$prefix.lock"
flock "$lock"
if [[ -f "$prefix/.complete" ]]; then
  echo "build-windows: reusing the libraries in $prefix"
else
  start=$SECONDS
  build_deps
  echo "build-windows: libraries built in $((SECONDS - start)) s into $prefix"
fi
flock -u "$lock"
if $only_deps; then
  echo "$prefix"
  exit 0
fi

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
# The Linux tests are not built for Windows; the Windows ones (under Wine)
# are, unless TOLVANE_WINDOWS_TESTS=OFF is given.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" \
  -DTOLVANE_WIN_PREFIX="$prefix" -DTOLVANE_WERROR="$werror" -DTOLVANE_BUILD_TESTS=OFF \
  -DTOLVANE_LINUX_SIM="$root/build/tolvane-sim" "$@" >/dev/null
cmake --build "$build"
echo "build-windows: made $build/tolvane.exe, $build/tolvane-sim.exe and, from them," \
  "$(cd "$build" && echo tolvane-*-win64.zip tolvane-*-win64-setup.exe)"
