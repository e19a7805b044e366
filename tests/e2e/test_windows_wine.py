"""Both Windows builds under Wine, input from a file and output to a file,
against each other and against the Linux build run the same way (no
terminal: key waits return at once, no colour codes).

The Windows builds keep their text in CP1251 and write CR LF line ends to a
redirected standard output; their output is compared after decoding CP1251
and turning CR LF into LF. The loading tip is drawn by the clock, so that one
line is masked.
"""

import os
import shutil
import subprocess
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from e2e_support import (
    BUILD_DIR, HANG_GUARD, LINUX_EXE, LOAD_QUESTION, LOADING, NEW_GAME_QUESTION, PAUSE_MESSAGE,
    WIN32_EXE, WIN64_EXE, WRONG_INPUT, logo_text, mask_tips, run_without_terminal, snapshot,
    title_screen_text, write_checkpoint,
)

WINE = shutil.which("wine")
WINEPREFIX = Path(os.environ.get("TQ_WINEPREFIX", str(BUILD_DIR / "wine-e2e")))
WINE_GUARD = 120.0  # start-up of a cold prefix can take a while


def wine_env():
    env = dict(os.environ)
    env.update(WINEPREFIX=str(WINEPREFIX), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")  # no Mono/Gecko installers
    env.pop("DISPLAY", None)
    return env


def run_wine(exe, stdin_bytes, cwd):
    inp = Path(cwd).parent / (Path(cwd).name + ".stdin")
    out = Path(cwd).parent / (Path(cwd).name + ".stdout")
    inp.write_bytes(stdin_bytes)
    with open(inp, "rb") as fin, open(out, "wb") as fout:
        proc = subprocess.run([WINE, str(exe)], stdin=fin, stdout=fout,
                              stderr=subprocess.DEVNULL, cwd=str(cwd), env=wine_env(),
                              start_new_session=True, timeout=WINE_GUARD)
    data = out.read_bytes()
    inp.unlink()
    out.unlink()
    return proc.returncode, data


def from_windows(data):
    return data.decode("cp1251").replace("\r\n", "\n")


def setUpModule():
    if WINE is None:
        if os.environ.get("TQ_REQUIRE_WINE"):
            raise AssertionError("wine is required here but not installed")
        raise unittest.SkipTest("wine is not installed (Debian packages wine, wine32, wine64); "
                                "the Windows builds cannot be run")
    missing = [str(p) for p in (WIN64_EXE, WIN32_EXE, LINUX_EXE) if not p.is_file()]
    if missing:
        raise AssertionError("builds not found: %s; build the presets linux, win64 and win32 "
                             "or set TQ_BUILD_DIR" % ", ".join(missing))
    if not (WINEPREFIX / "system.reg").is_file():
        WINEPREFIX.mkdir(parents=True, exist_ok=True)
        subprocess.run(["wineboot", "-i"], env=wine_env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=False)
        # The registry reaches the disk when the Wine server shuts down.
        wineserver = shutil.which("wineserver") or "wineserver"
        subprocess.run([wineserver, "-w"], env=wine_env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=False)
        if not (WINEPREFIX / "system.reg").is_file():
            raise AssertionError("could not create the Wine prefix %s" % WINEPREFIX)


class Run:
    def __init__(self, status, output, files):
        self.status, self.output, self.files = status, output, files


class SameGameEverywhere(unittest.TestCase):
    """Each scenario runs the three builds side by side, each in its own
    directory prepared the same way."""

    def play(self, text_input, prepare=None):
        root = Path(tempfile.mkdtemp(prefix="tq-wine-e2e-"))
        self.addCleanup(shutil.rmtree, root, True)
        dirs = {}
        for name in ("x64", "x86", "linux"):
            d = root / name
            d.mkdir()
            if prepare:
                prepare(d)
            dirs[name] = d
        jobs = {
            "x64": lambda: run_wine(WIN64_EXE, text_input.encode("cp1251"), dirs["x64"]),
            "x86": lambda: run_wine(WIN32_EXE, text_input.encode("cp1251"), dirs["x86"]),
            "linux": lambda: run_without_terminal(LINUX_EXE, text_input.encode("utf-8"),
                                                  dirs["linux"], timeout=HANG_GUARD),
        }
        with ThreadPoolExecutor(max_workers=3) as pool:
            futures = {name: pool.submit(job) for name, job in jobs.items()}
            results = {name: f.result() for name, f in futures.items()}
        runs = {name: Run(rc, out, snapshot(dirs[name])) for name, (rc, out) in results.items()}
        for name, run in runs.items():
            self.assertEqual(run.status, 0, "%s ended with status %s" % (name, run.status))
        return runs

    def assert_same_everywhere(self, runs, tips):
        x64, x86, lin = runs["x64"], runs["x86"], runs["linux"]
        # The two Windows builds: the same bytes, except the tip.
        if tips == 0:
            self.assertEqual(x64.output, x86.output)
        masked64, n64 = mask_tips(from_windows(x64.output))
        masked86, n86 = mask_tips(from_windows(x86.output))
        maskedlin, nlin = mask_tips(lin.output.decode("utf-8"))
        self.assertEqual((n64, n86, nlin), (tips, tips, tips), "tip lines found")
        self.assertEqual(masked64, masked86)
        # The Windows text, converted from CP1251, is the Linux text.
        self.assertEqual(masked64, maskedlin)
        # And they leave the same files behind.
        self.assertEqual(x64.files, x86.files)
        self.assertEqual(x64.files, lin.files)
        # The Windows builds really write the Cyrillic code page.
        self.assertIn(NEW_GAME_QUESTION.encode("cp1251"), x64.output)
        self.assertIn(NEW_GAME_QUESTION.encode("cp1251"), x86.output)
        return maskedlin

    @staticmethod
    def load_screen():
        """What a load prints without a terminal, from the answer to the
        closing pause, with the tip masked."""
        return ("\n\t\t\t\t" + LOADING + "\n" + logo_text() + "<tip>\n"
                + PAUSE_MESSAGE + "\n")

    def test_new_game_gives_same_output_and_files(self):
        before = []

        def old_game(d):
            write_checkpoint(d, chapter=9, hero_class=1, hp=77, name="Oleg", dead=5)
            before.append(snapshot(d))

        # The input ends where chapter 1 asks for the hero's name.
        runs = self.play("y\n", old_game)
        text = self.assert_same_everywhere(runs, tips=0)
        self.assertTrue(text.startswith(title_screen_text() + NEW_GAME_QUESTION + " "), text[:200])
        self.assertNotIn(LOAD_QUESTION, text)
        # A new game rewrites the checkpoint number and the death count only.
        expected = dict(before[0], **{"outfile.txt": b"1", "DeadFile.txt": b"0"})
        self.assertEqual(runs["x64"].files, expected)

    def test_load_outside_the_chapters_goes_to_the_pause_on_every_build(self):
        # A checkpoint above 15 or of 0 shows the loading screen and its tip,
        # then goes straight to the pause, leaving every file as it was.
        checkpoints = {
            16: dict(hero_class=2, hp=240, name="Ivan", dead=3),
            0: dict(hero_class=3, hp=250, name="Fish", reading_mode=0, dead=0,
                    backpack=(0,) * 6, equipment=(1, 0, 0, 0),
                    extra=((0, 0), (0, 0), (0, 0))),
        }
        for chapter, saved in checkpoints.items():
            with self.subTest(chapter=chapter):
                before = []

                def prepare(d, chapter=chapter, saved=saved):
                    write_checkpoint(d, chapter=chapter, **saved)
                    before.append(snapshot(d))

                runs = self.play("n\ny\n", prepare)
                text = self.assert_same_everywhere(runs, tips=1)
                expected = (title_screen_text() + NEW_GAME_QUESTION + " " + LOAD_QUESTION + " "
                            + self.load_screen())
                self.assertEqual(text, expected)
                for build in ("x64", "x86"):
                    self.assertEqual(runs[build].files, before[0], build)

    def test_load_of_chapter_1_then_input_closed_matches_on_every_build(self):
        # Chapter 1 begins with character creation, which reads the input
        # that has just been closed.
        before = []

        def prepare(d):
            write_checkpoint(d, chapter=1, hero_class=2, hp=240, name="Ivan", dead=1)
            before.append(snapshot(d))

        runs = self.play("n\ny\n", prepare)
        text = self.assert_same_everywhere(runs, tips=1)
        self.assertIn("\t\t\t\t" + LOADING + "\n" + logo_text() + "<tip>\n", text)
        self.assertNotIn(PAUSE_MESSAGE, text)
        # Closing the input inside chapter 1 saves nothing.
        self.assertEqual(runs["linux"].files, before[0])

    def test_wrong_answers_give_one_message_each_on_every_build(self):
        # A Cyrillic letter (two bytes in UTF-8, one in CP1251), an upper-case
        # Y, then n; at the load question a q, then y.
        def prepare(d):
            write_checkpoint(d, chapter=16)

        runs = self.play("ы\nY\nn\nq\ny\n", prepare)
        text = self.assert_same_everywhere(runs, tips=1)
        wrong = WRONG_INPUT + "\n"
        expected = (title_screen_text()
                    + NEW_GAME_QUESTION + " " + wrong + " " + wrong + " "
                    + LOAD_QUESTION + " " + wrong + " "
                    + self.load_screen())
        self.assertEqual(text, expected)

    def test_input_closed_at_the_first_question_ends_with_0_and_no_files(self):
        runs = self.play("")
        text = self.assert_same_everywhere(runs, tips=0)
        self.assertEqual(text, title_screen_text() + NEW_GAME_QUESTION + " ")
        for name, run in runs.items():
            self.assertEqual(run.files, {}, name)


if __name__ == "__main__":
    unittest.main()
