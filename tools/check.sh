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
# background from as soon as their builds are there, while the unit tests
# and the Windows suites are built and run and the fuzz targets are built and
# run; their logs are printed when they are done. The test of the logo's
# pacing in the browser runs last, alone. At the end a table gives each
# step's time.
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

# What runs in the background: its process, and its log, printed when it is
# waited for. Every one of them is stopped if the script stops early.
background=""
trap 'for pid in $background; do kill "$pid" 2>/dev/null || true; done' EXIT

step "end-to-end tests (started in the background)"
"$repo/tools/wine-prefix.sh" "$repo/build/wine-e2e"
# Their own programs: the fixed clock comes with the unit tests' build, the
# Windows console probe and the file holder with the Windows unit tests'
# build; only these are built now, the rest of those builds comes below.
for preset in linux-test win64-test; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" --target e2e_helpers
done
e2e_log=$repo/build/e2e.log
e2e_began=$(date +%s)
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_WINE=1 \
  python3 "$repo/tests/e2e/run_suite.py" -j "$e2e_jobs" --json "$repo/build/e2e.json" \
  >"$e2e_log" 2>&1 &
e2e_pid=$!
background="$background $e2e_pid"
done_step

step "packages"
"$repo/tools/package.sh"
python3 "$repo/tools/check_packages.py" --self-check "$repo/dist"
done_step

# The page's tests wait for what happens in the page, not for the clock, and
# use little of the machine: all but the one that measures the logo's pacing
# run in the background from here on, in three browsers at once. The pacing
# test runs last, alone. The packages step built the web preset.
step "browser tests but the logo's pacing (started in the background)"
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"
web_log=$repo/build/web-tests.log
web_began=$(date +%s)
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_BROWSER=1 \
  python3 -m tests.web.run_parallel --others -j 3 >"$web_log" 2>&1 &
web_pid=$!
background="$background $web_pid"
done_step

step "unit tests (sanitizers on)"
cmake --build --preset linux-test -j"$jobs"
ctest --preset linux-test -j"$jobs" --timeout 600
done_step

# Each Windows suite runs while the next build compiles: the x64 suite beside
# the x86 build, the x86 suite beside the fuzz targets' build. The fuzzers
# themselves start once it is done, so each has its core to itself.
step "unit tests on the Windows builds (under Wine)"
suite_pid=""
suite_wait() {
  [ -n "$suite_pid" ] || return 0
  suite_rc=0
  wait "$suite_pid" || suite_rc=$?
  cat "$suite_log"
  suite_pid=""
  if [ "$suite_rc" -ne 0 ]; then
    echo "the unit tests of $suite_preset failed (exit $suite_rc); the log is above" >&2
    exit 1
  fi
}
for preset in win64-test win32-test; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  suite_wait
  suite_preset=$preset
  suite_log=$repo/build/$preset.log
  ctest --preset "$preset" -j"$jobs" --timeout 600 >"$suite_log" 2>&1 &
  suite_pid=$!
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
suite_wait
done_step

step "fuzzing"
"$repo/tools/fuzz.sh" "${TQ_FUZZ_SECONDS:-60}"
done_step

step "end-to-end tests (the rest of their time, and their log)"
e2e_rc=0
wait "$e2e_pid" || e2e_rc=$?
cat "$e2e_log"
times="$times$(printf '| %s | %d s |' "end-to-end tests, from their start" \
  "$(( $(date +%s) - e2e_began ))")
"
done_step
if [ "$e2e_rc" -ne 0 ]; then
  echo "end-to-end tests failed (exit $e2e_rc); the log is above and in $e2e_log" >&2
  exit 1
fi

step "browser tests (the rest of their time, and their log)"
web_rc=0
wait "$web_pid" || web_rc=$?
trap - EXIT
cat "$web_log"
times="$times$(printf '| %s | %d s |' "browser tests but the pacing, from their start" \
  "$(( $(date +%s) - web_began ))")
"
done_step
if [ "$web_rc" -ne 0 ]; then
  echo "browser tests failed (exit $web_rc); the log is above and in $web_log" >&2
  exit 1
fi

# The logo's pacing, measured in the browser once nothing else loads the
# machine.
step "the logo's pacing in the browser (alone)"
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_BROWSER=1 python3 -m tests.web.run_parallel --pacing
done_step

printf '\n==== times on %s core(s)\n| step | time |\n|---|---|\n%s| all | %d s |\n' \
  "$jobs" "$times" "$(( $(date +%s) - began ))"
step "all checks passed"
