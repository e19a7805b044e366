#!/bin/sh
# Installs what building, playing and testing textquest needs on Debian or Ubuntu.
#   tools/install-deps.sh play   - the native build only
#   tools/install-deps.sh web    - the web build (Emscripten, and npm for the
#                                  page's terminal, which the build installs)
#   tools/install-deps.sh test   - everything the tests and checks use, the
#                                  browser for the page's tests included
# Run as root it installs with apt-get; run as another user it prints the
# exact command to run instead.
set -eu

mode=${1:-test}

play_pkgs="cmake make g++ ninja-build"
web_pkgs="cmake ninja-build emscripten python3"
# npm comes with some builds of node; Debian packs it apart.
if ! command -v npm >/dev/null 2>&1; then
  web_pkgs="$web_pkgs npm"
fi
test_pkgs="$play_pkgs $web_pkgs chromium libgtest-dev googletest tmux python3 clang-14 libclang-rt-14-dev \
g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 gcc-multilib"

case "$mode" in
  play) pkgs=$play_pkgs ;;
  web) pkgs=$web_pkgs ;;
  test) pkgs=$test_pkgs ;;
  *) echo "usage: $0 play|web|test" >&2; exit 2 ;;
esac

need_i386=no
case "$pkgs" in *":i386"*) need_i386=yes ;; esac

missing=""
for p in $pkgs; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

arch_missing=no
if [ "$need_i386" = yes ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  arch_missing=yes
fi

if [ -z "$missing" ] && [ "$arch_missing" = no ]; then
  exit 0
fi

cmd=""
if [ "$arch_missing" = yes ]; then
  cmd="dpkg --add-architecture i386 && "
fi
cmd="${cmd}apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends$missing"

if [ "$(id -u)" != 0 ]; then
  echo "textquest needs these packages:$missing" >&2
  echo "Install them as root with:" >&2
  echo "  sudo sh -c '$cmd'" >&2
  exit 1
fi

echo "Installing:$missing" >&2
sh -c "$cmd" >&2
