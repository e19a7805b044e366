#!/bin/sh
# End-to-end tests through the real executables.
#
#   tests/e2e/run_all.sh            run against the existing builds
#   tests/e2e/run_all.sh --build    build the linux, win64 and win32 presets first,
#                                   and the tests' own programs (the target
#                                   e2e_helpers of linux-test and win64-test)
#
# TQ_BUILD_DIR selects the build tree (default: <repository>/build), and
# TQ_WINEPREFIX the Wine prefix (default: $TQ_BUILD_DIR/wine-e2e, created on
# first use). The Wine tests are skipped when wine is not installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--build" ]; then
    shift
    build_jobs=${TQ_JOBS:-$(nproc 2>/dev/null || echo 2)}
    for preset in linux win64 win32; do
        (cd "$repo" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j"$build_jobs")
    done
    for preset in linux-test win64-test; do
        (cd "$repo" && cmake --preset "$preset" >/dev/null &&
            cmake --build --preset "$preset" -j"$build_jobs" --target e2e_helpers)
    done
fi

# Twice as many processes at once as there are cores (TQ_E2E_JOBS changes it);
# names of modules, classes or tests given after the options run alone.
jobs=${TQ_E2E_JOBS:-$(( $(nproc 2>/dev/null || echo 1) * 2 ))}
exec python3 "$here/run_suite.py" -j "$jobs" "$@"
