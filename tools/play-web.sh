#!/bin/sh
# Installs what is missing, builds the game for the web browser (the preset
# web) and serves its page from build/web on this machine only, with
# Python's own HTTP server; open the address it prints. The saves stay in
# that browser's storage for the address. Ctrl-C stops the server.
#
#   TQ_WEB_PORT   the port (default 8021)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/tools/install-deps.sh" web
(cd "$repo" && cmake --preset web >/dev/null &&
  cmake --build --preset web -j"$(nproc 2>/dev/null || echo 2)" >/dev/null)
port=${TQ_WEB_PORT:-8021}
echo "textquest: open http://127.0.0.1:$port/ in a web browser (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$repo/build/web"
