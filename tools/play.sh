#!/bin/sh
# Installs what is missing, builds the Linux game and starts it in the
# current directory (the save files are written there).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/tools/install-deps.sh" play
(cd "$repo" && cmake --preset linux >/dev/null && cmake --build --preset linux -j"$(nproc 2>/dev/null || echo 2)" >/dev/null)
exec "$repo/build/linux/textquest"
