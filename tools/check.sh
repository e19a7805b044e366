#!/bin/sh
# Everything CI runs: installs what is missing, builds the three games (Linux,
# Windows x64, Windows x86) with warnings as errors, runs the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer and, cross-built, under
# Wine on both Windows builds, the end-to-end tests in a pseudo-terminal and
# under Wine, a bounded run of each fuzz target, and the web build's page in
# headless Chromium.
#
#   tools/check.sh                 everything
#   TQ_FUZZ_SECONDS=10 tools/check.sh   shorter fuzzing
#   TQ_JOBS=N                      compilers and tests at once (default: the
#                                  cores this may run on)
#   TQ_E2E_JOBS=N                  end-to-end processes at once (default:
#                                  twice the cores)
#
# The end-to-end tests spend most of their time asleep in the game's own
# pacing, and the browser tests waiting on the page, so both run in the
# background from as soon as their builds are there, beside the unit tests'
# builds and runs. The Windows x86 suite is built and run beside the fuzz
# targets, at the lowest priority: the fuzzers keep their cores, and it takes
# the one that the last fuzzer leaves free. The test of the logo's pacing in
# the browser runs last, alone. Background work's logs are printed when it
# is waited for. At the end a table gives each step's time, and each piece
# of background work's own.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

"$repo/tools/install-deps.sh" test

jobs=${TQ_JOBS:-$(nproc 2>/dev/null || echo 2)}
e2e_jobs=${TQ_E2E_JOBS:-$((jobs * 2))}
began=$(date +%s)
times=""

step() { printf '\n==== %s\n' "$*"; step_name=$*; step_began=$(date +%s); }
done_step() {
  seconds=$(( $(date +%s) - step_began ))
  times="$times$(printf '| %s | %d s |' "$step_name" "$seconds")
"
}

# Background work, one piece a name: its output goes to build/background/
# <name>.log, printed when it is waited for. Whatever still runs when the
# script stops early is stopped.
bg_dir=$repo/build/background
rm -rf "$bg_dir"
mkdir -p "$bg_dir"
background=""
trap 'for pid in $background; do kill "$pid" 2>/dev/null || true; done' EXIT

# in_background NAME COMMAND...
in_background() {
  bg_name=$1
  shift
  date +%s >"$bg_dir/$bg_name.began"
  (
    "$@" >"$bg_dir/$bg_name.log" 2>&1 &
    child=$!
    trap 'kill "$child" 2>/dev/null; exit 143' TERM
    rc=0
    wait "$child" || rc=$?
    date +%s >"$bg_dir/$bg_name.ended"
    exit "$rc"
  ) &
  echo "$!" >"$bg_dir/$bg_name.pid"
  background="$background $!"
  echo "   started in the background: $bg_name"
}

# waited_for NAME WHAT: waits for it, prints its log, puts its own time in the
# table as WHAT, and stops the check if it failed.
waited_for() {
  bg_rc=0
  wait "$(cat "$bg_dir/$1.pid")" || bg_rc=$?
  printf '\n---- %s (its log)\n' "$2"
  cat "$bg_dir/$1.log"
  bg_began=$(cat "$bg_dir/$1.began")
  bg_ended=$(cat "$bg_dir/$1.ended" 2>/dev/null || date +%s)
  times="$times$(printf '| %s, in the background | %d s (from %d s to %d s) |' "$2" \
    "$((bg_ended - bg_began))" "$((bg_began - began))" "$((bg_ended - began))")
"
  if [ "$bg_rc" -ne 0 ]; then
    echo "$2 failed (exit $bg_rc); the log is above and in $bg_dir/$1.log" >&2
    exit 1
  fi
}

# Wine makes its prefix mostly waiting on itself: beside the builds.
in_background wine-prefix "$repo/tools/wine-prefix.sh" "$repo/build/wine-e2e"

step "native build (the one players run)"
cmake --preset linux -DTQ_WERROR=ON >/dev/null
cmake --build --preset linux -j"$jobs"
done_step

step "Windows builds"
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
done
done_step

step "end-to-end tests (started in the background)"
# Their own programs: the fixed clock comes with the unit tests' build, the
# Windows console probe and the file holder with the Windows x64 unit tests'
# build; only these are built now, the rest of those builds comes below.
for preset in linux-test win64-test; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" --target e2e_helpers
done
waited_for wine-prefix "the Wine prefix"
in_background e2e env TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_WINE=1 \
  python3 "$repo/tests/e2e/run_suite.py" -j "$e2e_jobs" --json "$repo/build/e2e.json"
done_step

step "packages"
"$repo/tools/package.sh"
python3 "$repo/tools/check_packages.py" --self-check "$repo/dist"
done_step

# The page's tests wait for what happens in the page, not for the clock: all
# but the one that measures the logo's pacing run in the background from
# here on, in three browsers at once. The packages step built the web preset.
step "browser tests but the logo's pacing (started in the background)"
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"
in_background web env TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_BROWSER=1 \
  python3 -m tests.web.run_parallel --others -j 3
done_step

step "unit tests (sanitizers on)"
cmake --build --preset linux-test -j"$jobs"
ctest --preset linux-test -j"$jobs" --timeout 600
done_step

step "unit tests on Windows x64 (under Wine), beside the fuzz targets' build"
cmake --build --preset win64-test -j"$jobs"
in_background win64-suite ctest --preset win64-test -j"$jobs" --timeout 600
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
waited_for win64-suite "Windows x64 unit tests"
done_step

# The x86 suite's build and run, niced: beside the fuzzers it takes only what
# they leave.
step "fuzzing, and the Windows x86 unit tests beside it"
in_background win32-suite nice -n 19 sh -c 'cmake --preset win32-test >/dev/null &&
  cmake --build --preset win32-test -j"$1" && ctest --preset win32-test -j"$1" --timeout 600' \
  sh "$jobs"
"$repo/tools/fuzz.sh" "${TQ_FUZZ_SECONDS:-60}"
waited_for win32-suite "Windows x86 unit tests: build and run"
done_step

step "end-to-end and browser tests (their logs)"
waited_for e2e "end-to-end tests"
waited_for web "browser tests but the pacing"
trap - EXIT
done_step

# The logo's pacing, measured in the browser once nothing else loads the
# machine.
step "the logo's pacing in the browser (alone)"
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_BROWSER=1 python3 -m tests.web.run_parallel --pacing
done_step

printf '\n==== times on %s core(s)\n| step | time |\n|---|---|\n%s| all | %d s |\n' \
  "$jobs" "$times" "$(( $(date +%s) - began ))"
step "all checks passed"
