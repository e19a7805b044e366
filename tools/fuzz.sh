#!/bin/sh
# Builds the libFuzzer targets (the `fuzz` preset) and runs each of them for
# a bounded time on a copy of its seed corpus from fuzz/corpus, so the
# repository is left as it was.
#   tools/fuzz.sh [seconds [target...]]
# seconds per target, 60 when not given; all three targets when none is named
# (fuzz_battle, fuzz_heal, fuzz_loaders).
# The targets are built with TQ_JOBS compilers at once (default: one a
# core) and run side by side, one a core (TQ_FUZZ_JOBS sets how many at
# once). Fails on any crash, hang, memory blow-up or sanitizer report. The inputs
# that caused one are kept in build/fuzz/findings/<target>/ and the whole
# log in build/fuzz/findings/<target>.log.
set -eu

usage() {
  echo "usage: $0 [seconds [fuzz_battle|fuzz_heal|fuzz_loaders ...]]" >&2
  exit 2
}
seconds=${1:-60}
case $seconds in
  '' | *[!0-9]*) usage ;;
esac
[ "$seconds" -ge 1 ] || usage
[ $# -gt 0 ] && shift
targets=${*:-fuzz_battle fuzz_heal fuzz_loaders}
for target in $targets; do
  case $target in
    fuzz_battle | fuzz_heal | fuzz_loaders) ;;
    *) usage ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset fuzz
cmake --build --preset fuzz -j"${TQ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

bin=$root/build/fuzz/fuzz
findings=$root/build/fuzz/findings

# The targets keep their save files in memory; only the corpus copies live
# on disk, under TMPDIR.
work=$(mktemp -d "${TMPDIR:-/tmp}/textquest-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# Sanitizer reports end the run with a crash that libFuzzer counts.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

# One figure of the last status line, or "?".
field() {
  value=$(printf '%s\n' "$done_line" | sed -n "s/.* $1: \([^ ]*\).*/\1/p")
  printf '%s' "${value:-?}"
}

# One target's run: its status line goes to $findings/<target>.line, and a
# failure is told there too.
run_target() {
  target=$1
  corpus=$work/$target/corpus
  rm -rf "${findings:?}/$target"
  mkdir -p "$corpus" "$findings/$target"
  cp "$root/fuzz/corpus/$target/"* "$corpus/"
  log=$findings/$target.log
  rc=0
  "$bin/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/$target/" \
    "$corpus" >"$log" 2>&1 || rc=$?

  # The last status line, e.g.
  #   #123456 DONE   cov: 321 ft: 1234 corp: 56/2345b lim: 4096 exec/s: 2000 rss: 60Mb
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  runs=$(grep -E '^stat::number_of_executed_units:' "$log" | tail -n 1 | awk '{print $2}' || true)
  rate=$(grep -E '^stat::average_exec_per_sec:' "$log" | tail -n 1 | awk '{print $2}' || true)
  line="$target: runs ${runs:-?}, ${rate:-?} exec/s, cov $(field cov), ft $(field ft), corpus $(field corp), rss $(field rss)"

  if [ "$rc" -ne 0 ] || [ -z "$done_line" ] ||
     grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
    line="$line -- FAILED (exit $rc), see $log"
  fi
  echo "$line" >"$findings/$target.line"
}

# The targets run side by side, as many at once as there are cores
# (TQ_FUZZ_JOBS changes that): each is bounded by its time, not its work.
at_once=${TQ_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
[ "$at_once" -ge 1 ] || at_once=1
mkdir -p "$findings"
pids=""
started=0
for target in $targets; do
  rm -f "$findings/$target.line"
  echo "== $target: $seconds s"
  run_target "$target" &
  pids="$pids $!"
  started=$((started + 1))
  if [ "$started" -ge "$at_once" ]; then
    for pid in $pids; do wait "$pid" || true; done
    pids=""
    started=0
  fi
done
for pid in $pids; do wait "$pid" || true; done

failed=""
summary=""
for target in $targets; do
  line=$(cat "$findings/$target.line" 2>/dev/null || echo "$target: no result -- FAILED")
  case $line in
    *FAILED*)
      failed="$failed $target"
      echo "-- $target failed; the end of its log:"
      tail -n 40 "$findings/$target.log" 2>/dev/null || true
      find "$findings/$target" -type f -exec echo "   finding: {}" \;
      ;;
  esac
  echo "$line"
  summary="$summary$line
"
done

echo "== summary ($seconds s per target)"
printf '%s' "$summary"
if [ -n "$failed" ]; then
  echo "fuzzing failed:$failed" >&2
  exit 1
fi
