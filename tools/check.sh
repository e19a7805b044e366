#!/bin/sh
# Everything CI runs: installs what is missing, builds the three games (Linux,
# Windows x64, Windows x86) with warnings as errors, runs the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer and, cross-built, under
# Wine on both Windows builds, the end-to-end tests in a pseudo-terminal and
# under Wine, and a bounded run of each fuzz target.
#
#   tools/check.sh                 everything
#   TQ_FUZZ_SECONDS=10 tools/check.sh   shorter fuzzing
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

"$repo/tools/install-deps.sh" test

jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n==== %s\n' "$*"; }

step "native build (the one players run)"
cmake --preset linux -DTQ_WERROR=ON >/dev/null
cmake --build --preset linux -j"$jobs"

step "Windows builds"
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
done

step "packages"
"$repo/tools/package.sh"
python3 "$repo/tools/check_packages.py" --self-check "$repo/dist"

step "unit tests (sanitizers on)"
cmake --preset linux-test >/dev/null
cmake --build --preset linux-test -j"$jobs"
ctest --preset linux-test -j"$jobs" --timeout 120

step "unit tests on the Windows builds (under Wine)"
"$repo/tools/wine-prefix.sh" "$repo/build/wine-e2e"
for preset in win64-test win32-test; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" --timeout 600
done

step "end-to-end tests"
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_WINE=1 python3 -m unittest discover -s tests/e2e -t tests/e2e -v

step "fuzzing"
"$repo/tools/fuzz.sh" "${TQ_FUZZ_SECONDS:-60}"

step "all checks passed"
