#!/bin/sh
# Makes the Wine prefix that the Windows tests run in, once: the unit suites
# (CTest) and the end-to-end tests share it.
#   tools/wine-prefix.sh [folder]      default: build/wine-e2e of the repository
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-${TQ_WINEPREFIX:-$repo/build/wine-e2e}}
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
# Suites that start at once make it once: the others wait for it.
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/system.reg" ] && exit 0
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
# The registry reaches the disk when the Wine server shuts down.
wineserver -w >/dev/null 2>&1 || true
if [ ! -f "$prefix/system.reg" ]; then
  echo "could not create the Wine prefix $prefix" >&2
  exit 1
fi
