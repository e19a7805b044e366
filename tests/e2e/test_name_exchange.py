"""A save moved between the programs keeps its hero's name: the Windows
builds write the name file in CP1251, the Linux build (and the browser page)
in UTF-8, and each reads the other's. A rogue's checkpoint at chapter 2 is
loaded, and the first question of the chapter answered so that he talks his
way past the sentries, which names him.

The builds run without a terminal, input from a file: key waits return at
once.
"""

import shutil
import tempfile
import unittest
from pathlib import Path

from tests import texts
from tests.e2e.drivers import prepare_wine, run_wine
from tests.e2e.e2e_support import LINUX_EXE, WIN32_EXE, WIN64_EXE, run_without_terminal, write_checkpoint

NAME = "Иван"
# No new game, the load, and not standing in the goblins' way.
LOAD_AND_GO_ON = "n\ny\nn\n"
NAMED = " ".join([texts.text("chapter02_texts", "hands_up"), NAME, texts.text("chapter02_texts", "talks")])

setUpModule = prepare_wine


class NamesBetweenPrograms(unittest.TestCase):
    def folder(self, name_bytes):
        d = Path(tempfile.mkdtemp(prefix="tq-names-"))
        self.addCleanup(shutil.rmtree, d, True)
        game = d / "game"
        game.mkdir()
        write_checkpoint(game, chapter=2, hero_class=1, hp=220, name=name_bytes)
        return game

    def test_a_linux_save_loads_in_both_windows_builds_with_its_name(self):
        for exe in (WIN64_EXE, WIN32_EXE):
            with self.subTest(exe.name):
                game = self.folder(NAME.encode("utf-8"))
                status, out = run_wine(exe, LOAD_AND_GO_ON.encode("cp1251"), game)
                self.assertEqual(status, 0)
                text = out.decode("cp1251")
                self.assertIn(NAMED, text, text[-1500:])
                # The file itself is left as the Linux build wrote it.
                self.assertEqual((game / "Name_hero.txt").read_bytes(), NAME.encode("utf-8"))

    def test_a_windows_save_loads_in_the_linux_build_with_its_name(self):
        game = self.folder(NAME.encode("cp1251"))
        status, out = run_without_terminal(LINUX_EXE, LOAD_AND_GO_ON.encode("utf-8"), game)
        self.assertEqual(status, 0)
        text = out.decode("utf-8")
        self.assertIn(NAMED, text, text[-1500:])

    def test_each_program_reads_its_own_save_as_before(self):
        game = self.folder(NAME.encode("utf-8"))
        status, out = run_without_terminal(LINUX_EXE, LOAD_AND_GO_ON.encode("utf-8"), game)
        self.assertIn(NAMED, out.decode("utf-8"))
        game = self.folder(NAME.encode("cp1251"))
        status, out = run_wine(WIN64_EXE, LOAD_AND_GO_ON.encode("cp1251"), game)
        self.assertEqual(status, 0)
        self.assertIn(NAMED, out.decode("cp1251"))


if __name__ == "__main__":
    unittest.main()
