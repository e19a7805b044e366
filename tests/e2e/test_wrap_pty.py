"""The Linux build in a pseudo-terminal 60 columns wide: chapter 1 read with
its lines broken at the window's edge, and a key that finishes a slow
paragraph.

Chapter 1 is played twice, as the creator (the name Vuviviz): first on a
window that does not tell its size, where the game breaks no line, with fast
reading; then on the 60-column window with smooth reading. Joining the
broken lines of every narration paragraph must give the paragraph as the
first run printed it. To get through the second run quickly the player
presses a key while a paragraph or a separator is printed, but only while
the first run tells that at least a second of its pace is still to come: a
key that came after the end would be the next key wait's, and a slow machine
must not make it so.

The same checks that apply to a console window run with textquest-x64.exe
under Wine in a tmux window of 60 columns (skipped without Wine or tmux).

The terminal's mode tells what the game is doing: line editing with echo
while a reader waits for an answer, key by key without echo while paced text
is printed (reads that never wait) and while it waits for a key press (reads
that wait for one byte).
"""

import os
import re
import tempfile
import time
import unittest
from pathlib import Path

from tests import texts
from tests.e2e.drivers import (
    HANG_GUARD, LINUX_EXE, WIN64_EXE, PtyGame, TmuxWindow, prepare_wine, require_tmux,
    wine_command, wine_env,
)
from tests.constants import AUTOSAVE as AUTOSAVE_LINE
from tests import texts
from tests.constants import MODE_QUESTION, NAME_QUESTION, NEW_GAME_QUESTION, TITLE, WRONG_INPUT
from tests.e2e.e2e_support import SGR_RE, require_linux_build, run_without_terminal

WIDTH = 60
CRLF = b"\r\n"
WARNING = texts.text("chapter01_texts", "warning")
AUTOSAVE = AUTOSAVE_LINE.encode()
ZONE_PROMPT = texts.text("battle_texts", "zone_start").encode()
# A key is pressed during paced text only while this much of it is still to
# come: 40 characters are a second at 25 ms, 40 dashes of a separator 1.2 s.
KEY_MARGIN = 40
# The questions of the route, in the order they are asked, with the answers.
ANSWERS = [
    (NEW_GAME_QUESTION, "y"),
    (NAME_QUESTION, "Vuviviz"),
    (MODE_QUESTION, "0"),
    (texts.text("chapter01_texts", "offer"), "n"),
]
DASH_RUN = re.compile(rb"-{2,}")
# The separator is 80 dashes; on 60 columns it is a row of 60, and what
# follows it starts the next row.
SEPARATOR = b"-" * WIDTH

setUpModule = require_linux_build


