#!/usr/bin/env bash
# Makes (or reuses) a root file system of a stock Debian desktop, built from Debian's own packages, on
# which the tests play a published show as another computer would: debootstrap's minimal base plus only
# what an X11 session offers a program. The root lives outside the clone, below /var/cache, and is
# made again only when the package list it was made from changes.
#
# Usage: scripts/stock-root.sh debian11|debian12|debian13 [CACHE_FOLDER]
# Always exits 0: when no root can be made here, the reason goes into <root>.why and the tests that
# need the root skip with it.
set -uo pipefail
name=${1:?usage: stock-root.sh debian11|debian12|debian13 [CACHE_FOLDER]}
cache=${2:-/var/cache/vellumark/stock-roots}
root="$cache/$name"
why="$root.why"

case "$name" in
  debian11)
    # An older desktop, whose C library (2.31) is older than the one the replayer is built against:
    # a show must say so there instead of failing silently.
    suite=bullseye
    packages="libx11-6 libx11-xcb1 libxcb1 libgl1 libegl1 libfontconfig1 libfreetype6 fonts-dejavu-core
              libglib2.0-0 libdbus-1-3 libasound2 libpulse0" ;;
  debian12)
    suite=bookworm
    packages="libx11-6 libx11-xcb1 libxcb1 libgl1 libegl1 libfontconfig1 libfreetype6 fonts-dejavu-core
              libglib2.0-0 libdbus-1-3 libasound2 libpulse0" ;;
  debian13)
    # The same desktop with trixie's names for the libraries that moved to 64-bit time.
    suite=trixie
    packages="libx11-6 libx11-xcb1 libxcb1 libgl1 libegl1 libfontconfig1 libfreetype6 fonts-dejavu-core
              libglib2.0-0t64 libdbus-1-3 libasound2t64 libpulse0" ;;
  *)
    echo "stock-root: unknown root $name" >&2
    exit 2 ;;
esac
packages=$(echo $packages | tr ' ' ',')

skip() {
  mkdir -p "$cache" 2>/dev/null && echo "$*" >"$why"
  echo "stock-root: $name: $*" >&2
  exit 0
}

# The Debian mirror this machine's apt uses (the first one listed for Debian's main archive), or
# nothing when its sources list none: the roots come from the mirror this machine is set up for, never
# from one named here. VL_STOCK_ROOT_APT_DIR stands for /etc/apt in the script's own test.
apt_dir=${VL_STOCK_ROOT_APT_DIR:-/etc/apt}
mirror() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)\/\?[[:space:]]*$/\1/p' \
          "$apt_dir"/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$uri" ] || uri=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\/debian\)\/\?[[:space:]].*/\2/p' \
          "$apt_dir"/sources.list "$apt_dir"/sources.list.d/*.list 2>/dev/null | head -n 1)
  echo "$uri"
}

url=$(mirror)
[ -n "$url" ] || skip "this machine's apt sources ($apt_dir/sources.list and $apt_dir/sources.list.d/) name no Debian mirror to make the root from"
stamp="$suite $url $packages"
if [ -f "$root/.stock-root" ] && [ "$(cat "$root/.stock-root")" = "$stamp" ]; then
  rm -f "$why"
  echo "stock-root: $name: reusing $root"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || skip "making the root needs root (debootstrap); run scripts/stock-root.sh $name as root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/setup.sh installs it)"
mkdir -p "$cache" || skip "cannot make $cache"

# One maker at a time; a root is made aside and moved into place whole, so that a run cut short
# leaves no half-made root behind to be reused.
exec 9>"$root.lock"
flock 9
if [ -f "$root/.stock-root" ] && [ "$(cat "$root/.stock-root")" = "$stamp" ]; then
  rm -f "$why"
  exit 0
fi
work="$root.new"
rm -rf "$work"
echo "stock-root: $name: debootstrap --variant=minbase $suite from $url with $packages"
start=$(date +%s)
if ! debootstrap --variant=minbase --include="$packages" "$suite" "$work" "$url" >"$work.log" 2>&1; then
  rm -rf "$work"
  skip "debootstrap of $suite from $url failed: $(grep -E '^(E|W):' "$work.log" | head -n 3 | tr '\n' ' ')(log: $work.log)"
fi
# Nothing is ever installed into the root again: apt's downloads only take room.
rm -rf "$work"/var/cache/apt/archives/*.deb "$work"/var/lib/apt/lists/*
echo "$stamp" >"$work/.stock-root"
rm -rf "$root"
mv "$work" "$root"
rm -f "$why" "$work.log"
echo "stock-root: $name: made in $(($(date +%s) - start)) s ($(du -sh "$root" | cut -f1))"
