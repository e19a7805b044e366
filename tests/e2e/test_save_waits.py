"""What a game does when its save files are held by someone else: another
game saving in the same folder (the checkpoint waits, and says so once), a
program holding a save file without sharing it under Windows (the load
stops with a red line and writes nothing), and keys typed during the
loading screen's logo (one passes the tip, the rest are dropped, so no
checkpoint is written without a key pressed at it).
"""

import fcntl
import os
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from tests import texts
from tests.constants import AUTOSAVE, LOADING, LOCK_FILE, LOCK_WAIT_LINE, PAUSE_MESSAGE
from tests.e2e.drivers import (FILE_HOLDER, HANG_GUARD, LINUX_EXE, WIN64_EXE, WINE, PtyGame,
                               prepare_wine, run_wine, wine_env)
from tests.e2e.e2e_support import (CHECKPOINT_FILES, NEW_SET, OLD_SET, leftovers,
                                   require_linux_build, snapshot, write_old_checkpoint)

NOT_SAVED = texts.text("game_texts", "not_saved")
UNREAD_LINE = (texts.text("game_texts", "not_loaded") + "Name_hero.txt"
               + texts.text("game_texts", "taken_by_another"))


def checkpoint_of(directory):
    """The checkpoint files there are, read while the game may be saving."""
    return {n: data for n, data in snapshot(directory).items() if n in CHECKPOINT_FILES}


class LockHeldByAnotherGameTest(unittest.TestCase):
    setUpClass = staticmethod(require_linux_build)

    def test_a_checkpoint_waits_for_the_lock_says_so_once_and_saves_when_it_is_let_go(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-lock-")
        self.addCleanup(tmp.cleanup)
        folder = Path(tmp.name)
        write_old_checkpoint(folder)
        game = PtyGame(LINUX_EXE, folder)
        self.addCleanup(game.close)
        at = game.to_autosave()
        # Another game is saving meanwhile: it holds the folder's lock.
        held = os.open(folder / LOCK_FILE, os.O_RDWR | os.O_CREAT, 0o600)
        fcntl.flock(held, fcntl.LOCK_EX)
        try:
            game.send(b"k")
            line = LOCK_WAIT_LINE.encode()
            seen = game.wait_for(line, at)
            # Nothing is written while it waits, and the line comes once.
            time.sleep(1.5)
            game.drain()
            self.assertEqual(game.output()[at:].count(line), 1)
            self.assertEqual(checkpoint_of(folder), OLD_SET)
            self.assertTrue(game.running())
        finally:
            os.close(held)
        deadline = time.monotonic() + HANG_GUARD
        while checkpoint_of(folder) != NEW_SET:
            self.assertLess(time.monotonic(), deadline, "the checkpoint was not written")
            time.sleep(0.02)
        game.wait_for_more(seen + len(line))
        game.settle(0.3)
        self.assertNotIn(NOT_SAVED.encode(), game.output()[at:])
        self.assertEqual(leftovers(folder), [])


class LoadingScreenKeysTest(unittest.TestCase):
    setUpClass = staticmethod(require_linux_build)

    def test_keys_typed_during_the_logo_pass_the_tip_only(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-tipkeys-")
        self.addCleanup(tmp.cleanup)
        folder = Path(tmp.name)
        write_old_checkpoint(folder)
        before = snapshot(folder)
        game = PtyGame(LINUX_EXE, folder)
        self.addCleanup(game.close)
        at = game.to_load()
        # Twelve presses while the loading screen's logo is drawn: enough to
        # pass the tip, the four paragraphs of chapter 12 and its checkpoint.
        game.send(b"k" * 12)
        game.next_key_wait(at)
        game.settle(1.0)
        self.assertTrue(game.in_key_wait())
        self.assertNotIn(AUTOSAVE.encode(), game.output()[at:])
        self.assertEqual(snapshot(folder), before)


class UnreadableSaveUnderWineTest(unittest.TestCase):
    """Under Wine a file held open without sharing cannot be read: the load
    stops, says which file, and the game ends after its pause, writing
    nothing (the next checkpoint would otherwise save a nameless hero)."""

    @classmethod
    def setUpClass(cls):
        prepare_wine(builds=(WIN64_EXE,), warm=(WIN64_EXE,))
        if not FILE_HOLDER.is_file():
            raise AssertionError("the file holder (%s, of the win64-test preset or its target "
                                 "e2e_helpers) is not built" % FILE_HOLDER)
        cls.holder = FILE_HOLDER

    def test_a_name_file_held_by_another_program_stops_the_load(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-held-")
        self.addCleanup(tmp.cleanup)
        folder = Path(tmp.name) / "game"
        folder.mkdir()
        write_old_checkpoint(folder)
        before = snapshot(folder)
        holder = subprocess.Popen([WINE, str(self.holder), "Name_hero.txt"], cwd=str(folder),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, env=wine_env(),
                                  start_new_session=True)
        try:
            first = holder.stdout.readline()
            self.assertEqual(first.strip(), b"held")
            status, out = run_wine(WIN64_EXE, b"n\ny\nk\n", folder)
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
            holder.stdout.close()
        text = out.decode("cp1251").replace("\r\n", "\n")
        self.assertEqual(status, 0)
        self.assertIn(UNREAD_LINE + "\n", text)
        self.assertIn(PAUSE_MESSAGE, text.split(UNREAD_LINE, 1)[1])
        self.assertNotIn(LOADING, text)
        self.assertEqual(snapshot(folder), before)


if __name__ == "__main__":
    unittest.main()
