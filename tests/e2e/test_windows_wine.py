"""Both Windows builds under Wine, input from a file and output to a file,
against each other and against the Linux build run the same way (no
terminal: key waits return at once, no colour codes).

The Windows builds keep their text in CP1251 and write CR LF line ends to a
redirected standard output; their output is compared after decoding CP1251
and turning CR LF into LF. The loading tip is drawn by the clock, so that one
line is masked.
"""

import shutil
import tempfile
import threading
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tests.constants import HEAL_MORE_QUESTION
from tests.e2e.drivers import WINE, WINE_GUARD, prepare_wine, run_wine, wine_env
from tests.e2e.e2e_support import (
    FIRST_SECOND, HANG_GUARD, LINUX_EXE, LOAD_QUESTION, LOADING, NEW_GAME_QUESTION, PAUSE_MESSAGE,
    WIN32_EXE, WIN64_EXE, WRONG_INPUT, logo_text, mask_tips, run_without_terminal, snapshot,
    FixedClock, title_screen_text, write_checkpoint,
)
from tests.e2e.route_fixture import read_route
from tests.e2e.story_driver import (
    LINUX_PIPE, WINDOWS_PIPE, Answer, Chapters, Expect, HealExactly,
    PipeGame, Player, extra_inventory_file, hp_chain, mask_dice, play, powder_offers, route_steps,
)


def from_windows(data):
    return data.decode("cp1251").replace("\r\n", "\n")


setUpModule = prepare_wine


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



# --- Chapters 14 and 15 on every build --------------------------------------------

# The route of chapters 14 and 15, with its texts, questions, battles and
# powder: tests/data/routes/, which the in-process tests play too. A swordsman
# with a Cyrillic name (CP1251 bytes for the Windows builds, UTF-8 for the
# Linux one), two deaths behind him and 30 units of powder.
LAST_CHAPTERS = read_route("swordsman_14_to_credits")
SWORDSMAN = LAST_CHAPTERS.hero_name
UNITS_PER_OFFER = 4


def checkpoint_14(name_bytes):
    load = dict(LAST_CHAPTERS.load)
    powder = load.pop("powder")
    return dict(load, hero_class=LAST_CHAPTERS.hero_class, name=name_bytes,
                extra=((1, powder), (0, 0), (0, 0)))


def route_14_15(encoding):
    """The title's answers and the loading screen, then the route."""
    def ask(t, reply):
        return Answer(encoding(t) + b" ", reply, t)

    steps = [ask(NEW_GAME_QUESTION, "n"), ask(LOAD_QUESTION, "y"),
             Expect(encoding("\t\t\t\t" + LOADING + "\n"), LOADING)]
    return steps + route_steps(LAST_CHAPTERS, encoding, coloured=False)


class Played:
    def __init__(self, name, status, output, files):
        self.name, self.status, self.output, self.files = name, status, output, files


def play_14_15(builds, root, clock):
    """Plays the route on the builds given ([(name, argv, encoding)]), all in
    lock step on one fixed clock; returns what each left behind."""
    games, players = [], []
    for name, argv, encoding in builds:
        d = root / name
        d.mkdir(parents=True)
        name_bytes = SWORDSMAN.encode(encoding.codec)
        write_checkpoint(d, **checkpoint_14(name_bytes))
        game = PipeGame(argv, d, env=clock.env(wine_env() if argv[0] == WINE else None))
        games.append((name, game, d))
        players.append(Player(game, encoding, False, route_14_15(encoding),
                              HealExactly(UNITS_PER_OFFER), start_chapter=14, name=name))
    try:
        play(players, clock, lockstep=len(players) > 1)
        statuses = [g.wait_exit(WINE_GUARD) for _, g, _ in games]
    finally:
        for _, g, _ in games:
            g.close()
    return {name: Played(name, st, g.output(), snapshot(d))
            for (name, g, d), st in zip(games, statuses)}


