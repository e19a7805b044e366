"""Runs the page's tests in a few browsers at once: the test that measures
the logo's pacing alone first, on a quiet machine, then the others spread
over N processes, each with a browser of its own. The page's tests wait for
what happens in the page, not for the clock, so they do not mind sharing
the machine; they mostly wait on the game's own pacing.

    python3 -m tests.web.run_parallel [-j N]    (from the repository; default 3)
    python3 -m tests.web.run_parallel --others [-j N]    all but the pacing test
    python3 -m tests.web.run_parallel --pacing           the pacing test alone

tools/check.sh starts the others early, beside its builds and suites, and
runs the pacing test last, once nothing else loads the machine.
Exits with 1 when any test failed.
"""

import argparse
import subprocess
import sys
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
MODULE = "tests.web.test_page"
ALONE = MODULE + ".PageTest.test_the_logo_takes_its_one_and_six_tenths_seconds"


def names(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from names(item)
        else:
            yield item.id()


def run(tests):
    return subprocess.Popen([sys.executable, "-m", "unittest", "-v"] + tests, cwd=str(REPO))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-j", type=int, default=3)
    part = parser.add_mutually_exclusive_group()
    part.add_argument("--pacing", action="store_true", help="only the logo's pacing test")
    part.add_argument("--others", action="store_true", help="every test but the pacing one")
    args = parser.parse_args()
    every = list(names(unittest.defaultTestLoader.loadTestsFromName(MODULE)))
    if ALONE not in every:
        print("the logo's pacing test is missing from %s" % MODULE, file=sys.stderr)
        return 1
    failed = False
    if not args.others:
        failed = run([ALONE]).wait() != 0
    if args.pacing:
        print("page tests: the pacing test alone: %s" % ("FAILED" if failed else "ok"),
              file=sys.stderr)
        return 1 if failed else 0
    rest = [t for t in every if t != ALONE]
    jobs = max(1, args.j)
    groups = [rest[i::jobs] for i in range(jobs)]
    procs = [run(g) for g in groups if g]
    for p in procs:
        failed = p.wait() != 0 or failed
    print("page tests: %d in %d processes%s: %s"
          % (len(rest), len(procs), "" if args.others else " after the pacing test",
             "FAILED" if failed else "ok"), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
