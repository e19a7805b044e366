"""Kills the Linux build at random instants of a real checkpoint and starts
the game again after each kill: the next start must find the whole old
checkpoint or the whole new one, and nothing left over.

The game is loaded at the checkpoint of chapter 12 as a fishman, whose way
to the checkpoint of chapter 13 is four paragraphs long. The old files are
written in a layout the game reads but never writes (CR LF line ends, a line
end after the name), so every one of the five files differs between the old
set and the new one, and any mix of them is seen.

Two kinds of end are tried: SIGKILL, which nothing can hold off, and closing
the pseudo-terminal, which is what closing a terminal window does (SIGHUP).

    TQ_KILL_RUNS     SIGKILL runs (default 240)
    TQ_HANGUP_RUNS   runs ended by closing the terminal (default 120)
    TQ_KILL_JOBS     games at a time (default 16; they mostly sleep)
    TQ_NEW_GAME_RUNS SIGKILL runs right after the answer to a new game
                     (default 150)

A new game resets the checkpoint and the death counter together: a kill
right after the answer leaves both old or both reset.

Two games in one folder reach the same checkpoint and their keys are
pressed together (TQ_TWO_GAME_RUNS times, default 40): one saves after the
other, both without a failure line, and nothing is left over.
"""

import os
import random
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tests import texts
from tests.e2e.drivers import HANG_GUARD, LINUX_EXE, PtyGame
from tests.e2e.e2e_support import (
    CHECKPOINT_FILES, MARKER, NEW_GAME_PROMPT, NEW_SET, OLD_SET, OTHER_FILES,
    OWN_SUFFIXES, WHITE, leftovers, require_linux_build, write_old_checkpoint,
)

KILL_RUNS = int(os.environ.get("TQ_KILL_RUNS", "240"))
HANGUP_RUNS = int(os.environ.get("TQ_HANGUP_RUNS", "120"))
JOBS = max(1, int(os.environ.get("TQ_KILL_JOBS", "16")))
NEW_GAME_RUNS = int(os.environ.get("TQ_NEW_GAME_RUNS", "150"))
TWO_GAME_RUNS = int(os.environ.get("TQ_TWO_GAME_RUNS", "40"))

def start_once(directory):
    """One start of the game without a terminal, stopped once it has begun
    printing the title: whatever it does to an interrupted save is done
    before it prints anything. Returns the first bytes printed."""
    proc = subprocess.Popen([str(LINUX_EXE)], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, cwd=str(directory),
                            start_new_session=True)
    try:
        r, _, _ = select.select([proc.stdout], [], [], HANG_GUARD)
        first = os.read(proc.stdout.fileno(), 64) if r else b""
    finally:
        proc.kill()
        proc.wait()
        proc.stdout.close()
    return first


def which_set(directory):
    files = {n: (Path(directory) / n).read_bytes() if (Path(directory) / n).is_file() else None
             for n in CHECKPOINT_FILES}
    if files == OLD_SET:
        return "old"
    if files == NEW_SET:
        return "new"
    return "mixed: " + ", ".join("%s=%r" % kv for kv in files.items())


def wait_until(start, delay):
    """Sleeps most of the delay and spins the rest, for a finer instant."""
    if delay > 0.003:
        time.sleep(delay - 0.002)
    while time.perf_counter() - start < delay:
        pass


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.counts = {"old": 0, "new": 0, "mixed": 0, "leftovers": 0,
                       "with temporaries": 0, "with marker": 0}
        self.problems = []

    def add(self, outcome, left, seen_temporaries, seen_marker):
        with self.lock:
            self.counts["mixed" if outcome.startswith("mixed") else outcome] += 1
            if left:
                self.counts["leftovers"] += 1
            if seen_temporaries:
                self.counts["with temporaries"] += 1
            if seen_marker:
                self.counts["with marker"] += 1
            if outcome.startswith("mixed") or left:
                self.problems.append((outcome, left))


setUpModule = require_linux_build


class KillAtCheckpointTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="tq-kill-"))
        self.addCleanup(shutil.rmtree, self.root, True)

    def calibrate(self):
        """How long the save of a checkpoint takes here, from the key to the
        first output of the next chapter: the kills fall within about that."""
        def timed(n):
            d = self.root / ("calibrate%d" % n)
            d.mkdir()
            write_old_checkpoint(d)
            game = PtyGame(LINUX_EXE, d, rows=50, cols=120, reader=False)
            try:
                at = game.to_autosave()
                start = time.perf_counter()
                game.send(b"k")
                game.until(lambda: len(game.out) > at + len(WHITE), "the next chapter")
                took = time.perf_counter() - start
            finally:
                game.close()
            self.assertEqual(which_set(d), "new", "a checkpoint left alone must be saved")
            return took
        with ThreadPoolExecutor(max_workers=2) as pool:
            times = list(pool.map(timed, range(2)))
        return max(0.002, 1.5 * max(times))

    def one_run(self, n, end, window, tally):
        d = self.root / ("run%d" % n)
        d.mkdir()
        write_old_checkpoint(d)
        game = PtyGame(LINUX_EXE, d, rows=50, cols=120, reader=False)
        try:
            game.to_autosave()
            delay = random.uniform(0, window)
            start = time.perf_counter()
            game.send(b"k")
            wait_until(start, delay)
            if end == "kill":
                os.kill(game.pid, signal.SIGKILL)
            else:
                game.hang_up()
            game.proc.wait(timeout=HANG_GUARD)
        finally:
            game.close()
        names = os.listdir(d)
        seen_temporaries = any(x.endswith(OWN_SUFFIXES) for x in names)
        seen_marker = MARKER in names
        first = start_once(d)
        self.assertTrue(first, "the game did not start again")
        for name, content in OTHER_FILES.items():
            self.assertEqual((d / name).read_bytes(), content, name)
        tally.add(which_set(d), leftovers(d), seen_temporaries, seen_marker)
        shutil.rmtree(d, True)

    def run_many(self, end, runs, label):
        window = self.calibrate()
        tally = Tally()
        with ThreadPoolExecutor(max_workers=JOBS) as pool:
            futures = [pool.submit(self.one_run, n, end, window, tally) for n in range(runs)]
            for f in futures:
                f.result()
        c = tally.counts
        print("\n%s at a checkpoint: %d runs, old %d, new %d, mixed %d, leftover temporaries %d "
              "(ended while temporaries were on disk: %d, while the marker was: %d; "
              "kills within %.1f ms of the key)"
              % (label, runs, c["old"], c["new"], c["mixed"], c["leftovers"],
                 c["with temporaries"], c["with marker"], window * 1000), flush=True)
        self.assertEqual(c["mixed"], 0, tally.problems[:5])
        self.assertEqual(c["leftovers"], 0, tally.problems[:5])
        self.assertEqual(c["old"] + c["new"], runs)
        return c

    @unittest.skipIf(KILL_RUNS <= 0, "TQ_KILL_RUNS is 0")
    def test_sigkill_at_random_instants_of_a_checkpoint_leaves_a_whole_set(self):
        c = self.run_many("kill", KILL_RUNS, "SIGKILL")
        if KILL_RUNS >= 50:
            # The kills did fall inside the save, not only before or after it.
            self.assertGreater(c["with temporaries"] + c["with marker"], 0)
            self.assertGreater(c["old"], 0)
            self.assertGreater(c["new"], 0)

    @unittest.skipIf(HANGUP_RUNS <= 0, "TQ_HANGUP_RUNS is 0")
    def test_closing_the_terminal_at_random_instants_of_a_checkpoint_leaves_a_whole_set(self):
        c = self.run_many("hangup", HANGUP_RUNS, "Terminal closed (SIGHUP)")
        if HANGUP_RUNS >= 50:
            self.assertGreater(c["old"], 0)
            self.assertGreater(c["new"], 0)


class KillAfterNewGameTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="tq-kill-new-"))
        self.addCleanup(shutil.rmtree, self.root, True)

    def one_run(self, n, window, outcomes):
        d = self.root / ("run%d" % n)
        d.mkdir()
        write_old_checkpoint(d)
        game = PtyGame(LINUX_EXE, d, rows=50, cols=120, reader=False)
        try:
            game.next_key_wait(0)
            mark = len(game.out)
            game.send(b"k")
            game.until(lambda: NEW_GAME_PROMPT in game.out[mark:], "the new-game question")
            game.settle(0.02)
            delay = random.uniform(0, window)
            start = time.perf_counter()
            game.send(b"y\n")
            wait_until(start, delay)
            os.kill(game.pid, signal.SIGKILL)
            game.proc.wait(timeout=HANG_GUARD)
        finally:
            game.close()
        self.assertTrue(start_once(d), "the game did not start again")
        pair = ((d / "outfile.txt").read_bytes(), (d / "DeadFile.txt").read_bytes())
        outcome = {(OLD_SET["outfile.txt"], OTHER_FILES["DeadFile.txt"]): "old",
                   (b"1", b"0"): "reset"}.get(pair, "mixed: %r" % (pair,))
        for name in CHECKPOINT_FILES[1:]:
            self.assertEqual((d / name).read_bytes(), OLD_SET[name], name)
        outcomes.append((outcome, leftovers(d)))
        shutil.rmtree(d, True)

    @unittest.skipIf(NEW_GAME_RUNS <= 0, "TQ_NEW_GAME_RUNS is 0")
    def test_sigkill_right_after_a_new_game_leaves_both_files_old_or_both_reset(self):
        outcomes = []
        # Within 5 ms of the answer: the reset is done well inside that.
        with ThreadPoolExecutor(max_workers=JOBS) as pool:
            for f in [pool.submit(self.one_run, n, 0.005, outcomes)
                      for n in range(NEW_GAME_RUNS)]:
                f.result()
        counts = {k: sum(1 for o, _ in outcomes if o == k) for k in ("old", "reset")}
        print("\nSIGKILL after a new game: %d runs, old %d, reset %d"
              % (NEW_GAME_RUNS, counts["old"], counts["reset"]), flush=True)
        self.assertEqual([o for o in outcomes if o[0] not in counts], [])
        self.assertEqual([o for o in outcomes if o[1]], [])


FAILED_LINE = texts.text("game_texts", "not_saved").encode()


class TwoGamesInOneFolderTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="tq-two-"))
        self.addCleanup(shutil.rmtree, self.root, True)

    def one_run(self, n, problems):
        d = self.root / ("run%d" % n)
        d.mkdir()
        write_old_checkpoint(d)
        games = [PtyGame(LINUX_EXE, d, rows=50, cols=120, reader=False), PtyGame(LINUX_EXE, d, rows=50, cols=120, reader=False)]
        try:
            marks = [g.to_autosave() for g in games]
            for g in games:
                g.send(b"k")
            for g, at in zip(games, marks):
                g.next_key_wait(at + len(WHITE))
            failed = [bytes(g.out[at:]).count(FAILED_LINE) for g, at in zip(games, marks)]
        finally:
            for g in games:
                g.close()
        outcome = (which_set(d), leftovers(d), failed)
        if outcome != ("new", [], [0, 0]):
            problems.append(outcome)
        shutil.rmtree(d, True)

    @unittest.skipIf(TWO_GAME_RUNS <= 0, "TQ_TWO_GAME_RUNS is 0")
    def test_two_games_saving_at_once_in_one_folder_save_one_after_the_other(self):
        problems = []
        with ThreadPoolExecutor(max_workers=max(1, JOBS // 2)) as pool:
            for f in [pool.submit(self.one_run, n, problems) for n in range(TWO_GAME_RUNS)]:
                f.result()
        self.assertEqual(problems, [])


if __name__ == "__main__":
    unittest.main()
