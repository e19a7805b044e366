#!/bin/sh
# Runs the end-to-end suite N times on this machine and reports every test
# that failed in any run, with how often; exits with 1 if any did.
#
#   tools/repeat.sh N [unittest names...]
#
# Uses the builds in TQ_BUILD_DIR (default: build/ of the repository: the
# linux, win64 and win32 presets) and runs the suite as tools/check.sh does
# (TQ_E2E_JOBS processes at once, default twice the cores). Each run's log and
# results are kept in build/repeat/run-<i>.log and .json. To see what a loaded
# machine does, run it as
#   taskset -c 0,1 tools/repeat.sh 10
# beside other work.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-}
case $runs in
  '' | *[!0-9]*) echo "usage: $0 N [unittest names...]" >&2; exit 2 ;;
esac
shift
cores=$(nproc 2>/dev/null || echo 2)
jobs=${TQ_E2E_JOBS:-$((cores * 2))}
export TQ_BUILD_DIR="${TQ_BUILD_DIR:-$repo/build}"
out=$TQ_BUILD_DIR/repeat
mkdir -p "$out"
rm -f "$out"/run-*.log "$out"/run-*.json
[ -x "$(command -v wine || true)" ] && "$repo/tools/wine-prefix.sh" "$TQ_BUILD_DIR/wine-e2e"

i=1
while [ "$i" -le "$runs" ]; do
  started=$(date +%s)
  rc=0
  python3 "$repo/tests/e2e/run_suite.py" -j "$jobs" --json "$out/run-$i.json" "$@" \
    >"$out/run-$i.log" 2>&1 || rc=$?
  echo "run $i of $runs: exit $rc, $(( $(date +%s) - started )) s ($(tail -n 1 "$out/run-$i.log"))"
  i=$((i + 1))
done

python3 - "$out" "$runs" <<'PY'
import json, sys
from pathlib import Path
out, runs = Path(sys.argv[1]), int(sys.argv[2])
failed, seen = {}, set()
for i in range(1, runs + 1):
    part = out / ("run-%d.json" % i)
    if not part.is_file():
        failed.setdefault("(run %d left no results)" % i, []).append(i)
        continue
    for r in json.loads(part.read_text()):
        seen.add(r["test"])
        if r["outcome"] in ("FAIL", "ERROR"):
            failed.setdefault(r["test"], []).append(i)
print("== %d runs of %d tests: %d failure(s)" % (runs, len(seen), sum(map(len, failed.values()))))
for test, which in sorted(failed.items()):
    print("  %-100s failed in run(s) %s" % (test, ", ".join(map(str, which))))
sys.exit(1 if failed else 0)
PY
