"""The Linux build against input without end: save files and a marker far
larger than memory, an endless name typed into a pipe, and keys hammered
while the logo is drawn. Each is read only as far as the game needs; the
game's memory stays small (its peak resident size is taken from the
kernel when it has ended) and nothing reaches a question it was not typed
for.
"""

import os
import resource
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path

from tests import constants
from tests.e2e.drivers import HANG_GUARD, LINUX_EXE, PtyGame
from tests.e2e.e2e_support import (
    NEW_GAME_PROMPT as NEW_GAME_QUESTION, leftovers, require_linux_build, write_old_checkpoint,
)

setUpModule = require_linux_build

# The most the game may take of memory, in KiB of peak resident size.
MEMORY_CAP_KIB = 10 * 1024
WRONG_INPUT = constants.WRONG_INPUT.encode()
NAME_QUESTION = constants.NAME_QUESTION.encode()
CLASS_QUESTION = constants.CLASS_QUESTION.encode()


def limit_memory():
    """A game that tried to hold a whole huge file would fail at once."""
    os.setsid()
    cap = 1 << 30
    resource.setrlimit(resource.RLIMIT_AS, (cap, cap))


def blocked_on_input(pid):
    """The game sits in a read of its standard input."""
    try:
        fields = Path("/proc/%d/syscall" % pid).read_text().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == "0" and int(fields[1], 16) == 0


def peak_memory_kib(pid):
    for line in Path("/proc/%d/status" % pid).read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    raise AssertionError("no VmHWM for the game")


def run_piped(cwd, chunks):
    """Runs the game without a terminal, feeding it the chunks through a
    pipe, until it waits for more input; returns its exit status once the
    input is closed, its output, and its peak resident size in KiB at that
    wait."""
    proc = subprocess.Popen([str(LINUX_EXE)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, cwd=str(cwd), preexec_fn=limit_memory)
    out = bytearray()

    def read_all():
        while True:
            data = proc.stdout.read1(65536)
            if not data:
                return
            out.extend(data)

    reader = threading.Thread(target=read_all, daemon=True)
    reader.start()
    peak = None
    try:
        for chunk in chunks:
            proc.stdin.write(chunk)
        proc.stdin.flush()
        deadline = time.monotonic() + HANG_GUARD
        while proc.poll() is None and not blocked_on_input(proc.pid):
            if time.monotonic() > deadline:
                raise AssertionError("the game never waited for input")
            time.sleep(0.01)
        if proc.poll() is None:
            peak = peak_memory_kib(proc.pid)
        proc.stdin.close()
    except BrokenPipeError:
        pass
    finally:
        proc.wait(HANG_GUARD)
        reader.join(HANG_GUARD)
        proc.stdout.close()
    return proc.returncode, bytes(out), peak


def sparse(path, start, size):
    with open(path, "wb") as f:
        f.write(start)
        f.truncate(size)


class BoundedReadsTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix="tq-bounds-"))
        self.addCleanup(shutil.rmtree, self.dir, True)

    def test_huge_save_files_and_marker_load_as_damaged_in_little_memory(self):
        rows = [
            ("a name file of 8 GiB", "Name_hero.txt", b"Ivan ", 8 << 30),
            ("a backpack file of 8 GiB", "outinventar.txt", b"20 0 0 0 0 0 ", 8 << 30),
            ("a marker of 2 GiB", "save_set.pending",
             b"textquest save set\noutfile.txt\nend\n", 2 << 30),
            ("a marker of 8 GiB", "save_set.pending", b"textquest save set\n", 8 << 30),
        ]
        for what, name, start, size in rows:
            with self.subTest(what):
                d = self.dir / name
                shutil.rmtree(d, True)
                d.mkdir()
                write_old_checkpoint(d)
                sparse(d / name, start, size)
                (d / "outfile.txt.tmp").write_bytes(b"1 1 1")
                # No new game, a load, and play until the first question.
                status, out, peak = run_piped(d, [b"n\ny\n"])
                self.assertEqual(status, 0, out[-300:])
                self.assertIn(constants.LOADING.encode(), out)
                self.assertIsNotNone(peak, "the game ended before its first question")
                self.assertLess(peak, MEMORY_CAP_KIB)
                self.assertEqual(leftovers(d), [])
                # The interrupted set was not finished: the load had chapter 12.
                self.assertNotIn(b"1 1 1", (d / "outfile.txt").read_bytes())

    def test_an_endless_name_from_a_pipe_is_cut_without_being_held(self):
        word = b"a" * (1 << 20)
        chunks = [b"y\n"] + [word] * 64 + [b" 2\n"]
        status, out, peak = run_piped(self.dir, chunks)
        self.assertEqual(status, 0, out[-300:])
        self.assertIn(NAME_QUESTION, out)
        self.assertIn(CLASS_QUESTION, out)
        self.assertIsNotNone(peak, "the game ended before its next question")
        self.assertLess(peak, MEMORY_CAP_KIB)


class LogoKeysTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix="tq-logo-"))
        self.addCleanup(shutil.rmtree, self.dir, True)

    def test_keys_pressed_during_the_logo_never_answer_the_new_game_question(self):
        game = PtyGame(LINUX_EXE, self.dir, rows=50, cols=120, reader=False)
        self.addCleanup(game.close)
        # The logo has begun: 47 presses at once, while it is drawn or at
        # the key wait after it.
        game.until(lambda: len(game.out) > 0, "the logo")
        game.send(b"k" * 47)
        game.until(lambda: NEW_GAME_QUESTION in game.out, "the new-game question")
        game.settle(0.02)
        mark = len(game.out)
        game.send(b"y\n")
        game.until(lambda: NAME_QUESTION in game.out[mark:], "the name question")
        self.assertEqual(bytes(game.out).count(WRONG_INPUT), 0)


if __name__ == "__main__":
    unittest.main()
