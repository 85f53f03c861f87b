# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers.
# TOLVANE_WIN_PREFIX names the folder tools/build-windows.sh built the
# static SDL2, SDL2_image, SDL2_ttf, FreeType, libpng, expat and fontconfig
# into; the MinGW zlib comes from Debian's libz-mingw-w64-dev.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tolvane_mingw x86_64-w64-mingw32)

# The -posix compilers: the plain ones use the win32 thread model, which
# has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${tolvane_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tolvane_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tolvane_mingw}-windres)
set(CMAKE_AR ${tolvane_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${tolvane_mingw}-ranlib CACHE FILEPATH "")

# Passed on to try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVANE_WIN_PREFIX)
if(NOT TOLVANE_WIN_PREFIX AND DEFINED ENV{TOLVANE_WIN_PREFIX})
  set(TOLVANE_WIN_PREFIX "$ENV{TOLVANE_WIN_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${tolvane_mingw} ${TOLVANE_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the Windows libraries, and with --static their
# private dependencies too, since everything is linked into one exe.
set(ENV{PKG_CONFIG_LIBDIR}
  "${TOLVANE_WIN_PREFIX}/lib/pkgconfig:/usr/${tolvane_mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments pkg-config gets")

# One exe that imports only system DLLs: no libwinpthread, libgcc or
# libstdc++ DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# FindZLIB takes libz.a, not the DLL's import library libz.dll.a.
set(ZLIB_USE_STATIC_LIBS ON)
