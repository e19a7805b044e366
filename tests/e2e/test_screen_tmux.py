"""The screen of chapter 1 and its battle as a terminal shows it, at 60, 80
and 120 columns: the Linux build is played in a pseudo-terminal of each
width, and what it wrote is played back in a tmux window of the same width
and read back from the screen (tmux's capture-pane), so that the rows are
the ones a player sees.

The game lays the screen out as the 80-column console it was made for: at
80 columns and more the screens are the same row for row; at every width a
separator stands alone on its row and is as wide as the row (80 dashes at
most), no battle status line ("HP героя:") is broken in two, and no word is
split between two rows. When the game ends on the terminal (Ctrl-C at the
checkpoint, or a death), the shell's prompt after it starts a row of its
own.

Needs tmux; skipped without it.
"""

import re
import shutil
import subprocess
import tempfile
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from e2e_support import (
    require_linux_build,
    HANG_GUARD, LINUX_EXE, SGR_RE, FixedClock, PtyGame,
)
from test_wrap_pty import mode

AUTOSAVE = "Автосохранение...".encode()
ZONE_PROMPT = "Куда бить(".encode()
PROMPT = "PROMPT>"
LOGO_RE = re.compile(r"^[#1_]+$")
WIDTHS = (60, 80, 120)


def setUpModule():
    require_linux_build()
    if shutil.which("tmux") is None:
        raise unittest.SkipTest("tmux is not installed")


def answers(offer):
    return [
        ("Желаете начать новую игру(y/n):", "y"),
        ("Введите имя своего героя:", "Vuviviz"),
        ("Будете ускоренно(1) читать или в плавно(0)?", "1"),
        ("Хочешь помогу?..(y/n):", offer),
    ]


def play(directory, cols, clock, offer):
    """Plays chapter 1 in fast reading, every blow at the head. With the
    offer refused, the game is stopped with Ctrl-C at the checkpoint; taken,
    the hero dies. Returns everything the game wrote."""
    game = PtyGame(LINUX_EXE, directory, env=clock.env(), rows=25, cols=cols)
    try:
        script = answers(offer)
        answered = 0   # the output up to here has been answered
        sent_at = -1   # the output's length when a key or an answer went last
        started = time.monotonic()
        while game.running():
            if time.monotonic() - started > 6 * HANG_GUARD:
                raise AssertionError("chapter 1 takes too long; tail: %r" % game.output()[-600:])
            now = mode(game)
            out = game.output()
            since = out[answered:]
            if now == "answer":
                reply = None
                if script and script[0][0].encode() in since:
                    reply = script.pop(0)[1]
                elif ZONE_PROMPT in since:
                    reply = "1"
                if reply is not None:
                    game.send(reply.encode() + b"\n")
                    answered = sent_at = len(out)
                    continue
            elif now == "key wait" and len(out) > sent_at:
                # The game printed since the last key: a new key wait.
                if AUTOSAVE in since:
                    game.send(b"\x03")
                    break
                game.send(b"k")
                sent_at = len(out)
                continue
            time.sleep(0.002)
        game.wait_exit()
        return game.output()
    finally:
        game.close()


def screen_of(output, cols, directory):
    """The rows of a tmux window `cols` wide that has been shown `output` and
    then a prompt, history included, without their trailing blanks."""
    shown = directory / "output.bin"
    shown.write_bytes(output)
    conf = directory / "tmux.conf"
    conf.write_text("set -g history-limit 50000\nset -g status off\n")
    socket = "tq-screen-%d-%d" % (cols, id(directory))
    tmux = ["tmux", "-L", socket, "-f", str(conf)]
    subprocess.run(tmux + ["new-session", "-d", "-x", str(cols), "-y", "25",
                           "cat %s; printf '%s'; exec sleep 600" % (shown, PROMPT)],
                   check=True, env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
                                    "TERM": "xterm", "TMUX_TMPDIR": str(directory)})
    try:
        deadline = time.monotonic() + HANG_GUARD
        while True:
            rows = subprocess.run(tmux + ["capture-pane", "-p", "-S", "-", "-E", "-"],
                                  capture_output=True, check=True,
                                  env={"PATH": "/usr/bin:/bin", "TMUX_TMPDIR": str(directory)}
                                  ).stdout.decode("utf-8", "replace").split("\n")
            if any(PROMPT in row for row in rows):
                break
            if time.monotonic() > deadline:
                raise AssertionError("the window never showed the output")
            time.sleep(0.02)
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True,
                       env={"PATH": "/usr/bin:/bin", "TMUX_TMPDIR": str(directory)})
    rows = [row.rstrip() for row in rows]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def run(cols, offer):
    clock = FixedClock()
    try:
        with tempfile.TemporaryDirectory(prefix="tq-screen-") as tmp:
            output = play(Path(tmp), cols, clock, offer)
            with tempfile.TemporaryDirectory(prefix="tq-tmux-") as shown:
                return output, screen_of(output, cols, Path(shown))
    finally:
        clock.close()


class ScreenOfChapterOneTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with ThreadPoolExecutor(len(WIDTHS)) as pool:
            runs = dict(zip(WIDTHS, pool.map(lambda c: run(c, "n"), WIDTHS)))
        cls.outputs = {c: runs[c][0] for c in WIDTHS}
        cls.screens = {c: runs[c][1] for c in WIDTHS}

    def test_the_run_reached_the_battle_and_the_checkpoint(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                screen = "\n".join(self.screens[cols])
                self.assertIn("Автосохранение...", screen)
                self.assertIn("HP героя:", screen)
                self.assertIn("Куда бить(", screen)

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
                lines = [row for row in self.screens[cols] if re.search(r"героя:-?\d+$", row)]
                self.assertGreaterEqual(len(lines), 3)
                # The first half of a broken line would stand alone.
                self.assertNotIn("HP", [row.strip() for row in self.screens[cols]])
                for row in lines:
                    self.assertRegex(row.strip(), r"^HP героя:-?\d+$")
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
        output, screen = run(80, "y")
        self.assertNotIn(AUTOSAVE, output)
        self.assertEqual(screen[-1], PROMPT)
        # The game's last line is right above it, not an empty row.
        self.assertNotEqual(screen[-2], "")


if __name__ == "__main__":
    unittest.main()
