"""The Linux build in a real pseudo-terminal: colours, key waits, the title
questions, new game, load, Ctrl-C, Ctrl-D and keys that send several bytes.

The tests stop at the title, at the loading screen or right where chapter 1
begins, so they do not depend on the story text.
"""

import os
import signal
import tempfile
import termios
import time
import unittest
from pathlib import Path

from tests import constants
from tests.e2e.e2e_support import (
    require_linux_build,
    CLEAR, DARK_CYAN, DARK_RED, LINUX_EXE, LOAD_QUESTION, LOADING, LOGO_INDENT, LOGO_ROWS,
    NEW_GAME_QUESTION, PAUSE_MESSAGE, RESET, SGR_RE, TIPS, TITLE_LINE, WHITE, WRONG_INPUT,
    YELLOW, last_sgr_before, logo_text, snapshot, write_checkpoint,
)
from tests.e2e.drivers import PtyGame

CRLF = b"\r\n"  # the terminal turns each line end into CR LF


def u(text):
    return text.encode("utf-8")


# The whole title screen as it must reach the terminal, colours included:
# an empty line, the logo in dark red, white again, an empty line, the title
# line in dark red, white again, an empty line.
TITLE_BYTES = (CRLF + DARK_RED + u(logo_text("\r\n")) + WHITE + CRLF
               + DARK_RED + u(TITLE_LINE) + CRLF + WHITE + CRLF)
# The first question, in dark cyan, then white and the blank the reader prints.
NEW_GAME_BYTES = DARK_CYAN + u(NEW_GAME_QUESTION) + WHITE + b" "
LOAD_BYTES = DARK_CYAN + u(LOAD_QUESTION) + WHITE + b" "

# How long a game that waits must stay quiet before we believe it waits.
QUIET = 0.3


setUpModule = require_linux_build


class PtyTestCase(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="tq-e2e-")
        self.dir = Path(self._tmp.name)
        self.addCleanup(self._tmp.cleanup)

    # A terminal that keeps the game's output when Ctrl-C comes: the tests
    # that read what the game wrote last need every byte of it.
    keep_output_at_interrupt = False

    def start(self):
        game = PtyGame(LINUX_EXE, self.dir,
                       keep_output_at_interrupt=self.keep_output_at_interrupt)
        self.addCleanup(game.close)
        # A fresh terminal is line-edited and echoing; the tests below rely
        # on seeing the game change that.
        self.assertTrue(game.initial_lflag & termios.ICANON)
        self.assertTrue(game.initial_lflag & termios.ECHO)
        return game

    def through_title(self, game):
        """Waits for the title's key wait and presses a key; returns the
        offset where the new-game question begins."""
        game.wait_for(TITLE_BYTES)
        game.wait_key_wait()
        game.send(b"k")
        return game.wait_for(NEW_GAME_BYTES) - len(NEW_GAME_BYTES)

    def to_load(self, game):
        """Title, 'n' to a new game, 'y' to a load; returns the offset where
        the load begins (just after the echoed answer)."""
        start = self.through_title(game)
        game.send(b"n\n")
        pos = game.wait_for(LOAD_BYTES, start)
        game.send(b"y\n")
        return game.wait_for(b"y" + CRLF, pos)

    def assert_terminal_restored(self, game):
        flags = game.lflag()
        self.assertTrue(flags & termios.ICANON, "line editing left off")
        self.assertTrue(flags & termios.ECHO, "echo left off")

    def assert_still_waiting_for_key(self, game):
        time.sleep(QUIET)
        self.assertTrue(game.running(), "the game ended instead of waiting")
        self.assertTrue(game.in_key_wait(), "the game is no longer in a key wait")


