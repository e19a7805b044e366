"""The Linux build in a pseudo-terminal, played the way a player would: every
question is answered only once it is on the screen, every key wait gets one
key press once the terminal waits for a key, every battle turn is answered as
its zone prompt appears, every powder offer as it comes.

Two games are played side by side (both spend most of their time in the
separators, so they share the clock well):

- a new game in an empty folder, through all fifteen chapters to the credits
  and the closing pause, as the creator (the name Vuviviz), whose 99999 HP no
  battle can take; the route avoids every scripted death (the fall on the
  stones would kill even him) and ends in the prison ending;
- a swordsman loaded at the checkpoint of chapter 6, played to the
  checkpoint of chapter 11. He heals to his cap after every block, so he
  reaches every checkpoint with 240 HP.

Each game runs on a fixed clock that moves one second before every answer
and key (FixedClock), so its dice are the same on every run. The checks
still hold for any throws: how long the battles last, how much the creator
has left, how many units of powder the swordsman needs and whether the two
random encounters of chapter 10 come are taken from the output, everything
else from how the story goes. The clock's first second is chosen once: a
second that let the swordsman die in the hydroponi's fight (which his 240 HP
survive for nearly every throw) would fail the same way on every run.
"""

import tempfile
import threading
import time
import unittest
from pathlib import Path

from tests import constants, texts
from tests.e2e.e2e_support import (
    require_linux_build,
    DARK_CYAN, FIRST_SECOND, LINUX_EXE, LOAD_QUESTION, NEW_GAME_QUESTION, PAUSE_MESSAGE,
    TIPS, WHITE, YELLOW, FixedClock, write_checkpoint,
)
from tests.e2e.route_fixture import read_route
from tests.e2e.story_driver import (
    IN_TERMINAL, Answer, Chapters, Expect, HealOnceIn, HealToCap, Player, Prompts,
    StoryPty, extra_inventory_file, files_in, hp_chain, plain_text, play, powder_offers, route_steps,
)

P = Prompts(IN_TERMINAL, coloured=True)

# The two routes, with their texts, questions, battles, powder and
# checkpoints: tests/data/routes/, which the in-process tests play too.
WHOLE_GAME = read_route("creator_whole_game")
FROM_6 = read_route("swordsman_6_to_11")

SAVE_FILES = constants.SAVE_FILES


def steps_of(route):
    """The route's texts and questions as the player follows them."""
    return route_steps(route, IN_TERMINAL, coloured=True)


def lines(*ids):
    return b"".join(b"%d\n" % i for i in ids)


def backpack_file(ids):
    return lines(*(tuple(ids) + (0,) * (6 - len(ids))))


# --- The whole game ----------------------------------------------------------------

CREATOR_HP = 99999


def whole_game_route():
    return [Answer(P.question(NEW_GAME_QUESTION, DARK_CYAN, WHITE), "y", NEW_GAME_QUESTION)] + steps_of(WHOLE_GAME)


HEALED_IN = (3, 9, 14)  # one unit at the first offer of these chapters


# --- From the checkpoint of chapter 6 to the checkpoint of chapter 11 ------------------

SWORDSMAN_CAP = 240


def checkpoint_of(route):
    """The save files a route starts from, for write_checkpoint."""
    load = dict(route.load)
    powder = load.pop("powder")
    return dict(load, hero_class=route.hero_class, name=route.hero_name,
                extra=((1, powder) if powder else (0, 0), (0, 0), (0, 0)))


def chapters_6_to_10_route():
    return [
        Answer(P.question(NEW_GAME_QUESTION, DARK_CYAN, WHITE), "n", NEW_GAME_QUESTION),
        Answer(P.question(LOAD_QUESTION, DARK_CYAN, WHITE), "y", LOAD_QUESTION),
        Expect(P.text(constants.LOADING + "\n", YELLOW, WHITE), constants.LOADING),
    ] + steps_of(FROM_6)


# --- Running both games -------------------------------------------------------------

class Run:
    """One game played to its end (or to the last step of its route)."""

    def __init__(self):
        self.error = None
        self.exit_status = None
        self.output = b""
        self.files = {}
        self.checkpoints = []
        self.sent = []
        self.seconds = 0.0
        self.attempts = 0


def play_on_a_fixed_clock(folder, route, healing, start_chapter, name, stop_when_done=False):
    """Plays the route in a pseudo-terminal on a fixed clock; gives the Run."""
    run = Run()
    clock = FixedClock(FIRST_SECOND)
    game = StoryPty(LINUX_EXE, folder, env=clock.env())
    try:
        player = Player(game, IN_TERMINAL, True, route, healing, start_chapter=start_chapter,
                        folder=folder, name=name)
        play([player], clock, stop_when_done=stop_when_done)
        if not stop_when_done:
            run.exit_status = game.wait_exit()
        run.checkpoints, run.sent = player.checkpoint_files, player.sent
    finally:
        run.output = game.output()
        game.close()
        clock.close()
    run.files = files_in(folder)
    return run


