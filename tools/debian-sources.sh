# Fetches Debian's source packages at pinned versions for the cross builds
# (tools/build-windows.sh, tools/build-web.sh), sourced by them. The caller
# sets apt_dir (the private apt configuration's folder), sources (NAME=VERSION
# entries), src (where they unpack, before fetch_sources) and sources_tool
# (the name its messages begin with).

# apt-get with a configuration of our own: the deb-src lines for the
# suites the machine uses (the security suite's source files are not
# served), its lists and cache in the build folder. The machine's apt
# sources are never read or changed.
private_apt() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts="$apt_dir/sources" \
    -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=600 "$@"
}

fetch_sources() {
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources/tolvane-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  private_apt update >"$apt_dir/update.log" 2>&1 ||
    { echo "$sources_tool: apt-get update of the source lists failed (see $apt_dir/update.log)" >&2; exit 1; }
  local source name version
  for source in "${sources[@]}"; do
    name="${source%%=*}"
    version="${source#*=}"
    if ! apt-cache -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        showsrc --only-source "$name" 2>/dev/null | grep -qx "Version: $version"; then
      echo "$sources_tool: Debian's source package $name $version is missing from bookworm and bookworm-updates" >&2
      exit 1
    fi
  done
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && private_apt source --download-only "${sources[@]}" >"$apt_dir/source.log" 2>&1) ||
    { echo "$sources_tool: apt-get source failed (see $apt_dir/source.log)" >&2; exit 1; }
  local dsc
  for dsc in "$src"/*.dsc; do
    (cd "$src" && dpkg-source --no-check -x "$dsc" >>"$apt_dir/source.log" 2>&1) ||
      { echo "$sources_tool: cannot unpack $(basename "$dsc") (see $apt_dir/source.log)" >&2; exit 1; }
  done
}

# The unpacked folder of a source package.
source_dir() {
  local dir
  dir="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)"
  [[ -n "$dir" ]] || { echo "$sources_tool: $1 did not unpack" >&2; exit 1; }
  echo "$dir"
}