class TitleScreenTest(PtyTestCase):
    def test_title_screen_is_logo_and_title_line_in_dark_red_resting_in_white(self):
        game = self.start()
        game.wait_for(TITLE_BYTES)
        game.wait_key_wait()
        game.settle(QUIET)
        out = game.output()
        # Row by row first, so that a failure names the row.
        pos = 0
        for n, row in enumerate(LOGO_ROWS, 1):
            needle = u(LOGO_INDENT + row) + CRLF
            at = out.find(needle, pos)
            self.assertGreaterEqual(at, 0, "logo row %d missing" % n)
            self.assertEqual(last_sgr_before(out, at), DARK_RED, "logo row %d colour" % n)
            pos = at + len(needle)
        title_at = out.find(u(TITLE_LINE))
        self.assertGreater(title_at, pos)
        self.assertEqual(last_sgr_before(out, title_at), DARK_RED)
        self.assertEqual(last_sgr_before(out, len(out)), WHITE)
        # And the screen as a whole, byte for byte.
        self.assertEqual(out, TITLE_BYTES)

    def test_game_waits_at_title_until_a_key_and_then_shows_the_question_unanswered(self):
        game = self.start()
        game.wait_for(TITLE_BYTES)
        game.wait_key_wait()
        # Nothing more while nobody presses a key.
        self.assert_still_waiting_for_key(game)
        self.assertEqual(game.output(), TITLE_BYTES)

        game.send(b"k")
        # The question (and the blank after it) is on the screen although
        # nothing has been typed yet; the key itself is not echoed.
        game.wait_for(NEW_GAME_BYTES, len(TITLE_BYTES))
        game.settle(QUIET)
        self.assertEqual(game.output(), TITLE_BYTES + NEW_GAME_BYTES)
        self.assertTrue(game.running())
        # Back to line input for the answer.
        self.assert_terminal_restored(game)

    def test_answer_n_shows_the_load_question_before_it_is_answered(self):
        game = self.start()
        start = self.through_title(game)
        game.send(b"n\n")
        game.wait_for(LOAD_BYTES, start)
        game.settle(QUIET)
        self.assertEqual(game.output()[start:], NEW_GAME_BYTES + b"n" + CRLF + LOAD_BYTES)
        self.assertTrue(game.running())

    def test_keys_pressed_while_printing_are_not_echoed_but_answers_are(self):
        game = self.start()
        game.wait_for(b"\t       ###")  # the logo has begun
        # A key pressed during the logo is not written into it, and it is the
        # key the title waits for, so the question follows without another.
        game.send(b"q")
        end = game.wait_for(NEW_GAME_BYTES)
        self.assertNotIn(b"q", game.output()[:end])
        game.send(b"y\n")
        game.wait_for(b"y" + CRLF, end)

    def test_cyrillic_letter_at_question_is_one_wrong_answer(self):
        game = self.start()
        start = self.through_title(game)
        game.send(u("ы") + b"\n")
        after = game.wait_for(u(WRONG_INPUT) + CRLF, start)
        game.wait_for(b" ", after)
        game.settle(QUIET)
        out = game.output()[start:]
        self.assertEqual(out.count(u(constants.WRONG_INPUT)), 1)
        # The question is asked again on the next line with the reader's blank.
        self.assertTrue(out.endswith(u(WRONG_INPUT) + CRLF + b" "), out[-120:])
        self.assertTrue(game.running())


class NewGameTest(PtyTestCase):
    def start_new_game(self):
        game = self.start()
        start = self.through_title(game)
        game.send(b"y\n")
        echoed = game.wait_for(b"y" + CRLF, start)
        # Chapter 1 begins and waits for the player; the files of a new game
        # are written before it prints anything.
        game.wait_for_more(echoed)
        game.settle(0.5)
        self.assertTrue(game.running(), "the game ended right after 'y'")
        return game

    def test_new_game_in_empty_directory_writes_checkpoint_1_and_no_deaths(self):
        game = self.start_new_game()
        self.assertEqual(snapshot(self.dir), {"outfile.txt": b"1", "DeadFile.txt": b"0"})
        game.send(b"\x03")
        game.wait_exit()

    def test_new_game_resets_only_checkpoint_number_and_death_count(self):
        write_checkpoint(self.dir, chapter=9, hero_class=1, hp=77, name="Oleg", dead=5)
        before = snapshot(self.dir)
        game = self.start_new_game()
        after = snapshot(self.dir)
        self.assertEqual(after["outfile.txt"], b"1")
        self.assertEqual(after["DeadFile.txt"], b"0")
        for name in before:
            if name not in ("outfile.txt", "DeadFile.txt"):
                self.assertEqual(after[name], before[name], name)
        self.assertEqual(set(after), set(before))
        game.send(b"\x03")
        game.wait_exit()