class LastChaptersEverywhere(unittest.TestCase):
    """The two Windows builds play chapters 14 and 15 from a checkpoint, to
    the credits, answering every question, battle turn and powder offer as it
    appears on their redirected output. They are played in lock step on one
    fixed clock, which moves one second before every answer: their common C
    runtime seeds the same dice from it, so the two outputs must agree byte
    for byte, nothing masked.

    The Linux build plays the same route beside them on a clock of its own
    (its C library throws other values from the same seconds). The route
    makes the files independent of the dice: every battle on it leaves a
    swordsman who starts it with 240 HP alive for nearly every throw (the
    clocks' first seconds are ones on which he lives, and they are the same
    on every run), and he takes exactly four units of powder at every offer,
    which always brings him back to 240. So all three builds must leave the
    same files, and the same text once the battles and the HP reached by the
    heals are masked."""

    def test_checkpoint_14_to_the_credits_on_every_build(self):
        root = Path(tempfile.mkdtemp(prefix="tq-wine-14-"))
        self.addCleanup(shutil.rmtree, root, True)

        linux = {}

        def play_linux():
            clock = FixedClock(FIRST_SECOND)
            try:
                linux.update(play_14_15([("linux", [LINUX_EXE], LINUX_PIPE)],
                                        root / "linux", clock))
            except BaseException as e:
                linux["error"] = e
            finally:
                clock.close()

        reference = threading.Thread(target=play_linux, daemon=True)
        reference.start()
        clock = FixedClock(FIRST_SECOND)
        self.addCleanup(clock.close)
        windows = play_14_15([("x64", [WINE, WIN64_EXE], WINDOWS_PIPE),
                              ("x86", [WINE, WIN32_EXE], WINDOWS_PIPE)],
                             root / "windows", clock)
        reference.join(WINE_GUARD * 5)
        self.assertIn("linux", linux, "the Linux build: %s" % linux.get("error"))
        x64, x86, lin = windows["x64"], windows["x86"], linux["linux"]

        for run in (x64, x86, lin):
            self.assertEqual(run.status, 0, run.name)
        # Byte for byte the same on both Windows builds.
        self.assertEqual(x64.output, x86.output)
        self.assertEqual(x64.files, x86.files)

        # The files, from the route: checkpoint 15 with the swordsman healed
        # to 240; 30 + 2 + 1 + 3 + 2 units of powder, less four at each of
        # the five offers of chapter 14.
        expected = {
            "outfile.txt": b"15 2 240",
            "Name_hero.txt": SWORDSMAN.encode("cp1251"),
            "outinventar.txt": b"20\n21\n20\n3\n22\n0\n",
            "outeqipment.txt": b"1\n0\n0\n0\n",
            "outdop_inv.txt": b"1 18\n0 0\n0 0\n",
            "text_setting.txt": b"1",
            "DeadFile.txt": b"2",
        }
        self.assertEqual(x64.files, expected)
        # The Linux build leaves the same files, its name in UTF-8.
        self.assertEqual({k: v.decode("cp1251") for k, v in x64.files.items()},
                         {k: v.decode("utf-8") for k, v in lin.files.items()})

        win_text = from_windows(x64.output)
        lin_text = lin.output.decode("utf-8")
        for name, text in (("x64", win_text), ("linux", lin_text)):
            with self.subTest(build=name):
                self.assertEqual(text.count(WRONG_INPUT), 0)
                chapters = Chapters(text, 14)
                self.assertEqual(len(chapters.autosaves), 1)
                for ch in (14, 15):
                    self.assertEqual(chapters.battles(ch), LAST_CHAPTERS.battles(ch, chapters.of(ch)))
                offers, powder_at = powder_offers(chapters, 14, LAST_CHAPTERS.load["powder"],
                                                  LAST_CHAPTERS.powder_gains())
                self.assertEqual([shown for _, shown, _, _ in offers],
                                 [32, 32, 28, 24, 22, 20, 16, 12])
                self.assertEqual([shown for _, shown, expected, _ in offers],
                                 [expected for _, _, expected, _ in offers])
                self.assertEqual(text.count(HEAL_MORE_QUESTION),
                                 UNITS_PER_OFFER * len(offers))
                self.assertEqual(extra_inventory_file(powder_at[15]), expected["outdop_inv.txt"])
                hp_at, faults = hp_chain(chapters, 14, 240, cap=240)
                self.assertEqual(faults, [])
                self.assertEqual((hp_at[15].low, hp_at[15].high), (240, 240))
                masked, tips = mask_tips(text)
                self.assertEqual(tips, 1)
                first, last = LAST_CHAPTERS.steps[0].plain(), LAST_CHAPTERS.steps[-1].plain()
                start = (title_screen_text() + NEW_GAME_QUESTION + " " + LOAD_QUESTION + " "
                         + "\n\t\t\t\t" + LOADING + "\n" + logo_text() + "<tip>\n" + first)
                self.assertTrue(masked.startswith(start), masked[:300])
                self.assertTrue(text.endswith(last), text[-600:])

        # The Windows text is the Linux text but for what the dice decide.
        self.assertEqual(mask_dice(mask_tips(win_text)[0]), mask_dice(mask_tips(lin_text)[0]))
        # And the Windows builds write the Cyrillic code page.
        offer = next(s for s in LAST_CHAPTERS.steps if s.kind == "prompt").plain()
        self.assertIn(WINDOWS_PIPE(offer), x64.output)


if __name__ == "__main__":
    unittest.main()
