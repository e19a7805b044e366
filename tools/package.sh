#!/bin/sh
# Builds the downloads: the Linux, Windows x86 and Windows x64 games (the
# presets linux, win32 and win64), then
#   dist/textquest-<version>-linux-<cpu>.tar.gz   textquest and README.txt
#   dist/textquest-<version>-windows.zip          textquest-x64.exe,
#                                                 textquest-x86.exe and README.txt
#   dist/textquest-<version>-web.zip              the page's static folder (the
#                                                 preset web): index.html and
#                                                 what it loads, for any static host
# The zip is packed by the win64 build with the win32 build's program beside
# its own (TQ_PACKAGE_COMPANION, see cmake/packaging.cmake).
#
#   TQ_BUILD_DIR   build root (default: build/ of the repository); the
#                  builds go to its linux, win32 and win64 folders
#   TQ_DIST_DIR    where the archives go (default: dist/ of the repository);
#                  earlier textquest archives there are replaced
#
# tools/check_packages.py checks what the archives hold.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

build=${TQ_BUILD_DIR:-$repo/build}
dist=${TQ_DIST_DIR:-$repo/dist}
mkdir -p "$build" "$dist"
build=$(cd "$build" && pwd)
dist=$(cd "$dist" && pwd)
jobs=${TQ_JOBS:-$(nproc 2>/dev/null || echo 2)}
started=$(date +%s)

step() { printf '\n==== %s\n' "$*"; }

# Configures and builds one preset in its folder of the build root; any
# further arguments are cache settings.
build_preset() {
  preset=$1
  shift
  step "build: $preset"
  cmake --preset "$preset" -B "$build/$preset" "$@" >/dev/null
  cmake --build "$build/$preset" -j"$jobs"
}

# Packs one build and moves its archive to the dist folder.
pack() {
  out=$build/$1/package
  rm -rf "$out"
  step "package: $1"
  cpack --config "$build/$1/CPackConfig.cmake" -B "$out"
  for archive in "$out"/textquest-*.zip "$out"/textquest-*.tar.gz; do
    [ -f "$archive" ] || continue
    mv -f "$archive" "$dist/"
    echo "-> $dist/$(basename "$archive")"
  done
}

build_preset linux
build_preset win32
build_preset win64 -DTQ_PACKAGE_COMPANION="$build/win32/textquest-x86.exe"
build_preset web

rm -f "$dist"/textquest-*.zip "$dist"/textquest-*.tar.gz
pack linux
pack win64

# The page and everything it loads, in one folder named like the zip.
step "package: web"
version=$(sed -n 's/^project(textquest VERSION \([^ )]*\).*/\1/p' "$repo/CMakeLists.txt")
web_name=textquest-$version-web
web_out=$build/web/package
rm -rf "$web_out"
mkdir -p "$web_out/$web_name"
# (The build lists them in page-files.txt.)
while read -r f; do
  cp "$build/web/$f" "$web_out/$web_name/"
done < "$build/web/page-files.txt"
(cd "$web_out" && cmake -E tar cf "$dist/$web_name.zip" --format=zip "$web_name")
echo "-> $dist/$web_name.zip"

step "packages in $dist ($(($(date +%s) - started)) s)"
ls -l "$dist"/textquest-*