class LoadTest(PtyTestCase):
    def test_load_of_chapter_16_shows_loading_logo_tip_then_pause_and_ends_with_0(self):
        write_checkpoint(self.dir, chapter=16)
        before = snapshot(self.dir)
        game = self.start()
        load_at = self.to_load(game)

        game.wait_key_wait()  # the tip's key wait
        game.settle(QUIET)
        out = game.output()
        screen = out[load_at:]
        # The screen is cleared first.
        self.assertTrue(SGR_RE.sub(b"", screen).startswith(CLEAR), screen[:40])
        loading_at = out.find(u(LOADING), load_at)
        self.assertGreater(loading_at, load_at)
        self.assertEqual(last_sgr_before(out, loading_at), YELLOW)
        # The logo again, in dark red, after the loading line.
        logo_at = out.find(DARK_RED + u(logo_text("\r\n")), loading_at)
        self.assertGreater(logo_at, loading_at)
        # Then exactly one tip, in yellow, on its own line, and nothing after it.
        plain = SGR_RE.sub(b"", out[logo_at:])
        shown = [t for t in TIPS if (CRLF + u(t) + CRLF) in plain]
        self.assertEqual(len(shown), 1, screen[-300:])
        tip_at = out.rfind(u(shown[0]) + CRLF)
        self.assertEqual(last_sgr_before(out, tip_at), YELLOW)
        self.assertTrue(out.endswith(u(shown[0]) + CRLF))
        self.assertNotIn(u(PAUSE_MESSAGE), out)

        game.send(b"k")
        pause_at = game.wait_for(u(PAUSE_MESSAGE), len(out))
        game.wait_key_wait()  # the closing pause
        # Back to white, the screen cleared, then the pause.
        after_tip = game.output()[len(out):pause_at]
        self.assertTrue(SGR_RE.sub(b"", after_tip).startswith(CLEAR), after_tip)
        self.assertEqual(last_sgr_before(after_tip, len(after_tip)), WHITE)
        self.assertTrue(game.running())

        game.send(b"k")
        self.assertEqual(game.wait_exit(), 0)
        self.assert_terminal_restored(game)
        # A load writes nothing.
        self.assertEqual(snapshot(self.dir), before)

    def test_load_of_chapter_minus_1_goes_to_the_pause_too(self):
        write_checkpoint(self.dir, chapter=-1, hero_class=0, hp=10)
        before = snapshot(self.dir)
        game = self.start()
        self.to_load(game)
        game.wait_key_wait()
        game.send(b"k")
        game.wait_for(u(PAUSE_MESSAGE))
        game.wait_key_wait()
        game.send(b"k")
        self.assertEqual(game.wait_exit(), 0)
        self.assertEqual(snapshot(self.dir), before)


