#!/bin/sh
# Installs what is missing, builds the Linux game and starts it in the
# current directory (the save files are written there). It says what it is
# doing at each step: the packages (cmake, make, g++, ninja-build), installed
# only when missing and only as root; the configuring; the build, with the
# build's own progress lines; then the start of the game.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
say() { printf '==> %s\n' "$*"; }

say "Checking the packages the build needs: cmake, make, g++, ninja-build"
"$repo/tools/install-deps.sh" play

say "Configuring the build in $repo/build/linux"
log=$(mktemp)
if ! (cd "$repo" && cmake --preset linux >"$log" 2>&1); then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"

say "Building the game (the first build takes a minute or so)"
(cd "$repo" && cmake --build --preset linux -j"$jobs")

say "Starting the game; its saves go to $(pwd)"
exec "$repo/build/linux/textquest"
