#!/usr/bin/env bash
# Fetches the Debian sources of SDL 1.2 and FreeType into build-web/src/, through
# source lists of build-web/apt/ alone: the system's apt configuration and lists
# stay as they were. Does nothing for a package already unpacked.
#   browser/fetch_sources.sh build-web
set -euo pipefail
out=$(realpath -m "$1")
apt_dir=$out/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$out/src"

wanted=()
for package in libsdl1.2 freetype; do
  [ -f "$out/src/$package.dir" ] && [ -d "$out/src/$(cat "$out/src/$package.dir")" ] || wanted+=("$package")
done
[ ${#wanted[@]} -eq 0 ] && exit 0

# Debian 12's sources whatever the machine runs: Debian 13 no longer has the classic
# SDL 1.2 (its libsdl1.2 is sdl12-compat), and one suite gives every machine the same page.
cat >"$apt_dir/sources.list" <<EOF
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/cache/archives/partial"
apt-get "${apt_options[@]}" update -q >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
for package in "${wanted[@]}"; do
  work=$out/src/$package.fetch
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && apt-get "${apt_options[@]}" source -q --download-only "$package" >fetch.log 2>&1) ||
    { cat "$work/fetch.log" >&2; exit 1; }
  dsc=$(ls "$work"/*.dsc | head -1)
  (cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" unpacked >>fetch.log 2>&1) ||
    { cat "$work/fetch.log" >&2; exit 1; }
  rm -rf "${out:?}/src/$package"
  mv "$work/unpacked" "$out/src/$package"
  echo "$package" >"$out/src/$package.dir"
  basename "$dsc" >"$out/src/$package.version"
  rm -rf "$work"
  echo "fetched the Debian source of $package ($(cat "$out/src/$package.version"))"
done