def columns(line):
    """Screen columns of a line of text: a character each, tabs to the next
    multiple of 8."""
    col = 0
    for ch in line.decode("utf-8"):
        col = (col // 8 + 1) * 8 if ch == "\t" else col + 1
    return col


def as_on_the_window(para):
    """A paragraph as written (where nothing is laid out), with its separators
    as wide as the window."""
    return para.replace(b"-" * 80, SEPARATOR)


def joins_into(rows, para):
    """Whether the rows give `para` when each line end between them is taken
    for the blank it stands for, or for nothing after a full row (where the
    80-column console goes on to the next row by itself)."""
    pos = 0
    for k, row in enumerate(rows):
        if para[pos:pos + len(row)] != row:
            return False
        pos += len(row)
        if k == len(rows) - 1:
            break
        if para[pos:pos + 1] == b" ":
            pos += 1
        elif columns(row) != WIDTH:
            return False
    return pos == len(para)


class ChapterOne:
    """Plays chapter 1 to its checkpoint. Keeps the offset of the output at
    every key wait. `reading` answers the reading-mode question. Given the
    paragraphs that end at each key wait of an earlier run (`paragraphs`),
    it presses a key during paced text while enough of it is still to come;
    without them it lets all text come at its pace."""

    def __init__(self, game, stop_after_answer=None, reading="0", paragraphs=None):
        self.game = game
        self.next_answer = 0
        self.answered = 0  # output up to here has been answered
        self.key_waits = []
        self.stop_after_answer = stop_after_answer
        self.reading = reading
        self.paragraphs = paragraphs
        self.started = time.monotonic()
        self.last_sent_at = None  # when the last answer was sent

    def _still_to_come(self, out):
        """How many characters of the paced text being printed are still to
        come, as far as can be told; 0 when it cannot be told."""
        if self.paragraphs is None:
            return 0
        since = SGR_RE.sub(b"", out[self.key_waits[-1] if self.key_waits else 0:])
        text = since.decode("utf-8", "replace")
        dashes = len(text) - len(text.rstrip("-"))
        if dashes >= 2:  # a separator is being drawn, a row of the window wide
            return max(0, len(SEPARATOR) - dashes)
        if len(self.key_waits) >= len(self.paragraphs):
            return 0
        para = self.paragraphs[len(self.key_waits)]
        shown = text.replace("\r\n", " ")
        # The longest end of what is shown that begins the paragraph; a few
        # characters at least, so that a chance match tells nothing.
        for k in range(min(len(shown), len(para)), 4, -1):
            if para.startswith(shown[-k:]):
                return len(para) - k
        return 0

    def _fail(self, why):
        raise AssertionError("%s; the game printed (tail): %r" % (why, self.game.output()[-600:]))

    def _answer(self, out):
        """The answer to the question on the screen, if one is there whole."""
        since = out[self.answered:]
        if self.next_answer < len(ANSWERS):
            question, reply = ANSWERS[self.next_answer]
            if question.encode() in since:
                self.next_answer += 1
                return self.reading if question == MODE_QUESTION else reply
        if ZONE_PROMPT in since:
            return "1"
        return None

    def _wait_for_change(self, before_len, before_mode):
        """After a key or an answer: waits until the game has taken it, as
        more output or another mode of the terminal shows."""
        deadline = time.monotonic() + HANG_GUARD
        while len(self.game.output()) <= before_len and self.game.mode() == before_mode:
            if not self.game.running():
                return
            if time.monotonic() > deadline:
                self._fail("the game did not take what was sent")
            time.sleep(0.002)

    def _wait_for_mode_change(self, before_mode, timeout):
        # The rest of the text comes before the game stops watching the keys:
        # pressing again on more output alone would answer the key wait.
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.game.mode() == before_mode:
            time.sleep(0.001)

    def play(self):
        game = self.game
        while True:
            if time.monotonic() - self.started > 4 * HANG_GUARD:
                self._fail("chapter 1 takes too long")
            if not game.running():
                self._fail("the game ended (status %s)" % game.proc.returncode)
            now = game.mode()
            out = game.output()
            if now == "answer":
                reply = self._answer(out)
                if reply is None:
                    time.sleep(0.005)
                    continue
                self.answered = len(out)
                self.last_sent_at = time.monotonic()
                game.send(reply.encode() + b"\n")
                self._wait_for_change(len(out), now)
                if self.stop_after_answer == reply:
                    return
            elif now == "key wait":
                game.drain()  # everything printed before the wait is here
                game.settle(0.05)
                out = game.output()
                if game.mode() != "key wait":
                    continue
                self.key_waits.append(len(out))
                if AUTOSAVE in out[self.answered:]:
                    return
                game.send(b"k")
                self._wait_for_change(len(out), now)
            elif now == "printing":
                if self._still_to_come(out) >= KEY_MARGIN:
                    game.send(b"k")
                    self._wait_for_mode_change(now, timeout=HANG_GUARD)
                else:
                    time.sleep(0.005)
            else:
                time.sleep(0.002)


def play_chapter_one(directory, cols, reading, paragraphs=None):
    game = PtyGame(LINUX_EXE, directory, rows=50, cols=cols)
    try:
        player = ChapterOne(game, reading=reading, paragraphs=paragraphs)
        player.play()
        return game.output(), player.key_waits
    finally:
        game.close()


def texts_at_key_waits(out, key_waits):
    """What was printed before each key wait since the one before, colours
    removed."""
    result = []
    start = 0
    for end in key_waits:
        result.append(SGR_RE.sub(b"", out[start:end]))
        start = end
    return result


def region_of(wrapped, para):
    """The end of `wrapped` that shows `para` with some of its blanks turned
    into line ends and line ends after full rows, or None when there is no
    such end."""
    for start in range(len(wrapped) - len(para), max(-1, len(wrapped) - 3 * len(para) - 4), -1):
        region = wrapped[start:]
        if joins_into(region.split(CRLF), para):
            return region
    return None


class WrappedChapterOneTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory(prefix="tq-wrap-") as tmp:
            cls.whole, cls.whole_waits = play_chapter_one(Path(tmp), 0, reading="1")
        written = [text.rsplit(CRLF, 1)[-1].decode("utf-8", "replace")
                   for text in texts_at_key_waits(cls.whole, cls.whole_waits)]
        with tempfile.TemporaryDirectory(prefix="tq-wrap-") as tmp:
            cls.wrapped, cls.wrapped_waits = play_chapter_one(Path(tmp), WIDTH, reading="0",
                                                              paragraphs=written)

    def paragraphs(self):
        """(number of the key wait, the paragraph as written, how it was shown
        on 60 columns) for every key wait that ends a paragraph."""
        pairs = zip(texts_at_key_waits(self.wrapped, self.wrapped_waits),
                    texts_at_key_waits(self.whole, self.whole_waits))
        for n, (wrapped, whole) in enumerate(pairs, 1):
            # The paragraph as written: the last line before its key wait.
            para = as_on_the_window(whole.rsplit(CRLF, 1)[-1])
            if para.strip():
                yield n, para, region_of(wrapped, para)

    def test_both_runs_wait_for_the_same_keys(self):
        self.assertEqual(len(self.wrapped_waits), len(self.whole_waits))
        self.assertGreater(len(self.wrapped_waits), 20)

    def test_joined_lines_give_every_paragraph_as_written(self):
        broken = 0
        for n, para, region in self.paragraphs():
            with self.subTest(key_wait=n, paragraph=para.decode()[:50]):
                # Every line end the game added stands where a blank was.
                self.assertIsNotNone(region, "not shown as written: %r" % para.decode())
                if columns(para) > WIDTH:
                    self.assertIn(CRLF, region)
                    broken += 1
        self.assertGreater(broken, 10, "hardly any paragraph was long enough to break")

    def test_no_line_of_a_paragraph_is_longer_than_the_window(self):
        lines = 0
        for n, para, region in self.paragraphs():
            if region is None:
                continue  # reported by the test above
            for line in region.split(CRLF):
                lines += 1
                with self.subTest(key_wait=n, line=line.decode()[:50]):
                    self.assertLessEqual(columns(line), WIDTH)
        self.assertGreater(lines, 40)

    def test_the_death_warning_breaks_only_at_a_blank(self):
        plain = SGR_RE.sub(b"", self.wrapped)
        first, last = WARNING.split()[0].encode(), WARNING.split()[-1].encode()
        start = plain.find(first)
        self.assertGreaterEqual(start, 0)
        shown = plain[start:plain.find(last, start) + len(last)]
        lines = shown.split(CRLF)
        self.assertGreater(len(lines), 1, shown.decode())
        self.assertEqual(b" ".join(lines).decode(), WARNING)
        for line in lines:
            self.assertLessEqual(columns(line), WIDTH, line.decode())
        # Unbroken where nothing is wrapped.
        self.assertIn(WARNING.encode() + CRLF, SGR_RE.sub(b"", self.whole))

    def test_separators_cut_short_are_whole_and_no_key_reached_an_answer(self):
        for out in (self.wrapped, self.whole):
            plain = SGR_RE.sub(b"", out)
            runs = [m.group(0) for m in DASH_RUN.finditer(plain)]
            self.assertGreaterEqual(len(runs), 5)
            for run in runs:
                if out is self.wrapped:
                    # A row of the window; what follows starts the next row.
                    self.assertEqual(len(run), WIDTH)
                else:
                    # A line of speech may begin with its dash right after a
                    # separator.
                    self.assertIn(len(run), (80, 81))
            # On the window of 60 columns keys were pressed during the
            # separators before the battle's zone prompts and before the
            # guard's question; none of them was read as (part of) an answer.
            self.assertNotIn(WRONG_INPUT.encode(), out)
            self.assertIn(ZONE_PROMPT, out)


# The pace of smooth reading: a character every 25 ms, each on a schedule
# from the paragraph's start, so that no character can come before its time
# however the machine runs (a late one only catches up).
PACE = 0.025


def characters(data):
    """Characters of printed text, colours removed, a line end as one."""
    return len(SGR_RE.sub(b"", data).replace(CRLF, b"\n").decode("utf-8", "replace"))


class KeyFinishesAParagraphTest(unittest.TestCase):
    """A key during a smooth paragraph brings its rest at once. "At once" is
    told by the paragraph's own schedule, not by a stopwatch: its last
    character cannot come before the schedule's end unless the key cut it
    short, whatever the load."""

    def smooth_paragraph(self):
        """A game up to the reading-mode question, answered with 0 (smooth
        reading), and the paragraph after it being printed: the game, the
        moment the answer went, where its echo ends, and the test's guard."""
        tmp = tempfile.TemporaryDirectory(prefix="tq-key-")
        self.addCleanup(tmp.cleanup)
        game = PtyGame(LINUX_EXE, Path(tmp.name), rows=50, cols=WIDTH)
        self.addCleanup(game.close)
        player = ChapterOne(game, stop_after_answer="0")
        player.play()
        answered = player.last_sent_at  # the paragraph's schedule starts after it
        echoed = game.wait_for(b"0" + CRLF)
        game.wait_for_more(echoed)
        deadline = time.monotonic() + HANG_GUARD
        while game.mode() != "printing":
            self.assertLess(time.monotonic(), deadline, "the paragraph is not paced")
            time.sleep(0.001)
        return game, answered, echoed, deadline

    def test_a_key_one_second_into_a_smooth_paragraph_brings_its_last_character_at_once(self):
        game, answered, echoed, deadline = self.smooth_paragraph()
        time.sleep(max(0.0, answered + 1.0 - time.monotonic()))
        self.assertEqual(game.mode(), "printing", "the paragraph ended within a second")
        printed_before = len(game.output())
        game.send(b"k")

        while game.mode() != "key wait":
            self.assertLess(time.monotonic(), deadline, "no key wait after the paragraph")
            time.sleep(0.001)
        game.drain()
        game.settle(0.5)
        chunks = self._chunks_after(game, printed_before)
        self.assertTrue(chunks, "nothing was printed after the key")
        last = chunks[-1][0]
        paragraph = game.output()[echoed:]
        # A paragraph long enough that its pace leaves seconds after the key.
        length = characters(paragraph)
        self.assertGreater(length, 120, paragraph.decode("utf-8", "replace"))
        schedule_end = answered + (length - 1) * PACE
        self.assertLess(last, schedule_end,
                        "the rest came at its pace: the last character %.2f s after the "
                        "answer, the schedule ends at %.2f s" % (last - answered,
                                                                 schedule_end - answered))
        # The rest of the paragraph came, and then nothing: the game waits at
        # the paragraph's own key wait for a new key.
        self.assertGreater(len(game.output()) - printed_before, 10)
        self.assertEqual(game.mode(), "key wait")
        waited = len(game.output())
        time.sleep(0.5)
        self.assertEqual(len(game.output()), waited)
        self.assertEqual(game.mode(), "key wait")

        # A new key: the next paragraph is paced again from its start, so it
        # is still being printed until its schedule lets it end.
        pressed = time.monotonic()
        game.send(b"k")
        game.wait_for_more(waited)
        time.sleep(0.4)
        looked = time.monotonic()
        now = game.mode()
        if now != "printing":
            # It may be over only once its pace let it be.
            game.drain()
            shown = characters(game.output()[waited:])
            self.assertGreaterEqual(looked, pressed + (shown - 1) * PACE,
                                    "the next paragraph did not go at its pace (%s)" % now)

    def test_keys_typed_with_the_key_that_finishes_a_paragraph_are_dropped(self):
        game, _, _, deadline = self.smooth_paragraph()
        # Three keys at once: the first finishes the paragraph, the others
        # are used up with it and never reach the key wait after it.
        game.send(b"kkk")
        while game.mode() != "key wait":
            self.assertLess(time.monotonic(), deadline, "no key wait after the paragraph")
            time.sleep(0.001)
        game.drain()
        game.settle(0.5)
        waited = len(game.output())
        time.sleep(0.5)
        game.drain()
        self.assertEqual(len(game.output()), waited, "a dropped key passed the key wait")
        self.assertEqual(game.mode(), "key wait")
        game.send(b"k")
        game.wait_for_more(waited)

    @staticmethod
    def _chunks_after(game, offset):
        """The (arrival time, bytes) of what was printed past the offset."""
        result, pos = [], 0
        for t, data in game.timed_chunks():
            if pos + len(data) > offset:
                result.append((t, data))
            pos += len(data)
        return result


# The creator's line: 60 characters, a row of the Wine window exactly.
CREATOR_LINE = texts.text("hero_texts", "creator")


class WineConsoleTest(unittest.TestCase):
    """textquest-x64.exe in a Wine console shown in a 60-column tmux window.
    The console reports its buffer, 60 columns; the game fills a row to its
    last column, after which the console goes on to the next row by itself."""

    @classmethod
    def setUpClass(cls):
        require_tmux()
        prepare_wine()  # skips without Wine, prepares the prefix
        cls.wine_env = wine_env()

    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-wrap-wine-")
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)
        # The same route without a terminal: the paragraphs as written.
        _, out = run_without_terminal(LINUX_EXE, b"y\nVuviviz\n0\n", self.dir)
        # Nothing is echoed there: the first paragraph goes on from the
        # question's line.
        lines = out.decode("utf-8").split("\n")
        at = next(i for i, line in enumerate(lines) if line.startswith(MODE_QUESTION))
        self.first, self.second = lines[at][len(MODE_QUESTION):], lines[at + 1]
        for name in os.listdir(self.dir):
            os.unlink(self.dir / name)
        self.window = TmuxWindow(wine_command(WIN64_EXE, self.dir), self.wine_env, WIDTH)
        self.addCleanup(self.window.close)

    def shown(self, rows, text):
        """The rows from the one that begins the text, as many as it takes."""
        start = next(i for i, row in enumerate(rows) if row.startswith(text.split()[0]))
        taken, length = [], 0
        for row in rows[start:]:
            taken.append(row)
            length += len(row) + 1
            if length > len(text):
                break
        return taken

    def assert_broken_at_blanks(self, rows, text):
        self.assertGreater(len(rows), 1, rows)
        self.assertEqual(" ".join(rows), text)
        for row in rows:
            self.assertLessEqual(len(row), WIDTH, row)

    def test_lines_break_at_blanks_and_a_key_finishes_a_paragraph(self):
        w = self.window
        w.wait_for_row(TITLE)
        # The logo is not cut short by keys: a key typed once its last row
        # is shown stays in the console's input for the title's key wait.
        w.send("k")
        w.wait_for_row(NEW_GAME_QUESTION)
        w.send("y", "Enter")
        w.wait_for_row(NAME_QUESTION)
        w.send("Vuviviz", "Enter")
        w.wait_for_row(CREATOR_LINE.split()[-1])
        rows = w.rows()
        # Exactly a row: the console's last column is used, and the line is
        # not broken.
        self.assertEqual(len(CREATOR_LINE), WIDTH)
        self.assertEqual(self.shown(rows, CREATOR_LINE), [CREATOR_LINE])
        w.send("k")
        w.wait_for_row(MODE_QUESTION)
        self.assert_broken_at_blanks(self.shown(w.rows(), WARNING), WARNING)

        answered = time.monotonic()  # the paragraph's schedule starts after this
        w.send("0", "Enter")
        first = self.first.split()[0]
        w.wait_for_row(first, start=True)
        time.sleep(max(0.0, answered + 1.0 - time.monotonic()))
        self.assertNotEqual(" ".join(w.wait_for_row(first, start=True)), self.first,
                            "the paragraph was already whole after a second")
        w.send("k")
        while " ".join(w.wait_for_row(first, start=True)) != self.first:
            self.assertLess(time.monotonic() - answered, HANG_GUARD,
                            w.wait_for_row(first, start=True))
            time.sleep(0.005)
        whole_at = time.monotonic()
        # Whole before its pace could have made it whole, even read back
        # through Wine's console and tmux: the key cut it short.
        schedule_end = answered + (len(self.first) - 1) * PACE
        self.assertGreater(len(self.first), 120, self.first)
        self.assertLess(whole_at, schedule_end,
                        "whole %.2f s after the answer; its pace ends at %.2f s"
                        % (whole_at - answered, schedule_end - answered))
        self.assert_broken_at_blanks(self.shown(w.rows(), self.first), self.first)
        # The game waits at the paragraph for a new key.
        time.sleep(0.5)
        self.assertEqual(" ".join(w.wait_for_row(first, start=True)), self.first)

        pressed = time.monotonic()
        w.send("k")
        second = self.second.split()[0]
        w.wait_for_row(second, start=True)
        time.sleep(0.4)
        shown = " ".join(w.wait_for_row(second, start=True))
        looked = time.monotonic()
        self.assertTrue(self.second.startswith(shown), shown)
        # The next paragraph goes at its pace: never ahead of its schedule.
        self.assertLessEqual(len(shown) - 1, (looked - pressed) / PACE,
                             "the next paragraph is not paced: %d characters in %.2f s"
                             % (len(shown), looked - pressed))


if __name__ == "__main__":
    unittest.main()
