#!/usr/bin/env bash
# Builds Tolvane for the browser (wasm32-emscripten) on Debian 12: installs
# the Debian packages it needs, builds the static libraries the game links
# from Debian's source packages (once per machine: they are kept outside
# the clone, keyed by their versions and this script), then the game, and
# leaves the site in build-web/: the page, the game's .js, .wasm and .data,
# the larger tile sheets fetched only where the screen needs them, the web
# app manifest, the service worker and the icons.
#
#   tools/build-web.sh          everything
#   tools/build-web.sh --deps   only the libraries; prints their folder
#   tools/build-web.sh -DX=Y    everything, with CMake options for the
#                               game's build
#
# TOLVANE_WEB_BUILD names another build folder, TOLVANE_WEB_DEPS another
# folder for the kept libraries (default ~/.cache/tolvane).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVANE_WEB_BUILD:-$root/build-web}"
only_deps=false
case "${1:-}" in
  --deps) only_deps=true; shift ;;
  -D*|"") ;;
  *) echo "usage: $0 [--deps] [-DCMAKE_OPTION=VALUE ...]" >&2; exit 2 ;;
esac

source "$root/tools/packages.sh"
web_needed=("${web_packages[@]}")
# A Node.js that is not Debian's may carry npm itself (and conflict with
# Debian's npm package): the package is asked for only without the command.
command -v npm >/dev/null || web_needed+=(npm)
install_missing build-web "${web_needed[@]}"
# Emscripten's tools run on Debian's Node.js modules (acorn), which another
# Node.js does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Emscripten's system libraries come prebuilt in Debian's package, in its
# own cache folder, which the builds here only read.
jobs="$(nproc)"

# The source packages, at the versions the Windows build uses, and zlib's
# of the same release.
sources=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
)


# Debian's source packages at the pinned versions above, fetched through
# an apt configuration of our own (tools/debian-sources.sh).
apt_dir="$build/deps/apt"
sources_tool=build-web
source "$root/tools/debian-sources.sh"

# Size over speed for everything linked into the wasm.
lib_flags="-Os"

# Configures, builds and installs one CMake project into the prefix, its
# output in a log that is named when it fails.
cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  local log="$work/$name.log"
  echo "build-web: building $name"
  {
    emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DCMAKE_C_FLAGS_MINSIZEREL="$lib_flags -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$work/$name" -j "$jobs" &&
      cmake --install "$work/$name"
  } >"$log" 2>&1 || { echo "build-web: $name failed to build (see $log)" >&2; exit 1; }
}

# A pkg-config file for a static library: $1 name, $2 version, $3 what it
# requires, $4 what it requires privately, $5 its include folder below
# the prefix's.
write_pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1, built static for the browser by tools/build-web.sh
Version: $2
Requires: $3
Requires.private: $4
Libs: -L\${libdir} -l$1
Cflags: -I\${includedir}$5
EOF
}

build_deps() {
  src="$build/deps/src"
  work="$build/deps/work"
  fetch_sources
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix/lib/pkgconfig"

  # Debian's zlib source has no win32/ folder, which its CMake build
  # wants; its own configure script builds the static library.
  echo "build-web: building zlib"
  local zlib log="$work/zlib.log"
  zlib="$(source_dir zlib)"
  (
    cd "$zlib"
    CFLAGS="$lib_flags" emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j "$jobs" libz.a && emmake make install
  ) >"$log" 2>&1 || { echo "build-web: zlib failed to build (see $log)" >&2; exit 1; }

  cmake_lib libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=

  # Against that zlib: FreeType's own copy exports zlib's names and clashes
  # with libz.a in the game's link.
  cmake_lib freetype "$(source_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

  # No threads in the page, and only what the game uses: video (the canvas
  # and its events), the software renderer, timers. The results of SDL2's
  # many configure checks for this compiler are kept in the tree: without
  # them the configure alone takes minutes.
  cmake_lib sdl2 "$(source_dir libsdl2)" -C "$root/cmake/web-sdl2-checks.cmake" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF \
    -DSDL_MISC=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_LIBC=ON
  cmake_lib sdl2-image "$(source_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
  cmake_lib sdl2-ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF

  # Their CMake builds write a .pc file only for a shared library; the
  # game finds every library through pkg-config, so these two get theirs.
  write_pc SDL2_image 2.6.3 sdl2 "libpng" /SDL2
  write_pc SDL2_ttf 2.20.1 sdl2 freetype2 /SDL2

  printf '%s\n' "${sources[@]}" >"$prefix/versions"
  touch "$prefix/.complete"
}

# The kept libraries' folder: a change of version, of how they are built
# here, of SDL2's kept check results or of the compiler gives a new one.
key="$( {
  printf '%s\n' "${sources[@]}" "$lib_flags"
  declare -f fetch_sources source_dir cmake_lib write_pc build_deps
  cat "$root/cmake/web-sdl2-checks.cmake"
  emcc --version | head -n 1
} | sha256sum | cut -c 1-16)"
deps_root="${TOLVANE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane}"
prefix="$deps_root/web-deps-$key"

mkdir -p "$build" "$deps_root"
# One build of the libraries at a time, however many clones ask for it.
exec {lock}>"$prefix.lock"
flock "$lock"
if [[ -f "$prefix/.complete" ]]; then
  echo "build-web: reusing the libraries in $prefix"
else
  start=$SECONDS
  build_deps
  echo "build-web: libraries built in $((SECONDS - start)) s into $prefix"
fi
flock -u "$lock"
if $only_deps; then
  echo "$prefix"
  exit 0
fi

werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi

# The data every start reads: the first tile sheet, the About box's icons
# (the window's own are the page's) and the fonts, subsets of NanumGothic
# (tools/web-fonts.sh) for the menus', the HUD's and the About box's text,
# Hangul and Latin alike.
cmake_dir="$build/cmake"
data="$cmake_dir/data"
rm -rf "$data"
mkdir -p "$data/fonts"
cp "$root/resources/tile.pdn" "$root"/resources/icon{32,48,64,128,256}.png "$data/"
if [[ -x "$root/tools/web-fonts.sh" ]]; then
  "$root/tools/web-fonts.sh" "$data/fonts"
else
  echo "build-web: warning: no tools/web-fonts.sh; packing Debian's whole NanumGothic (a far larger first load)" >&2
  cp /usr/share/fonts/truetype/nanum/NanumGothic.ttf /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf \
    "$data/fonts/"
fi

start=$SECONDS
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" emcmake cmake -S "$root" -B "$cmake_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_WERROR="$werror" \
  -DTOLVANE_WEB_DATA="$data" -DPKG_CONFIG_ARGN=--static -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null
cmake --build "$cmake_dir" --target tolvane
echo "build-web: game built in $((SECONDS - start)) s"

# The site: the game and the larger sheets, then the page around them
# (tools/web-page.sh: the page, the manifest, the icons and the service
# worker, whose list names every file then at the site's top level).
# Only the site's files lie at the folder's top: those of an earlier build
# go first.
find "$build" -maxdepth 1 -type f -delete
cp "$cmake_dir/tolvane.js" "$cmake_dir/tolvane.wasm" "$cmake_dir/tolvane.data" "$build/"
cp "$root"/resources/tile@*.pdn "$build/"
if [[ -x "$root/tools/web-page.sh" ]]; then
  "$root/tools/web-page.sh" "$build"
else
  echo "build-web: warning: no tools/web-page.sh; the site has only the game's files" >&2
fi
echo "build-web: made the site in $build"
