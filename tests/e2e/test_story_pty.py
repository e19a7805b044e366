"""The Linux build in a pseudo-terminal, played from a new game through the
checkpoint at the end of chapter 5, the way a player would: every question is
answered only once it is on the screen, every key wait gets one key press once
the terminal has gone into key-wait mode, every battle turn is answered as its
zone prompt appears.

The hero is the creator (the name Vuviviz), whose 99999 HP no battle of these
chapters can take, so the real clock's dice decide only how long the battles
last and how much HP is left.
"""

import re
import tempfile
import time
import unittest
from pathlib import Path

from e2e_support import (
    require_linux_build,
    DARK_CYAN, HANG_GUARD, LINUX_EXE, PAUSE_MESSAGE, SGR_RE, WHITE, YELLOW, PtyGame, snapshot,
)

CRLF = b"\r\n"  # the terminal turns each line end into CR LF


def u(text):
    """The text as it reaches the terminal."""
    return text.replace("\n", "\r\n").encode("utf-8")


def question(text):
    """A question in dark cyan, white again, and the blank the reader prints."""
    return DARK_CYAN + u(text) + WHITE + b" "


def typed_in_cyan(text):
    """A question that stays cyan until the answer has been read."""
    return DARK_CYAN + u(text) + b" "


def offer(powder):
    return u("Желаете отхилить 70 HP Р`льехом(%d)?(y/n):" % powder)


def backpack_listing(names):
    return u("".join("В ячейке №%d%s\n" % (i, name) for i, name in enumerate(names, 1)))


AUTOSAVE = YELLOW + u("Автосохранение...\n")
ZONE_PROMPT = u("Куда бить(")  # every battle, and the hopeless fight of chapter 1
CREATOR_CAP = 99999

# How long the terminal must stay quiet in key-wait mode before the key is
# pressed: enough for the reader thread to have taken everything printed
# before the wait, so that what follows the press is the game's answer to it.
KEY_SETTLE = 0.05
# The whole run takes about a minute, most of it in the separator lines.
WHOLE_RUN_GUARD = 600.0


setUpModule = require_linux_build


class Player:
    """Plays the game in the terminal. `cursor` is how far the screen has been
    read; everything before it has been answered."""

    def __init__(self, game):
        self.game = game
        self.cursor = 0
        self.zone_answers = 0
        self.key_presses = 0
        self.started = time.monotonic()

    def _fail(self, why):
        raise AssertionError("%s; the game printed (tail): %r" % (why, self.game.output()[-800:]))

    def _press_key(self):
        mark = len(self.game.output())
        self.game.send(b"k")
        self.key_presses += 1
        # The game takes the key, leaves key-wait mode and prints on.
        self.game.wait_for_more(mark)

    def reach(self, pattern, timeout=HANG_GUARD):
        """Plays on until `pattern` has been printed: answers the zone
        prompts of battles with 1 (the head) and presses a key at every key
        wait on the way. Returns the offset just past the pattern."""
        deadline = time.monotonic() + timeout
        while True:
            out = self.game.output()
            at = out.find(pattern, self.cursor)
            zone = out.find(ZONE_PROMPT, self.cursor)
            if at >= 0 and (zone < 0 or at < zone):
                self.cursor = at + len(pattern)
                return self.cursor
            if zone >= 0:
                # The prompt is printed in light red; white again means it is whole.
                end = out.find(WHITE, zone)
                if end >= 0:
                    self.cursor = end + len(WHITE)
                    self.game.send(b"1\n")
                    self.zone_answers += 1
                    deadline = time.monotonic() + timeout
                    continue
            elif self.game.in_key_wait():
                self.game.settle(KEY_SETTLE)
                if len(self.game.output()) == len(out) and self.game.in_key_wait():
                    self._press_key()
                    deadline = time.monotonic() + timeout
                continue
            if not self.game.running():
                self._fail("the game ended (status %s) before printing %r"
                           % (self.game.proc.returncode, pattern))
            if time.monotonic() > deadline:
                self._fail("timed out waiting for %r" % pattern)
            if time.monotonic() - self.started > WHOLE_RUN_GUARD:
                self._fail("the run as a whole takes too long")
            time.sleep(0.003)

    def answer(self, reply, *patterns):
        """Plays on through the patterns in order, then types the reply. The
        last pattern must end where the game reads the answer."""
        for pattern in patterns:
            self.reach(pattern)
        self.game.send(reply.encode("utf-8") + b"\n")


class StoryTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-story-")
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)

    def checkpoint_number(self):
        return int((self.dir / "outfile.txt").read_text().split()[0])

    def test_creator_plays_from_a_new_game_through_the_checkpoint_of_chapter_5(self):
        game = PtyGame(LINUX_EXE, self.dir)
        self.addCleanup(game.close)
        player = Player(game)

        # --- Title: a new game.
        player.answer("y", question("\t\t\tЖелаете начать новую игру(y/n):"))

        # --- Chapter 1. The creator gets no class question and no weapon.
        player.answer("Vuviviz", u("Введите имя своего героя:"))
        player.reach(u("Вы истинный Бог и создатель этого мира,Ваша сила безгранична"))
        player.answer("1", u("Будете ускоренно(1) читать или в плавно(0)?"))
        # The hopeless fight against the hobgoblins is played through the zone
        # prompts on the way. The guard's offer is a paragraph in cyan, with
        # its key wait, then the separator; the answer is read after it.
        player.reach(u("-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):"))
        player.answer("n", u("-" * 80) + WHITE + b" ")
        player.reach(AUTOSAVE)
        self.assertEqual((self.dir / "text_setting.txt").read_bytes(), b"1")

        # --- Chapter 2: stand in the goblins' way.
        player.answer("y", question("Встать у них на пути(y/n)?:"))
        self.assertEqual(self.checkpoint_number(), 2)
        player.reach(u("Вы решаете наказать грязных воров!\n"))
        # Three hobgoblins; the heal offer comes before the loot, so there is
        # no powder yet and it asks nothing.
        player.reach(u("В ячейке №1 Пусто|Кол:0\n"))
        player.reach(u("Порошок кончился!\n"))
        player.reach(u("связку ржавых ключей,факел и два мешочка Р`льеха\n"))
        # The keys are in the backpack.
        player.answer("y", question("Показать инвентарь:(y/n)"))
        player.reach(backpack_listing([" Ржавые ключи"] + [" Пусто"] * 5))
        # The creator walks past the sentries and the rusty door. The store
        # room: the door on the left, along the edge of the hole, the chest.
        player.answer("3", question("1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:"))
        player.answer("1", question("Герой...(1-обошёл по краю/2-Перепрыгнул)\n"))
        player.answer("y", question("Открыть сундук(y/n):"))
        player.answer("y", question("Положить флягу в инвентарь(y/n):"))
        player.reach(u("Посе чего зашагали в сторону прохода справа.\n"))
        player.reach(AUTOSAVE)

        # --- Chapter 3: the dining hall (hobgoblin, dinokhrest, two hobgoblins),
        # 2 + 3 units of powder now in the first slot; keep them.
        player.reach(u("В ячейке №1 Р`льех|Кол:5\n"))
        player.answer("n", offer(5))
        self.assertEqual(self.checkpoint_number(), 3)
        player.answer("y", typed_in_cyan("Осмотреть трупы на столах(y/n):"))
        player.answer("y", question("Положить в инвентарь(y/n):"))
        player.reach(backpack_listing([" Ржавые ключи", " Пустая фляга", " Мини-Бастард"]
                                      + [" Пусто"] * 3))
        player.answer("n", question("Взять медную?(y/n):"))
        player.reach(AUTOSAVE)

        # --- Chapter 4: talk to the bukhalts and take the book for the sword.
        player.answer("n", typed_in_cyan(
            "Убить или продолжить диалог(y-убить/n-продолжить диалог)?:"))
        self.assertEqual(self.checkpoint_number(), 4)
        player.answer("1", question("1)Дать мечь,забрать книгу и пойти дальше.\n"
                                    "2)Забрать книгу,убить всех и проверить содержимое сундуков.\n"
                                    "3)Отказаться от сделки и просто пройти дальше.\n"))
        player.reach(AUTOSAVE)

        # --- Chapter 5: the lit room (hobgoblin, two dinokhrests, hobgoblin);
        # one unit of powder, then enough; the ghash is alive.
        player.reach(u("В ячейке №1 Р`льех|Кол:5\n"))
        player.answer("y", offer(5))
        self.assertEqual(self.checkpoint_number(), 5)
        player.answer("n", u("Пополнить ещё хп?(y/n):\n"))
        player.answer("1", question("1-Проверить жив или нет.\n2-Осмотреть труп.\n"))
        player.reach(u("Обыскав его,находите полную флягу горючей смеси."))
        # The checkpoint of chapter 6; there is no chapter 6 to play yet, so
        # the game goes on to its closing pause.
        player.reach(AUTOSAVE)
        player.reach(u(PAUSE_MESSAGE))
        game.wait_key_wait()
        game.send(b"k")
        self.assertEqual(game.wait_exit(), 0)

        out = game.output()
        plain = SGR_RE.sub(b"", out)

        # Every answer was taken as it was given, and the story went the way
        # the answers chose: five checkpoints, the battles of the route.
        self.assertNotIn(u("Неправильный ввод!"), out)
        self.assertEqual(out.count(AUTOSAVE), 5)
        self.assertEqual(plain.count(u("БИТВА С ХОБГОБЛИНОМ")), 3 + 3 + 2)
        self.assertEqual(plain.count(u("БИТВА С ДИНОХРЕСТОМ")), 1 + 2)
        self.assertEqual(plain.count(u("Порошок кончился!")), 1)
        self.assertEqual(plain.count(u("Желаете отхилить")), 2)
        self.assertGreaterEqual(player.zone_answers, 11)  # at least one turn per battle
        self.assertEqual(out.count(u(PAUSE_MESSAGE)), 1)

        # The HP the hero ends with is the one the heal offer printed last.
        shown = re.findall(re.escape(u("HP героя:")) + rb"(-?\d+)", plain)
        self.assertTrue(shown)
        hp = int(shown[-1])
        self.assertTrue(0 <= hp <= CREATOR_CAP, hp)
        self.assertIn(u("HP героя:%d\nПополнить ещё хп?(y/n):\n" % hp), plain)

        files = snapshot(self.dir)
        self.assertEqual(sorted(files), sorted([
            "outfile.txt", "Name_hero.txt", "outinventar.txt", "outeqipment.txt",
            "outdop_inv.txt", "text_setting.txt", "DeadFile.txt"]))
        self.assertEqual(files["outfile.txt"], b"6 4 %d" % hp)
        self.assertEqual(files["Name_hero.txt"], b"Vuviviz")
        # Keys (road), empty flask (chest), mini-bastard (dining hall),
        # Epigon (the deal), the flask of fire mixture (the ghash).
        self.assertEqual(files["outinventar.txt"], b"21\n20\n3\n22\n23\n0\n")
        self.assertEqual(files["outeqipment.txt"], b"0\n0\n0\n0\n")
        # 2 from the road and 3 from the chest, one unit used in chapter 5.
        self.assertEqual(files["outdop_inv.txt"], b"1 4\n0 0\n0 0\n")
        self.assertEqual(files["text_setting.txt"], b"1")
        self.assertEqual(files["DeadFile.txt"], b"0")


if __name__ == "__main__":
    unittest.main()
