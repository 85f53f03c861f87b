# Wine prefixes for the Windows build's tests, sourced by run.sh and the
# end-to-end scripts.
#
# make_wine_prefix DIR makes a fresh 64-bit prefix in DIR in which a crash
# ends the program with a non-zero status at once: no crash dialog, no
# debugger started from AeDebug, and winedbg itself disabled through
# WINEDLLOVERRIDES (which wine_env sets). Without all three, a crash can
# hang on a dialog or come back as status 0.
#
# wine_env DIR points WINEPREFIX at DIR and quiets Wine.

wine_env() {
  export WINEPREFIX="$1"
  export WINEARCH=win64
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No Mono or Gecko installer asks at the prefix's first start; no
  # debugger ever starts.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
}

make_wine_prefix() {
  local dir="$1"
  wine_env "$dir"
  rm -rf "$dir"
  mkdir -p "$dir"
  timeout 120 wineboot -i >/dev/null 2>&1 || { echo "wine prefix: wineboot -i failed in $dir" >&2; return 1; }
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || { echo "wine prefix: cannot turn the crash dialog off" >&2; return 1; }
  # The value may be missing already; what counts is that it is gone.
  timeout 60 wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /f >/dev/null 2>&1 || true
  if timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger >/dev/null 2>&1; then
    echo "wine prefix: the AeDebug debugger is still set" >&2
    return 1
  fi
  # Written to disk now, so a prefix that exists is complete.
  timeout 60 wineserver -w
  touch "$dir/.tolvane-ready"
}
