#!/usr/bin/env bash
# Installs what is missing on a Debian 12 or 13 machine, then configures and builds.
#   tools/setup.sh [--tests] [--target NAME] build-folder [cmake options...]
# The game's own packages are always wanted; --tests adds those of ./check,
# ./bench and ./fuzz. --target builds only that target (and what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."

game_packages=(build-essential cmake pkg-config
               libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev
               fonts-dejavu-core fonts-liberation)
test_packages=(libgtest-dev libbenchmark-dev libfreetype-dev clang python3 python3-fonttools
               xvfb xdotool x11-apps x11-utils imagemagick desktop-file-utils
               lintian appstream groff-base)

packages=("${game_packages[@]}")
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --tests) packages+=("${test_packages[@]}"); shift ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    *) break ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "tools/setup.sh: these Debian packages are missing: ${missing[*]}" >&2
      echo "tools/setup.sh: installing them needs root: run as root, or install sudo" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

build_dir=$1
shift
cmake -S . -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
