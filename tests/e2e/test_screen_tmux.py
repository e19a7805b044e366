"""The screen of chapter 1 and its battle as a terminal shows it, at 60, 80
and 120 columns: the Linux build is played in a pseudo-terminal of each
width, and what it wrote is played back in a tmux window of the same width
and read back from the screen (tmux's capture-pane), so that the rows are
the ones a player sees.

The game lays the screen out as the 80-column console it was made for: at
80 columns and more the screens are the same row for row; at every width a
separator stands alone on its row and is as wide as the row (80 dashes at
most), no battle status line (the hero's HP) is broken in two, and no word is
split between two rows. When the game ends on the terminal (Ctrl-C at the
checkpoint, or a death), the shell's prompt after it starts a row of its
own. Stopped with Ctrl-Z in a shell and continued with `fg`, the game draws
again the row it waits at.

The Windows x64 game in a Wine console, in tmux windows of 80 and 120
columns, follows the same route: its screen from chapter 1's screen clear
to the paragraph after the battle is the Linux game's, row for row (the
battle's rows compared by kind and column, since each system's C library
throws its own dice).

Needs tmux; skipped without it. The Wine part needs Wine (skipped without
it unless TQ_REQUIRE_WINE is set).
"""

import re
import tempfile
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tests import texts
from tests.e2e.drivers import (
    HANG_GUARD, LINUX_EXE, TMUX, WIN64_EXE, PtyGame, TmuxWindow, prepare_wine, wine_command,
    wine_env,
)
from tests.constants import AUTOSAVE as AUTOSAVE_LINE
from tests.constants import LOAD_QUESTION, MODE_QUESTION, NAME_QUESTION, NEW_GAME_QUESTION, TITLE
from tests.e2e.e2e_support import SGR_RE, FixedClock, require_linux_build

AUTOSAVE = AUTOSAVE_LINE.encode()
ZONE_PROMPT = texts.text("battle_texts", "zone_start").encode()
# The battle's status line of the hero, before his HP.
HERO_HP = texts.text("battle_texts", "hero_hp")
PROMPT = "PROMPT>"
LOGO_RE = re.compile(r"^[#1_]+$")
WIDTHS = (60, 80, 120)


def setUpModule():
    require_linux_build()
    if TMUX is None:
        raise unittest.SkipTest("tmux is not installed")


def answers(offer):
    return [
        (NEW_GAME_QUESTION, "y"),
        (NAME_QUESTION, "Vuviviz"),
        (MODE_QUESTION, "1"),
        (texts.text("chapter01_texts", "offer"), offer),
    ]


def play(directory, cols, clock, offer):
    """Plays chapter 1 in fast reading, every blow at the head. With the
    offer refused, the game is stopped with Ctrl-C at the checkpoint; taken,
    the hero dies. Returns everything the game wrote, and what happened in
    order: ("answer", question, reply, the row the game reads at) and
    ("key", the row before the key wait)."""
    # The last rows after Ctrl-C are read: the terminal must keep them.
    game = PtyGame(LINUX_EXE, directory, env=clock.env(), rows=25, cols=cols,
                   keep_output_at_interrupt=True)
    try:
        script = answers(offer)
        answered = 0   # the output up to here has been answered
        sent_at = -1   # the output's length when a key or an answer went last
        events = []
        started = time.monotonic()
        while game.running():
            if time.monotonic() - started > 6 * HANG_GUARD:
                raise AssertionError("chapter 1 takes too long; tail: %r" % game.output()[-600:])
            # The mode and the output are read together: a key wait seen
            # before its paragraph has come through the terminal would be
            # taken for the one before (the same last row) or put down with
            # the wrong row.
            rest = game.at_rest(game.mode)
            if rest is None:
                time.sleep(0.002)
                continue
            now, out = rest
            since = out[answered:]
            if now == "answer":
                reply = None
                if script and script[0][0].encode() in since:
                    question, reply = script.pop(0)
                elif ZONE_PROMPT in since:
                    question, reply = ZONE_PROMPT.decode(), "1"
                if reply is not None:
                    events.append(("answer", question, reply, last_row(out)))
                    game.send(reply.encode() + b"\n")
                    answered = sent_at = len(out)
                    continue
            elif now == "key wait" and len(out) > sent_at:
                # The game printed since the last key: a new key wait.
                events.append(("key", last_row(out)))
                if AUTOSAVE in since:
                    game.send(b"\x03")
                    break
                game.send(b"k")
                sent_at = len(out)
                continue
            time.sleep(0.002)
        game.wait_exit()
        return game.output(), events
    finally:
        game.close()