def play_whole_game(folder):
    return play_on_a_fixed_clock(folder, whole_game_route(), HealOnceIn(HEALED_IN), 1,
                                 "the whole game")


def play_chapters_6_to_10(folder):
    write_checkpoint(folder, **checkpoint_of(FROM_6))
    return play_on_a_fixed_clock(folder, chapters_6_to_10_route(), HealToCap(SWORDSMAN_CAP), 6,
                                 "chapters 6 to 10", stop_when_done=True)


def in_background(target, *args):
    box = {}

    def work():
        started = time.monotonic()
        try:
            box["run"] = target(*args)
        except BaseException as e:  # handed to the test that waits for it
            box["error"] = e
        box["seconds"] = time.monotonic() - started

    thread = threading.Thread(target=work, daemon=True)
    thread.start()
    return thread, box


WHOLE_RUN_GUARD = 900.0

setUpModule = require_linux_build


class StoryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="tq-story-")
        root = Path(cls.tmp.name)
        (root / "new").mkdir()
        (root / "ch6").mkdir()
        cls.whole = in_background(play_whole_game, root / "new")
        cls.from6 = in_background(play_chapters_6_to_10, root / "ch6")

    @classmethod
    def tearDownClass(cls):
        for thread, _ in (cls.whole, cls.from6):
            thread.join(WHOLE_RUN_GUARD)
        cls.tmp.cleanup()

    def result(self, job):
        thread, box = job
        thread.join(WHOLE_RUN_GUARD)
        self.assertFalse(thread.is_alive(), "the game is still being played")
        if "error" in box:
            raise box["error"]
        return box["run"]

    def assert_absent(self, needle, text):
        at = text.find(needle)
        self.assertEqual(at, -1, "%r was printed: ...%r..." % (needle, text[max(0, at - 300):at + 100]))

    def assert_checkpoint_numbers(self, data, chapter, hero_class, hp):
        """outfile.txt: the chapter, the class and an HP that fits what the
        screen showed of it (exactly, unless a finishing blow hid the last
        wound)."""
        numbers = data.split(b" ")
        self.assertEqual(len(numbers), 3, data)
        self.assertEqual(numbers[:2], [b"%d" % chapter, b"%d" % hero_class], data)
        self.assertIn(int(numbers[2]), hp, data)
        if hp.exact():
            self.assertEqual(numbers[2], b"%d" % hp.low)

    def test_creator_plays_a_new_game_to_the_credits(self):
        run = self.result(self.whole)
        self.assertEqual(run.exit_status, 0)
        out = run.output
        text = plain_text(out, IN_TERMINAL)
        self.assert_absent(constants.WRONG_INPUT, text)
        # The game waited once at the title and once at the pause, and both
        # were answered by a key press.
        self.assertEqual(text.count(PAUSE_MESSAGE), 1)
        self.assertTrue(text.endswith(PAUSE_MESSAGE + "\n"), text[-200:])

        chapters = Chapters(text, 1)
        self.assertEqual(len(chapters.autosaves), 14, "one checkpoint at the end of chapters 1-14")

        # The battles of the route, chapter by chapter, in order. The horde
        # and the goblin camp of chapter 10 are the dice's. The flask lights
        # the torches, so the first rabbits of chapter 10 (and their powder)
        # stay away; the creator sees neither class branch of chapter 12.
        for ch in range(1, 16):
            self.assertEqual(chapters.battles(ch), WHOLE_GAME.battles(ch, chapters.of(ch)),
                             "battles of chapter %d" % ch)
            for absent in WHOLE_GAME.chapters[ch].absent:
                self.assert_absent(absent, chapters.of(ch))
        met = len(WHOLE_GAME.coins_met(10, chapters.of(10)))
        # The hopeless fight of chapter 1 was played through its prompts.
        self.assertGreaterEqual(chapters.of(1).count(constants.HOPELESS_ZONE_QUESTION), 1)

        # Every powder offer showed what the story had given minus what was
        # taken, in slot 1; an empty slot says so and asks nothing.
        offers, powder_at = powder_offers(chapters, 2, 0, WHOLE_GAME.powder_gains())
        self.assertEqual(len(offers), 1 + 1 + 1 + 1 + 2 + 3 + met + 2 + 1 + 5,
                         "one offer after every battle block and after the wolves")
        for ch, shown, expected, after in offers:
            self.assertEqual(shown, expected, "powder offered in chapter %d" % ch)
            if expected == 0:
                self.assertTrue(after.startswith(texts.text("hero_texts", "run_out") + "\n"), after)
        self.assertEqual(offers[0][1], 0, "no powder yet at the first block of chapter 2")
        heals = text.count(constants.HEAL_MORE_QUESTION)
        self.assertEqual(heals, len(HEALED_IN))

        # The HP goes down in battle and up by 70 a unit, and each checkpoint
        # keeps the HP the hero has there.
        hp_at, faults = hp_chain(chapters, 2, CREATOR_HP)  # chapter 1's fight has its own pool
        self.assertEqual(faults, [])

        # The checkpoints, one after another, each written after its key.
        self.assertEqual(len(run.checkpoints), 14)
        bag = WHOLE_GAME.backpacks()
        for number, files in enumerate(run.checkpoints, 2):
            with self.subTest(checkpoint=number):
                self.assertEqual(sorted(files), sorted(SAVE_FILES))
                self.assert_checkpoint_numbers(files["outfile.txt"], number, WHOLE_GAME.hero_class,
                                               hp_at[number])
                self.assertEqual(files["Name_hero.txt"], WHOLE_GAME.hero_name.encode())
                self.assertEqual(files["outinventar.txt"], backpack_file(bag[number]))
                self.assertEqual(files["outeqipment.txt"], lines(0, 0, 0, 0))
                self.assertEqual(files["outdop_inv.txt"], extra_inventory_file(powder_at[number]))
                self.assertEqual(files["text_setting.txt"], b"1")
                self.assertEqual(files["DeadFile.txt"], b"0")

        # After the credits the files are those of the last checkpoint:
        # chapter 15 writes none.
        self.assertEqual(run.files, run.checkpoints[-1])
        hp = int(run.files["outfile.txt"].split()[2])
        self.assertTrue(0 <= hp < CREATOR_HP, hp)

    def test_swordsman_plays_from_checkpoint_6_to_checkpoint_11(self):
        run = self.result(self.from6)
        text = plain_text(run.output, IN_TERMINAL)
        self.assert_absent(constants.WRONG_INPUT, text)
        # The loading screen shows one of the tips.
        self.assertEqual(sum(text.count(tip + "\n") for tip in TIPS), 1)

        chapters = Chapters(text, 6)
        self.assertEqual(len(chapters.autosaves), 5)
        for ch in range(6, 11):
            self.assertEqual(chapters.battles(ch), FROM_6.battles(ch, chapters.of(ch)),
                             "battles of chapter %d" % ch)
        met = len(FROM_6.coins_met(10, chapters.of(10)))
        # The flask was handed over once; chapter 10 finds none.
        self.assertEqual(text.count(texts.text("hero_texts", "removed")), 1)

        start = FROM_6.load
        offers, powder_at = powder_offers(chapters, 6, start["powder"], FROM_6.powder_gains())
        self.assertEqual(len(offers), 1 + 2 + 4 + met)
        for ch, shown, expected, _ in offers:
            self.assertEqual(shown, expected, "powder offered in chapter %d" % ch)
        # The brawl takes HP; the meeting sets the swordsman back to 240;
        # every block ends healed to the cap.
        hp_at, faults = hp_chain(chapters, 6, start["hp"], cap=SWORDSMAN_CAP,
                                 resets={8: SWORDSMAN_CAP})
        self.assertEqual(faults, [])
        self.assertTrue(hp_at[7].exact() and hp_at[7].low < start["hp"], hp_at[7])
        for number in (8, 9, 10, 11):
            self.assertEqual((hp_at[number].low, hp_at[number].high),
                             (SWORDSMAN_CAP, SWORDSMAN_CAP), "HP at checkpoint %d" % number)

        self.assertEqual(len(run.checkpoints), 5)
        for number, files in enumerate(run.checkpoints, 7):
            with self.subTest(checkpoint=number):
                self.assertEqual(sorted(files), sorted(SAVE_FILES))
                self.assert_checkpoint_numbers(files["outfile.txt"], number, FROM_6.hero_class,
                                               hp_at[number])
                self.assertEqual(files["Name_hero.txt"], FROM_6.hero_name.encode("utf-8"))
                self.assertEqual(files["outinventar.txt"], backpack_file(FROM_6.backpacks()[number]))
                self.assertEqual(files["outeqipment.txt"], lines(*start["equipment"]))
                self.assertEqual(files["outdop_inv.txt"], extra_inventory_file(powder_at[number]))
                # A load writes neither the reading mode nor the death count.
                self.assertEqual(files["text_setting.txt"], b"%d" % start["reading_mode"])
                self.assertEqual(files["DeadFile.txt"], b"%d" % start["dead"])
        self.assertEqual(run.checkpoints[-1]["outfile.txt"], b"11 2 240")
        # The powder of the road and of the stump is all there, less what was used.
        self.assertEqual(powder_at[11], start["powder"] + sum(units for _, _, units in FROM_6.powder_gains())
                         - text.count(constants.HEAL_MORE_QUESTION))


if __name__ == "__main__":
    unittest.main()
