"""Runs the end-to-end suite (or the tests named) and reports what each test
took and how it ended, one line a test, slowest first, then a summary.

    python3 tests/e2e/run_suite.py [-j N] [--json FILE] [unittest names...]
    python3 -m tests.e2e.run_suite ...     (the same, from the repository's root)

The names are those of the package (tests.e2e.test_linux_pty.LoadTest), or
the same without "tests.e2e." (test_linux_pty.LoadTest).

With -j N the tests run in N processes at once, a module or a class to each,
the longest first:
the games spend most of their time asleep in their own pacing, so a few
classes at a time share even two cores well. Each process's whole output is
kept and printed when one of its tests failed. With --json the results are
also written to FILE as a list of {"test", "outcome", "seconds", "detail"}.
Exits with 1 when any test failed or raised an error.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parents[1]
PACKAGE = "tests.e2e"


if not __package__ and __name__ == "__main__":
    # Started by its path: again as its package's module (tests/run_as_module.py).
    import importlib.util
    _spec = importlib.util.spec_from_file_location(
        "run_as_module", str(REPO / "tests" / "run_as_module.py"))
    _again = importlib.util.module_from_spec(_spec)
    _spec.loader.exec_module(_again)
    _again.run_as_module("tests.e2e.run_suite", REPO, ["--json"])



class TimedResult(unittest.TextTestResult):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.records = []
        self._started = {}

    def startTest(self, test):
        self._started[test.id()] = time.monotonic()
        super().startTest(test)

    def _record(self, test, outcome, detail=""):
        began = self._started.get(test.id(), time.monotonic())
        self.records.append({"test": test.id(), "outcome": outcome,
                             "seconds": round(time.monotonic() - began, 2),
                             "detail": detail})

    def addSuccess(self, test):
        super().addSuccess(test)
        self._record(test, "ok")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._record(test, "FAIL", self._exc_info_to_string(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        # An error in setUpClass/setUpModule comes with a placeholder test.
        self._record(test, "ERROR", self._exc_info_to_string(err, test))

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._record(test, "skipped", reason)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            outcome = "FAIL" if issubclass(err[0], test.failureException) else "ERROR"
            self._record(subtest, outcome, self._exc_info_to_string(err, test))


# Modules whose classes are long enough to run apart; the others run as one
# process a module (their classes share what the module sets up).
SPLIT_MODULES = {PACKAGE + "." + m for m in ("test_windows_wine", "test_wrap_pty", "test_hostile_folders")}


def test_groups(suite):
    """What runs in one process: a module, or a class of a module that is
    split; unittest names, in the order found."""
    names = []

    def walk(node):
        if isinstance(node, unittest.TestSuite):
            for child in node:
                walk(child)
            return
        if isinstance(node, unittest.loader._FailedTest):  # a module that did not import
            name = node.id()
        else:
            module = type(node).__module__
            name = module
            if module in SPLIT_MODULES:
                name = "%s.%s" % (module, type(node).__qualname__)
        if name not in names:
            names.append(name)

    walk(suite)
    return names


# The classes that take longest, started first so that the rest fill the
# time beside them (seconds on two cores, as measured).
LONGEST_FIRST = [PACKAGE + "." + name for name in (
    "test_story_pty",
    "test_save_kill",
    "test_screen_tmux",
    "test_windows_wine.LastChaptersEverywhere",
    "test_wrap_pty.WineConsoleTest",
    "test_hostile_folders.HostileSurroundingsTest",
    "test_windows_console",
)]


def rank(name):
    for i, prefix in enumerate(LONGEST_FIRST):
        if name.startswith(prefix):
            return i
    return len(LONGEST_FIRST)


def run_in_parallel(names, jobs):
    """Runs each group in a process of its own, `jobs` at a time. Returns
    the records of all of them and the failed groups' outputs."""
    order = sorted(names, key=rank)
    workdir = Path(tempfile.mkdtemp(prefix="tq-e2e-run-"))
    running, records, failed_logs = [], [], []
    waiting = list(order)
    try:
        while waiting or running:
            while waiting and len(running) < jobs:
                name = waiting.pop(0)
                part = workdir / ("%d.json" % len(records + running + waiting))
                log = workdir / (name + ".log")
                out = open(log, "wb")
                proc = subprocess.Popen([sys.executable, "-m", PACKAGE + ".run_suite",
                                         "--json", str(part), name],
                                        stdout=out, stderr=subprocess.STDOUT, cwd=str(REPO))
                running.append((name, proc, part, log, out, time.monotonic()))
                print("   started  %s" % name, flush=True)
            still = []
            for name, proc, part, log, out, began in running:
                if proc.poll() is None:
                    still.append((name, proc, part, log, out, began))
                    continue
                out.close()
                mine = json.loads(part.read_text()) if part.is_file() else []
                if not mine:
                    mine = [{"test": name, "outcome": "ERROR", "seconds": 0.0,
                             "detail": "it ran no test (exit %d)" % proc.returncode}]
                records.extend(mine)
                bad = proc.returncode != 0 or any(r["outcome"] in ("FAIL", "ERROR") for r in mine)
                print("   %s %s (%.1f s)" % ("FAILED  " if bad else "finished", name,
                                             time.monotonic() - began), flush=True)
                if bad:
                    failed_logs.append((name, log.read_text(errors="replace")))
            running = still
            time.sleep(0.2)
    finally:
        for _, proc, _, _, out, _ in running:
            proc.kill()
            out.close()
        shutil.rmtree(workdir, ignore_errors=True)
    return records, failed_logs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-j", "--jobs", type=int, default=1)
    parser.add_argument("--json")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    names = [n if n.startswith(PACKAGE + ".") else PACKAGE + "." + n for n in args.names]
    loader = unittest.TestLoader()
    if names:
        suite = loader.loadTestsFromNames(names)
    else:
        suite = loader.discover(str(HERE), top_level_dir=str(REPO))
    began = time.monotonic()
    if args.jobs > 1:
        records, failed_logs = run_in_parallel(names or test_groups(suite), args.jobs)
        for name, text in failed_logs:
            print("\n==== output of %s\n%s" % (name, text))
        ran = len(records)
        failures = sum(r["outcome"] in ("FAIL", "ERROR") for r in records)
        ok = failures == 0 and not failed_logs
    else:
        runner = unittest.TextTestRunner(resultclass=TimedResult, verbosity=2)
        result = runner.run(suite)
        records = result.records
        ran = result.testsRun
        failures = len(result.failures) + len(result.errors)
        ok = result.wasSuccessful()
    total = time.monotonic() - began
    print("\n== each test, slowest first")
    for r in sorted(records, key=lambda r: -r["seconds"]):
        print("%8.2f s  %-7s %s" % (r["seconds"], r["outcome"], r["test"]))
    print("== %d tests in %.1f s, %d failed" % (ran, total, failures))
    if args.json:
        Path(args.json).write_text(json.dumps(records, indent=1, ensure_ascii=False))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