def last_row(out):
    """The last row with text that the output leaves on the screen, as a
    screen shows it (from its last tab on, without the blanks around it)."""
    for line in reversed(SGR_RE.sub(b"", out).decode("utf-8", "replace").split("\n")):
        text = line.rsplit("\t", 1)[-1].strip()
        if text:
            return text
    return ""


def screen_of(output, cols, directory, rows=25, history=True):
    """The rows of a tmux window `cols` wide that has been shown `output` and
    then a prompt, history included (or only those on the screen), without
    their trailing blanks."""
    shown = directory / "output.bin"
    shown.write_bytes(output)
    window = TmuxWindow("cat %s; printf '%s'; exec sleep 600" % (shown, PROMPT),
                        {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "TERM": "xterm"},
                        cols, rows, options=(("history-limit", 50000), ("status", "off")),
                        folder=directory)
    try:
        deadline = time.monotonic() + HANG_GUARD
        while True:
            rows = window.capture(history=history).split("\n")
            if any(PROMPT in row for row in rows):
                break
            if time.monotonic() > deadline:
                raise AssertionError("the window never showed the output")
            time.sleep(0.02)
    finally:
        window.close()
    return trimmed(rows)


def trimmed(rows):
    rows = [row.rstrip() for row in rows]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def up_to_the_row(rows, last):
    """The rows up to the first that holds `last`."""
    end = next(i for i, row in enumerate(rows) if last in row)
    return rows[:end + 1]


# Chapter 1's checkpoint, where the Wine console's screen is compared.
CHAPTER_END = AUTOSAVE.decode()


def run(cols, offer):
    clock = FixedClock()
    try:
        with tempfile.TemporaryDirectory(prefix="tq-screen-") as tmp:
            output, events = play(Path(tmp), cols, clock, offer)
            with tempfile.TemporaryDirectory(prefix="tq-tmux-") as shown:
                return output, screen_of(output, cols, Path(shown)), events
    finally:
        clock.close()


class ScreenOfChapterOneTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with ThreadPoolExecutor(len(WIDTHS)) as pool:
            runs = dict(zip(WIDTHS, pool.map(lambda c: run(c, "n"), WIDTHS)))
        cls.outputs = {c: runs[c][0] for c in WIDTHS}
        cls.screens = {c: runs[c][1] for c in WIDTHS}
        cls.events = runs[80][2]

    def test_the_run_reached_the_battle_and_the_checkpoint(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                screen = "\n".join(self.screens[cols])
                self.assertIn(AUTOSAVE_LINE, screen)
                self.assertIn(HERO_HP, screen)
                self.assertIn(ZONE_PROMPT.decode(), screen)

    def test_at_80_columns_and_more_the_screen_is_the_same_row_for_row(self):
        self.assertEqual(self.screens[120], self.screens[80])

    def test_a_separator_stands_alone_on_its_row_and_is_as_wide_as_the_row(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                separators = [row for row in self.screens[cols] if "-----" in row]
                self.assertGreaterEqual(len(separators), 6)
                for row in separators:
                    self.assertEqual(row, "-" * min(cols, 80))

    def test_no_battle_status_line_is_broken(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                # Its last word and the number, whatever stands before them.
                head, _, tail = HERO_HP.rpartition(" ")
                lines = [row for row in self.screens[cols] if re.search(re.escape(tail) + r"-?\d+$", row)]
                self.assertGreaterEqual(len(lines), 3)
                # The first half of a broken line would stand alone.
                self.assertNotIn(head, [row.strip() for row in self.screens[cols]])
                for row in lines:
                    self.assertRegex(row.strip(), "^" + re.escape(HERO_HP) + r"-?\d+$")
                # Far right where the row holds them, at column 0 where not.
                columns = {len(row) - len(row.lstrip()) for row in lines}
                self.assertEqual(columns, {56} if cols >= 80 else {0})

    def test_no_word_is_split_between_two_rows(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                text = SGR_RE.sub(b"", self.outputs[cols]).decode("utf-8", "replace")
                words = set(text.split())
                for row in self.screens[cols]:
                    if LOGO_RE.match(row.strip()) or row == PROMPT:
                        continue
                    for word in row.split():
                        self.assertIn(word, words, "in the row %r" % row)

    def test_the_prompt_after_ctrl_c_starts_a_row_of_its_own(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                self.assertEqual(self.screens[cols][-1], PROMPT)
                self.assertNotEqual(self.screens[cols][-2], "")


class ScreenAfterADeathTest(unittest.TestCase):
    def test_the_prompt_after_a_death_starts_a_row_of_its_own(self):
        output, screen, _ = run(80, "y")
        self.assertNotIn(AUTOSAVE, output)
        self.assertEqual(screen[-1], PROMPT)
        # The game's last line is right above it, not an empty row.
        self.assertNotEqual(screen[-2], "")


def first_of(shown, texts, pos):
    """(where, whether it is the second text) of whichever of the two texts
    is shown first at or after `pos`, or None."""
    found = [(shown.find(t, pos), k == 1) for k, t in enumerate(texts)]
    found = [f for f in found if f[0] >= 0]
    return min(found) if found else None


def battle_span(rows):
    zone = ZONE_PROMPT.decode()
    first = next(i for i, row in enumerate(rows) if zone in row)
    # To the separator that ends the battle.
    last = next(i for i in range(first, len(rows)) if rows[i].startswith("-----")) - 1
    return first, last


def battle_shapes(rows):
    """The zone prompts and status lines of the battle, numbers left out,
    with their columns. (How it ends, and the lines that go with that, are
    the dice's.)"""
    first, last = battle_span(rows)
    return sorted({re.sub(r"-?\d+", "N", row) for row in rows[first:last + 1]
                   if ZONE_PROMPT.decode() in row or HERO_HP in row})


def without_battle(rows):
    first, last = battle_span(rows)
    return rows[:first] + ["(the battle)"] + rows[last + 1:]


# A window tall enough for chapter 1 from its screen clear to its checkpoint:
# nothing scrolls, and the whole chapter is on the screen at the end.
TALL = 200


class WineConsoleScreenTest(unittest.TestCase):
    """textquest-x64.exe in a Wine console, shown in tmux windows of 80 and
    120 columns, plays the same route: its screen of chapter 1 from the
    screen clear through its battle to its checkpoint is the Linux
    game's, row for row. Needs Wine; skipped without it, unless
    TQ_REQUIRE_WINE is set."""

    @classmethod
    def setUpClass(cls):
        prepare_wine()  # skips without Wine, prepares the prefix
        cls.env = wine_env()
        clock = FixedClock()
        try:
            with tempfile.TemporaryDirectory(prefix="tq-screen-") as tmp:
                output, cls.events = play(Path(tmp), 80, clock, "n")
            with tempfile.TemporaryDirectory(prefix="tq-tmux-") as shown:
                cls.linux = up_to_the_row(
                    screen_of(output, 80, Path(shown), rows=TALL, history=False),
                    CHAPTER_END)
        finally:
            clock.close()

    def wine_screen(self, cols):
        with tempfile.TemporaryDirectory(prefix="tq-screen-wine-") as tmp:
            directory = Path(tmp)
            env = dict(self.env, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            window = TmuxWindow(wine_command(WIN64_EXE, directory), env, cols, TALL,
                                folder=directory)
            try:
                return self.follow(window)
            finally:
                window.close()

    def follow(self, window):
        """Goes through the Linux game's answers and key waits, each once its
        text is on the Wine console's screen, to the checkpoint."""
        screen = window.capture

        def wait(found):
            deadline = time.monotonic() + 3 * HANG_GUARD
            while True:
                shown = screen()
                at = found(shown)
                if at is not None:
                    return at
                if time.monotonic() > deadline:
                    raise AssertionError("the Wine console never showed what the Linux game "
                                         "did; its screen:\n%s" % shown)
                time.sleep(0.02)

        zone = ZONE_PROMPT.decode()
        pos = 0
        previous = None
        for event in self.events:
            if event[0] == "answer" and event[1] == zone:
                continue  # the Windows game's dice are its own: its prompts are answered as they come
            # An answer is typed once the row the Linux game read it at is
            # shown: a question that ends a paragraph comes before the key
            # wait and the separator after it, and a key typed into a
            # separator would cut it short instead of answering.
            text = event[3] if event[0] == "answer" else event[1]
            again, previous = event == previous and event[0] == "key", event
            if again:
                # A key wait right after another, with nothing printed
                # between them but a line end: a key typed ahead is left for
                # the next wait.
                window.type("k")
                continue
            while True:
                at, is_zone = wait(lambda shown: first_of(shown, (text, zone), pos))
                if not is_zone:
                    break
                # A blow at the head, at every zone prompt of the battle.
                window.type("1")
                window.send("Enter")
                pos = at + len(zone)
            pos = at + len(text)
            if event[0] == "answer":
                self.answer(window, event[2], pos)
                if NEW_GAME_QUESTION in text:
                    # A new game clears the screen before chapter 1.
                    wait(lambda shown: None if text in shown else (0, False))
                    pos = 0
            elif CHAPTER_END in text:
                break
            else:
                window.type("k")
        return up_to_the_row(trimmed(screen().split("\n")), CHAPTER_END)

    @staticmethod
    def answer(window, reply, pos):
        """Types `reply` where the screen is read from `pos` on, and Enter
        once it is echoed. The Wine console cannot be asked whether the game
        reads yet: a key that comes in the last delay of a separator is
        taken by the separator (so that it never answers), and then nothing
        is echoed. Such a reply is typed again; one echoed twice, because
        the first was only slow to show, loses the second with Backspace."""
        def echoed():
            return re.sub(r"\s", "", window.capture()[pos:])

        deadline = time.monotonic() + 3 * HANG_GUARD
        window.type(reply)
        typed_at = time.monotonic()
        while True:
            shown = echoed()
            if shown == reply:
                window.send("Enter")
                return
            if time.monotonic() > deadline:
                raise AssertionError("the Wine console never echoed %r; it shows %r"
                                     % (reply, shown))
            if shown == "" and time.monotonic() - typed_at > 1.0:
                window.type(reply)
                typed_at = time.monotonic()
            elif shown.startswith(reply) and len(shown) > len(reply):
                window.send(*["BSpace"] * (len(shown) - len(reply)))
                typed_at = time.monotonic()
            time.sleep(0.02)

    def assert_same_screen(self, wine_rows):
        # The battle's throws come from each system's own C library, so its
        # rows differ in number and HP; where they stand does not.
        self.assertEqual(battle_shapes(wine_rows), battle_shapes(self.linux))
        self.assertEqual(without_battle(wine_rows), without_battle(self.linux))

    def test_at_80_columns_the_screen_is_the_linux_one(self):
        self.assert_same_screen(self.wine_screen(80))

    def test_at_120_columns_the_screen_is_the_linux_one(self):
        self.assert_same_screen(self.wine_screen(120))


if __name__ == "__main__":
    unittest.main()


class StoppedAndContinuedTest(unittest.TestCase):
    """Ctrl-Z stops the game and gives the shell its terminal; after `fg`
    the game draws again, below the shell's lines, the row it waits at: the
    question, or the last row shown before a key wait. It then goes on
    taking keys and answers as before."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-stop-")
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "TERM": "xterm",
               "PS1": PROMPT, "HOME": str(self.dir)}
        self.window = TmuxWindow("bash --norc --noprofile -i", env, 80, 50,
                                 options=(("status", "off"),), folder=self.dir)
        self.addCleanup(self.window.close)
        # The shell may set a prompt of its own at start: ours is set first.
        self.window.type("PS1='%s'" % PROMPT)
        self.window.send("Enter")
        self.window.wait_for_row(PROMPT, start=True)
        self.window.type("cd %s && %s" % (self.dir, LINUX_EXE))
        self.window.send("Enter")

    def settled(self):
        last, since = None, time.monotonic()
        deadline = since + HANG_GUARD
        while time.monotonic() < deadline:
            rows = self.window.rows()
            if rows != last:
                last, since = rows, time.monotonic()
            elif time.monotonic() - since > 0.5:
                return rows
            time.sleep(0.02)
        raise AssertionError("the window never settled: %r" % last)

    def stop_and_continue(self):
        """Ctrl-Z, then fg; gives the rows shown after the shell's "fg"."""
        self.window.send("C-z")
        self.window.wait_for_row("Stopped")
        self.window.wait_for_row(PROMPT, start=True)
        self.window.type("fg")
        self.window.send("Enter")
        self.window.wait_for_row(PROMPT + "fg", start=True)
        self.settled()
        return self.window.wait_for_row(PROMPT + "fg", start=True)[1:]

    def test_the_question_is_drawn_again_and_answered_after_fg(self):
        self.window.wait_for_row(TITLE)
        self.settled()
        self.window.send("k")
        question = NEW_GAME_QUESTION
        self.window.wait_for_row(question)
        self.settled()
        after = self.stop_and_continue()
        # The shell names the job it continues; the question comes below.
        self.assertEqual(after[-1].strip(), question, after)
        self.window.type("n")
        self.window.send("Enter")
        rows = self.window.wait_for_row(LOAD_QUESTION)
        self.assertEqual(rows[-1].strip(), LOAD_QUESTION)

    def test_the_title_is_drawn_again_at_its_key_wait(self):
        self.window.wait_for_row(TITLE)
        self.settled()
        after = self.stop_and_continue()
        self.assertEqual(after[-1].strip(), TITLE, after)
        self.window.send("k")
        self.window.wait_for_row(NEW_GAME_QUESTION)
