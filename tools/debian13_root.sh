#!/usr/bin/env bash
# Runs a command in a minimal Debian 13 (trixie) root, as root, in a clean clone of
# this checkout's current commit:
#   tools/debian13_root.sh [--root FOLDER] COMMAND [ARGS...]
# The root is made with debootstrap --variant=minbase plus git, and kept in FOLDER
# (default /var/cache/deepsurvey-ci/trixie) between runs; it is made afresh when
# missing, unfinished or older than a week. What the command installs stays in the
# root until then. /proc, /sys, /dev and /tmp are bound into it for the command and
# unbound on every exit.
set -euo pipefail
cd "$(dirname "$0")/.."

root=/var/cache/deepsurvey-ci/trixie
if [ "${1:-}" = --root ]; then root=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: tools/debian13_root.sh [--root FOLDER] COMMAND [ARGS...]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "tools/debian13_root.sh: making and entering the root needs root" >&2; exit 1; }
clone=/build/deepsurvey
made=$root/.deepsurvey-made  # written last, so a root whose making broke off is made again

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM

bind() {
  mkdir -p "$root$2"
  mount --bind "$1" "$root$2"
  mounted+=("$root$2")
}

if [ -d "$root" ] && { [ ! -e "$made" ] || [ -n "$(find "$made" -mmin +$((7 * 24 * 60)))" ]; }; then
  echo "debian13_root: the root in $root is unfinished or older than a week; making it afresh"
  # A root left mounted by a killed run must not lose the host's /proc, /dev or /tmp.
  for point in /tmp /dev/pts /dev /sys /proc; do umount -l "$root$point" 2>/dev/null || true; done
  if grep -q " $root/" /proc/mounts; then echo "debian13_root: $root still has mounts" >&2; exit 1; fi
  rm -rf --one-file-system "$root"
fi
if [ ! -d "$root" ]; then
  command -v debootstrap >/dev/null || {
    apt-get update -q
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
  }
  mirror=$(sed -n 's,^URIs: *\(http[^ ]*/debian\)/*$,\1,p; s,^deb  *\(http[^ ]*/debian\)/*  *bookworm .*,\1,p' \
             /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -n 1 || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  echo "debian13_root: making a minimal Debian 13 in $root from $mirror"
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase trixie "$root.new" "$mirror" >"$root.log" 2>&1 || {
    tail -n 20 "$root.log" >&2
    exit 1
  }
  rm -rf --one-file-system "$root"
  mv "$root.new" "$root"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" apt-get update -q
  chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git ca-certificates
  touch "$made"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "$root$clone"
mkdir -p "$(dirname "$root$clone")"
git clone --quiet --no-hardlinks "$PWD" "$root$clone"
git -C "$root$clone" checkout --quiet --detach "$(git rev-parse HEAD)"

bind /proc /proc
bind /sys /sys
bind /dev /dev
bind /dev/pts /dev/pts
# The host's /tmp, so that the X servers of the tests here and on the host see each
# other's display locks and never take the same display number.
bind /tmp /tmp

# Only what the command needs from the caller's environment.
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  ${CI:+CI="$CI"} ${DEEPSURVEY_SHUFFLE_SEED:+DEEPSURVEY_SHUFFLE_SEED="$DEEPSURVEY_SHUFFLE_SEED"} \
  ${DEEPSURVEY_WEB_TESTS:+DEEPSURVEY_WEB_TESTS="$DEEPSURVEY_WEB_TESTS"} \
  /bin/bash -c 'cd "$0" && exec "$@"' "$clone" "$@"