class InterruptTest(PtyTestCase):
    keep_output_at_interrupt = True

    def assert_ended_by_ctrl_c(self, game):
        game.send(b"\x03")
        rc = game.wait_exit()
        self.assertIsNotNone(rc)
        self.assertIn(rc, (-signal.SIGINT, 128 + signal.SIGINT, 0))
        self.assert_terminal_restored(game)
        # The colours are put back last, then the game's last line is ended
        # if it was not, so that the shell's prompt starts a row of its own;
        # the terminal itself may echo "^C".
        tail = game.output().replace(b"^C", b"")
        before_reset, reset, after = tail.rpartition(RESET)
        self.assertEqual(reset, RESET, tail[-60:])
        self.assertIn(after, (b"", b"\r\n"), tail[-60:])
        self.assertEqual(after == b"", before_reset.endswith(b"\n"), tail[-60:])

    def test_ctrl_c_at_title_key_wait_restores_line_mode_echo_and_colours(self):
        game = self.start()
        game.wait_for(TITLE_BYTES)
        game.wait_key_wait()
        self.assertFalse(game.lflag() & termios.ICANON)
        self.assertFalse(game.lflag() & termios.ECHO)
        self.assert_ended_by_ctrl_c(game)
        self.assertEqual(snapshot(self.dir), {})

    def test_ctrl_c_at_new_game_question_ends_game_and_restores_terminal(self):
        game = self.start()
        self.through_title(game)
        game.settle(QUIET)
        self.assert_ended_by_ctrl_c(game)
        self.assertEqual(snapshot(self.dir), {})

    def test_ctrl_c_at_loading_tip_key_wait_leaves_save_files_alone(self):
        write_checkpoint(self.dir, chapter=16)
        before = snapshot(self.dir)
        game = self.start()
        self.to_load(game)
        game.wait_key_wait()
        self.assert_ended_by_ctrl_c(game)
        self.assertEqual(snapshot(self.dir), before)


    def test_ctrl_c_while_the_logo_is_drawn_restores_colours(self):
        game = self.start()
        game.wait_for(u(LOGO_INDENT + LOGO_ROWS[3]))
        self.assertTrue(game.running())
        self.assert_ended_by_ctrl_c(game)
        self.assertNotIn(u(TITLE_LINE), game.output())

    def test_termination_and_hangup_at_key_wait_restore_terminal(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                game = self.start()
                game.wait_for(TITLE_BYTES)
                game.wait_key_wait()
                os.kill(game.pid, sig)
                game.wait_exit()
                self.assert_terminal_restored(game)
                self.assertTrue(game.output().endswith(RESET), game.output()[-60:])
                game.close()


class EndOfInputTest(PtyTestCase):
    def test_ctrl_d_at_new_game_question_ends_with_0_and_writes_nothing(self):
        game = self.start()
        self.through_title(game)
        game.settle(QUIET)
        game.send(b"\x04")
        self.assertEqual(game.wait_exit(), 0)
        self.assertEqual(snapshot(self.dir), {})
        self.assert_terminal_restored(game)
        self.assert_prompt_on_a_row_of_its_own(game)
        # No message was printed for the closed input.
        self.assertNotIn(u(constants.WRONG_INPUT), game.output())

    def assert_prompt_on_a_row_of_its_own(self, game):
        # Ctrl-D echoes nothing: the question's row is ended after the
        # colours are put back, so that the shell's prompt starts a new row.
        self.assertTrue(game.output().endswith(RESET + CRLF), game.output()[-60:])

    def test_ctrl_d_at_the_name_question_ends_the_question_row(self):
        game = self.start()
        self.through_title(game)
        game.send(b"y\n")
        game.wait_for(u(constants.NAME_QUESTION))
        game.settle(QUIET)
        game.send(b"\x04")
        self.assertEqual(game.wait_exit(), 0)
        self.assert_terminal_restored(game)
        self.assert_prompt_on_a_row_of_its_own(game)

    def test_ctrl_d_at_load_question_ends_with_0_and_touches_no_file(self):
        write_checkpoint(self.dir, chapter=4, hero_class=2, hp=120, dead=2)
        before = snapshot(self.dir)
        game = self.start()
        start = self.through_title(game)
        game.send(b"n\n")
        game.wait_for(LOAD_BYTES, start)
        game.settle(QUIET)
        game.send(b"\x04")
        self.assertEqual(game.wait_exit(), 0)
        self.assertEqual(snapshot(self.dir), before)
        self.assertNotIn(u(LOADING), game.output())
        self.assert_prompt_on_a_row_of_its_own(game)


class MultiByteKeyTest(PtyTestCase):
    def one_press_per_key_wait(self, key):
        write_checkpoint(self.dir, chapter=16)
        game = self.start()
        self.to_load(game)
        game.wait_key_wait()          # the tip
        mark = len(game.output())
        game.send(key)                # one press, several bytes
        game.wait_for(u(PAUSE_MESSAGE), mark)
        game.wait_key_wait()          # the pause: still waiting for its own key
        self.assert_still_waiting_for_key(game)
        game.send(b"k")
        self.assertEqual(game.wait_exit(), 0)

    def test_arrow_key_is_one_key_press(self):
        self.one_press_per_key_wait(b"\x1b[A")

    def test_cyrillic_letter_is_one_key_press(self):
        self.one_press_per_key_wait(u("ы"))

    def test_arrow_at_title_leaves_nothing_for_the_question(self):
        game = self.start()
        game.wait_for(TITLE_BYTES)
        game.wait_key_wait()
        game.send(b"\x1b[A")
        start = game.wait_for(NEW_GAME_BYTES) - len(NEW_GAME_BYTES)
        game.settle(QUIET)
        game.send(b"n\n")
        game.wait_for(LOAD_BYTES, start)
        game.settle(QUIET)
        # 'n' was the first thing the question read: no wrong-input message.
        self.assertEqual(game.output()[start:], NEW_GAME_BYTES + b"n" + CRLF + LOAD_BYTES)
        game.send(b"\x04")
        self.assertEqual(game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
