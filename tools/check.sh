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
# pacing, so they run in the background while the Windows suites are built
# and run and the fuzz targets are built and run; their log is printed when
# they are done. At the end a table gives each step's time.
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

step "packages"
"$repo/tools/package.sh"
python3 "$repo/tools/check_packages.py" --self-check "$repo/dist"
done_step

step "unit tests (sanitizers on)"
cmake --preset linux-test >/dev/null
cmake --build --preset linux-test -j"$jobs"
ctest --preset linux-test -j"$jobs" --timeout 600
done_step

step "end-to-end tests (started in the background)"
"$repo/tools/wine-prefix.sh" "$repo/build/wine-e2e"
# Their own programs: the fixed clock came with the unit tests above, the
# Windows console probe comes with the Windows unit tests, built below.
cmake --preset win64-test >/dev/null
cmake --build --preset win64-test -j"$jobs" --target e2e_helpers
e2e_log=$repo/build/e2e.log
e2e_began=$(date +%s)
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_WINE=1 \
  python3 "$repo/tests/e2e/run_suite.py" -j "$e2e_jobs" --json "$repo/build/e2e.json" \
  >"$e2e_log" 2>&1 &
e2e_pid=$!
trap 'kill "$e2e_pid" 2>/dev/null || true' EXIT
done_step

step "unit tests on the Windows builds (under Wine)"
for preset in win64-test win32-test; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" --timeout 600
done
done_step

step "fuzzing"
"$repo/tools/fuzz.sh" "${TQ_FUZZ_SECONDS:-60}"
done_step

step "end-to-end tests (the rest of their time, and their log)"
e2e_rc=0
wait "$e2e_pid" || e2e_rc=$?
trap - EXIT
cat "$e2e_log"
times="$times$(printf '| %s | %d s |' "end-to-end tests, from their start" \
  "$(( $(date +%s) - e2e_began ))")
"
done_step
if [ "$e2e_rc" -ne 0 ]; then
  echo "end-to-end tests failed (exit $e2e_rc); the log is above and in $e2e_log" >&2
  exit 1
fi

# The page's tests measure the logo's pacing in the browser: they run once
# the end-to-end tests no longer load the machine. The packages step built
# the web preset.
step "web build and browser tests (headless Chromium)"
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"
TQ_BUILD_DIR="$repo/build" TQ_REQUIRE_BROWSER=1 python3 -m tests.web.run_parallel -j 3
done_step

printf '\n==== times on %s core(s)\n| step | time |\n|---|---|\n%s| all | %d s |\n' \
  "$jobs" "$times" "$(( $(date +%s) - began ))"
step "all checks passed"
