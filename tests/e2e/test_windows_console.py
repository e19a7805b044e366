"""textquest-x64.exe in a real Windows console: Wine's console, shown in a
tmux window and read back from the screen. There `_getch` waits for a key
press, colours are console attributes and the code pages are the console's.

Every game is started by a small Windows program, console_probe.cpp (built
by the win64-test preset with the unit tests), in the same console: it gives
the console code pages other than the game's own (866 for typing, 437 for
the screen) and a colour of its own, runs the game, and once the game has
ended writes down its exit code and what the console's code pages and
colour are then.

Tested here: a key wait takes one press, an arrow or the Delete key (a
prefix and a code from `_getch`) included; the title in its colours; a
Cyrillic name typed at hero creation reaches Name_hero.txt in CP1251; Ctrl-C
at a key wait ends the game and gives the console back as it was; Ctrl-C
at a question ends the question's row.

Wine's console needs a UTF-8 locale (C.UTF-8 here) to turn the UTF-8 that
tmux sends into keys and to show Cyrillic at all; in the C locale every
Cyrillic letter shows as "?".

Needs Wine, tmux and the probe; skipped without them, unless TQ_REQUIRE_WINE
is set, which makes a missing one a failure.
"""

import itertools
import os
import re
import shutil
import tempfile
import time
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tests import constants, texts
from tests.e2e.e2e_support import (
    HANG_GUARD, LOAD_QUESTION, LOADING, LOGO_INDENT, LOGO_ROWS, NEW_GAME_QUESTION,
    PAUSE_MESSAGE, TIPS, TITLE_LINE, WIN64_EXE, WRONG_INPUT, snapshot, write_checkpoint,
)
from tests.e2e.drivers import (
    CONSOLE_PROBE, TMUX, WINE, WINEPREFIX, TmuxWindow, make_wine_prefix, wine_command, wine_env,
)

# The console the game is started in: code pages that are not the game's
# 1251 (and differ from each other, so that a mix-up shows), and a colour
# that is neither the console's usual grey nor any the game rests in.
PROBE_INPUT_CP = 866
PROBE_OUTPUT_CP = 437
PROBE_ATTRIBUTE = 0x02  # dark green on black

# The Unix locale Wine's console reads its terminal's keys and writes its
# text in.
LOCALE = "C.UTF-8"

COLUMNS, ROWS = 100, 50
QUIET = 0.5  # how long a game that waits must show nothing new
POLL = 0.02

# The console's colours (src/console/colors.h) the title screen uses, each on
# black (0): text colour in the low four bits of the attribute, background in
# the next four.
DARK_CYAN, DARK_RED, WHITE = 3, 4, 15

_state = {}


def _missing(what):
    if os.environ.get("TQ_REQUIRE_WINE"):
        raise AssertionError("%s is required here but not found" % what)
    raise unittest.SkipTest("%s is not installed" % what)


def setUpModule():
    if WINE is None:
        _missing("wine")
    if TMUX is None:
        _missing("tmux")
    if not CONSOLE_PROBE.is_file():
        _missing("the console probe (%s, of the win64-test preset or its target e2e_helpers)"
                 % CONSOLE_PROBE)
    if not WIN64_EXE.is_file():
        raise AssertionError("the x64 build is not at %s; build the win64 preset or set "
                             "TQ_BUILD_DIR" % WIN64_EXE)
    prefix = WINEPREFIX
    make_wine_prefix()
    if os.path.realpath(prefix / "dosdevices" / "z:") != "/":
        raise AssertionError("drive Z: of the Wine prefix %s is not the root folder" % prefix)
    # The probe's reports and the tmux servers' sockets.
    _state["tools"] = Path(tempfile.mkdtemp(prefix="tq-wincon-"))
    _state["probe"] = CONSOLE_PROBE


def tearDownModule():
    if "tools" in _state:
        shutil.rmtree(_state["tools"], ignore_errors=True)


def windows_path(path):
    """The path as a Windows program of the prefix sees it, through Z:."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def console_env():
    env = wine_env()
    for name in ("LANGUAGE", "LC_ALL", "LC_CTYPE", "LANG"):
        env.pop(name, None)
    env.update(LANG=LOCALE, LC_ALL=LOCALE, TERM="xterm-256color")
    return env


# --- How the console shows colours --------------------------------------------

def sgr_colour(colour, background):
    """The SGR colour number of a console colour (0-15), as text colour or
    as background. The console's colour number has bit 0 blue, bit 1 green,
    bit 2 red and bit 3 bright; the terminal's (30-37 and 40-47, bright 90-97
    and 100-107) has bit 0 red, bit 1 green, bit 2 blue."""
    rgb = ((colour & 4) >> 2) | (colour & 2) | ((colour & 1) << 2)
    return (40 if background else 30) + rgb + (60 if colour & 8 else 0)


def shown_as(attribute):
    """The text colours and the backgrounds a cell of the attribute may be
    shown in. Black, the background the console starts with, is the
    terminal's own until another background has been used: Wine's console
    writes no colour for it (None) as long as it stays, 40 afterwards."""
    fg = sgr_colour(attribute & 0xF, False)
    bg = attribute >> 4 & 0xF
    return {fg}, ({None, sgr_colour(0, True)} if bg == 0 else {sgr_colour(bg, True)})


SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_cells(screen):
    """The rows of a `capture-pane -e` screen as lists of (character, text
    colour, background), the colours as SGR numbers or None."""
    fg = bg = None
    rows = []
    for line in screen.split("\n"):
        cells = []
        pos = 0
        for m in list(SGR.finditer(line)) + [None]:
            end = m.start() if m else len(line)
            cells.extend((ch, fg, bg) for ch in line[pos:end])
            if m is None:
                break
            pos = m.end()
            params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg = bg = None
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = p
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = p
                elif p == 39:
                    fg = None
                elif p == 49:
                    bg = None
                elif p in (38, 48):  # 256 colours or RGB: not a console colour
                    n = 3 if params[i + 1:i + 2] == [5] else 5
                    value = ":".join(map(str, params[i:i + n]))
                    if p == 38:
                        fg = value
                    else:
                        bg = value
                    i += n - 1
                i += 1
        rows.append(cells)
    return rows


# --- The console window ---------------------------------------------------------------

class ConsoleWindow:
    """The game, started by the probe, in a Wine console in a tmux window of
    its own (a tmux server on a socket of its own, in the temporary folder)."""

    _numbers = itertools.count(1)

    def __init__(self, folder, tools):
        number = next(ConsoleWindow._numbers)
        self.report = Path(tools) / ("report-%d.txt" % number)
        if self.report.exists():
            self.report.unlink()
        command = wine_command(
            _state["probe"], folder, windows_path(self.report), PROBE_INPUT_CP,
            PROBE_OUTPUT_CP, PROBE_ATTRIBUTE, windows_path(WIN64_EXE))
        # The last screen stays when the game has ended, for the failure
        # messages.
        self.window = TmuxWindow(command, console_env(), COLUMNS, ROWS,
                                 options=(("remain-on-exit", "on"),), folder=tools)

    def close(self):
        self.window.close()

    # reading the screen --------------------------------------------------
    def screen(self, colours=False):
        return self.window.capture(escapes=colours)

    def rows(self):
        """The rows of the screen without their trailing blanks, and without
        the empty rows below the last one written."""
        rows = [row.rstrip() for row in self.screen().split("\n")]
        while rows and not rows[-1]:
            rows.pop()
        return rows

    def written_rows(self):
        """The rows that show something, the note tmux adds to the screen of
        an ended program left out."""
        return [row for row in self.rows() if row and not row.startswith("Pane is dead")]

    def cells(self):
        return parse_cells(self.screen(colours=True))

    def wait_until(self, condition, what, timeout=HANG_GUARD):
        """Polls the screen until condition(rows) is true; gives the rows."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.rows()
            if condition(rows):
                return rows
            if self.ended():
                rows = self.rows()
                if condition(rows):
                    return rows
                raise AssertionError("the game ended (%s) before %s; the screen: %r"
                                     % (self.report_text(), what, rows))
            if time.monotonic() > deadline:
                raise AssertionError("%s never came; the screen: %r" % (what, rows))
            time.sleep(POLL)

    def wait_for_row(self, text, timeout=HANG_GUARD):
        """Waits until a row shows the text; gives the rows."""
        return self.wait_until(lambda rows: any(text in row for row in rows),
                               "a row with %r" % text, timeout)

    def wait_still(self, quiet=QUIET, timeout=HANG_GUARD):
        """Waits until the screen has not changed for `quiet` seconds; gives
        the rows."""
        deadline = time.monotonic() + timeout
        last, since = None, time.monotonic()
        while True:
            rows = self.rows()
            now = time.monotonic()
            if rows != last:
                last, since = rows, now
            elif now - since >= quiet:
                return rows
            if now > deadline:
                raise AssertionError("the screen never settled: %r" % rows)
            time.sleep(POLL)

    # typing -------------------------------------------------------------
    def keys(self, *keys):
        """Key names as tmux knows them (k, Up, DC, Enter, C-c)."""
        self.window.send(*keys)

    def type(self, text):
        """Text typed as it is, sent to the terminal in UTF-8."""
        self.window.type(text)

    # the end ------------------------------------------------------------
    def ended(self):
        return self.report.exists() and self.report.read_text().endswith("\n")

    def report_text(self):
        return self.report.read_text().strip() if self.report.exists() else "no report"

    def wait_report(self, timeout=HANG_GUARD):
        """Waits for the game to end; gives what the probe found then."""
        deadline = time.monotonic() + timeout
        while not self.ended():
            if time.monotonic() > deadline:
                raise AssertionError("the game did not end; the screen: %r" % self.rows())
            time.sleep(POLL)
        return {k: int(v) for k, v in (f.split("=") for f in self.report_text().split())}


def on_screen(text):
    """A line of the game's text as the window shows it: tabs stops every
    eight columns."""
    return text.expandtabs(8)


# Chapter 1 as a rogue, whom his creditors meet instead of a beating: no
# battle on the way to the first checkpoint.
NAME_PROMPT = constants.NAME_QUESTION
CLASS_PROMPT = constants.CLASS_QUESTION
MODE_QUESTION = constants.MODE_QUESTION
OFFER = texts.text("chapter01_texts", "offer")
AUTOSAVE = constants.AUTOSAVE
SEPARATOR = "-" * 80
# A name with the letters the Cyrillic code pages place differently: Ё and ё
# outside the run of the alphabet, я at 0xFF in CP1251.
CYRILLIC_NAME = "Илья-Ёлкин-Серёжа"

# The exit codes of a process ended by Ctrl-C through the system's own
# handler: 0xC000013A (STATUS_CONTROL_C_EXIT) on Windows, 0 under Wine.
CTRL_C_EXIT_CODES = {0xC000013A, 0}


class ConsoleTest(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="tq-wincon-")
        self.addCleanup(tmp.cleanup)
        self.root = Path(tmp.name)

    def folder(self, name="game"):
        d = self.root / name
        d.mkdir()
        return d

    def start(self, folder):
        window = ConsoleWindow(folder, _state["tools"])
        self.addCleanup(window.close)
        return window

    def in_parallel(self, scenarios):
        """Plays the scenarios ({name: function}) at the same time, each in
        a window of its own; reports each one's failure as a subtest."""
        with ThreadPoolExecutor(max_workers=len(scenarios)) as pool:
            futures = {name: pool.submit(play) for name, play in scenarios.items()}
        for name, future in futures.items():
            with self.subTest(name):
                future.result()

    # the way to the key waits ------------------------------------------------
    def assert_console_given_back(self, report):
        self.assertEqual((report["input_cp"], report["output_cp"], report["attribute"]),
                         (PROBE_INPUT_CP, PROBE_OUTPUT_CP, PROBE_ATTRIBUTE),
                         "the console's code pages and colour after the game")

    def at_title(self, w):
        """Waits for the title's key wait; gives the rows of the title."""
        w.wait_for_row(TITLE_LINE.strip())
        return w.wait_still()

    def press(self, w, *keys, text=None):
        """Presses the keys (or types the text); gives the screen once it has
        changed and settled."""
        before = w.rows()
        if text is None:
            w.keys(*keys)
        else:
            w.type(text)
        w.wait_until(lambda rows: rows != before, "a change after %r" % ((keys or text),))
        return w.wait_still()

    def answer(self, w, reply):
        return self.press(w, reply, "Enter")

    def to_tip(self, w):
        """Title, a key, n to a new game, y to a load: the loading screen of
        a checkpoint outside the chapters, up to its tip's key wait. Gives
        the tip shown."""
        self.assert_waiting(w, self.at_title(w))
        rows = self.press(w, "k")
        self.assertEqual(rows[-1], on_screen(NEW_GAME_QUESTION))
        rows = self.answer(w, "n")
        self.assertEqual(rows[-2:], [on_screen(NEW_GAME_QUESTION) + " n",
                                     on_screen(LOAD_QUESTION)])
        rows = self.answer(w, "y")
        self.assertIn(on_screen("\t\t\t\t" + LOADING), rows)
        tips = [tip for tip in TIPS if on_screen(tip) in rows]
        self.assertEqual(len(tips), 1, rows)
        self.assertEqual(rows[-1], on_screen(tips[0]), "the tip is the last thing shown")
        return tips[0]

    def assert_waiting(self, w, rows):
        """The game shows the rows and nothing more, and has not ended."""
        still = w.wait_still(QUIET)
        self.assertFalse(w.ended(), "the game ended (%s) instead of waiting for a key"
                         % w.report_text())
        self.assertEqual(still, rows)


class TitleColoursTest(ConsoleTest):
    def assert_shown_in(self, cells, attribute, what):
        """Every character of the cells that is not blank (there must be
        some) has the colours of the attribute."""
        fg, bg = shown_as(attribute)
        shown = [(ch, c_fg, c_bg) for ch, c_fg, c_bg in cells if not ch.isspace()]
        self.assertTrue(shown, "nothing shown in %s" % what)
        for ch, c_fg, c_bg in shown:
            self.assertIn(c_fg, fg, "text colour of %r in %s" % (ch, what))
            self.assertIn(c_bg, bg, "background of %r in %s" % (ch, what))

    def test_logo_and_title_line_in_dark_red_question_in_dark_cyan_answer_in_white(self):
        w = self.start(self.folder())
        rows = self.at_title(w)
        # An empty line, the logo, an empty line, the title line; the empty
        # line after it is below the last row written.
        self.assertEqual(rows, [""] + [on_screen(LOGO_INDENT + r) for r in LOGO_ROWS]
                         + ["", on_screen(TITLE_LINE)])
        cells = w.cells()
        self.assertEqual(["".join(ch for ch, _, _ in row).rstrip() for row in cells[:len(rows)]],
                         rows, "the coloured screen is the screen")
        for n in range(1, len(LOGO_ROWS) + 1):
            self.assert_shown_in(cells[n], DARK_RED, "logo row %d" % n)
        self.assert_shown_in(cells[len(LOGO_ROWS) + 2], DARK_RED, "the title line")

        # The question in dark cyan; what is typed after it in white, the
        # colour the game rests in.
        self.press(w, "k")
        rows = self.press(w, text="n")
        question = len(LOGO_ROWS) + 4
        self.assertEqual(rows[question], on_screen(NEW_GAME_QUESTION) + " n")
        row = w.cells()[question]
        text = len(on_screen(NEW_GAME_QUESTION))
        self.assert_shown_in(row[:text], DARK_CYAN, "the question")
        self.assertEqual(row[text + 1][0], "n")
        self.assert_shown_in(row[text + 1:text + 2], WHITE, "the answer")


class KeyWaitTest(ConsoleTest):
    # Each is one press: a letter (one code from _getch), two arrows and the
    # Delete key (a prefix, 0xE0, and a code), and the Cyrillic letter that
    # is 0xE0 in CP1251 (one code; Wine's _getch gives it as -32). The title
    # waits for its key on the way (see to_tip).
    PRESSES = {
        "letter k": ("k",),
        "arrow up": ("Up",),
        "arrow left": ("Left",),
        "delete": ("DC",),
        "cyrillic a": "а",
    }

    def one_press_at_the_tip(self, name, press):
        d = self.folder(name.replace(" ", "-"))
        write_checkpoint(d, chapter=16)
        before = snapshot(d)
        w = self.start(d)
        self.to_tip(w)
        # The tip's key wait ends with that one press: the screen is cleared
        # for the closing pause ...
        if isinstance(press, str):
            rows = self.press(w, text=press)
        else:
            rows = self.press(w, *press)
        self.assertFalse(w.ended(), "the game ran past the closing pause (%s)" % w.report_text())
        self.assertEqual(rows, [PAUSE_MESSAGE], "after one press at the tip")
        # ... which waits for a key of its own: nothing of the first press is
        # left for it.
        self.assert_waiting(w, rows)
        w.keys("k")
        report = w.wait_report()
        self.assertEqual(report["exit"], 0)
        self.assert_console_given_back(report)
        self.assertEqual(snapshot(d), before, "a load writes nothing")

    def test_one_press_ends_one_key_wait(self):
        self.in_parallel({name: (lambda name=name, press=press:
                                 self.one_press_at_the_tip(name, press))
                          for name, press in self.PRESSES.items()})


def chapter_one_as_a_rogue(test, w, name):
    """Plays chapter 1 from the title as a rogue with the given name and fast
    reading, answering each question when it is on the screen and pressing a
    key at every key wait, up to the checkpoint's key wait. Separators are
    cut short by a key early on, while a good part of them is still to come.
    Gives every row that was on the screen on the way."""
    answers = [
        (NEW_GAME_QUESTION, ("y", "Enter")),
        (NAME_PROMPT, name),
        (CLASS_PROMPT, ("1", "Enter")),
        (MODE_QUESTION, ("1", "Enter")),
        (OFFER, ("n", "Enter")),
    ]
    test.at_title(w)
    w.keys("k")
    deadline = time.monotonic() + HANG_GUARD * 3
    last, since, cut = None, time.monotonic(), False
    seen = set()
    while True:
        rows = w.rows()
        seen.update(rows)
        now = time.monotonic()
        test.assertLess(now, deadline, "chapter 1 takes too long; the screen: %r" % rows)
        test.assertFalse(w.ended(), "the game ended (%s): %r" % (w.report_text(), rows))
        test.assertFalse(any(WRONG_INPUT.strip() in row for row in rows),
                         "an answer was taken wrong: %r" % rows)
        tail = rows[-1] if rows else ""
        before = last[-1] if last else ""
        # A separator seen growing at the end of the last row, not yet half
        # drawn (fast reading shows the narration a paragraph at a time).
        drawing = (len(rows) == len(last or ()) and before.endswith("-")
                   and tail.startswith(before) and tail[len(before):].strip("-") == ""
                   and len(before) < len(tail) and len(tail) - len(tail.rstrip("-")) < 40)
        if rows != last:
            last, since = rows, now
        if any(AUTOSAVE in row for row in rows[-2:]):
            seen.update(w.wait_still())
            return seen
        if answers:
            question, reply = answers[0]
            # The offer is asked before a separator; it is read after it.
            waiting = (tail == SEPARATOR and any(on_screen(question) in r for r in rows[-3:])
                       if question == OFFER else tail.endswith(on_screen(question)))
            if waiting:
                w.wait_still(0.2)
                if isinstance(reply, str):
                    w.type(reply)
                    w.keys("Enter")
                else:
                    w.keys(*reply)
                answers.pop(0)
                w.wait_until(lambda r: r != rows, "a change after %r" % (reply,))
                continue
        if not tail.endswith("-"):
            cut = False
        if drawing and not cut:
            cut = True
            w.keys("k")  # a key finishes the separator and is used up
        elif now - since >= 0.15 and tail != SEPARATOR:
            w.keys("k")  # a key wait
            w.wait_until(lambda r: r != rows, "a change after a key", timeout=5)
        time.sleep(POLL)


class CyrillicNameTest(ConsoleTest):
    def test_a_cyrillic_name_typed_at_hero_creation_is_saved_in_cp1251(self):
        d = self.folder()
        w = self.start(d)
        seen = chapter_one_as_a_rogue(self, w, CYRILLIC_NAME)
        self.assertNotIn("Name_hero.txt", snapshot(d), "the name is saved at the checkpoint")
        w.keys("k")  # the checkpoint is written after its key wait
        deadline = time.monotonic() + HANG_GUARD
        while True:
            files = snapshot(d)
            if "Name_hero.txt" in files and constants.PENDING_MARKER not in files:
                break
            self.assertLess(time.monotonic(), deadline, "no checkpoint: %r" % files)
            time.sleep(POLL)
        self.assertEqual(files["Name_hero.txt"], CYRILLIC_NAME.encode("cp1251"))
        self.assertEqual(files["outfile.txt"], b"2 1 220", "checkpoint 2, a rogue of 220 HP")
        # And the game showed the name it read as it was typed.
        self.assertIn("~%s~ %s" % (CYRILLIC_NAME, texts.text("hero_texts", "rogue")), seen)


class CtrlCTest(ConsoleTest):
    """Ctrl-C at a key wait ends the game at once; the console gets back the
    code pages and the colour it had before the game (the game's own, 1251
    and white, must not outlive it)."""

    def ctrl_c(self, w, folder, before):
        rows = w.rows()
        w.keys("C-c")
        report = w.wait_report()
        self.assertIn(report["exit"], CTRL_C_EXIT_CODES, "the exit code after Ctrl-C")
        self.assert_console_given_back(report)
        # Ctrl-C was not taken for a key: nothing came after the key wait.
        self.assertEqual(w.written_rows(), [row for row in rows if row])
        self.assertEqual(snapshot(folder), before)

    def at_the_title(self):
        d = self.folder("title")
        w = self.start(d)
        self.at_title(w)
        self.ctrl_c(w, d, {})

    def at_the_tip(self):
        d = self.folder("tip")
        write_checkpoint(d, chapter=16)
        before = snapshot(d)
        w = self.start(d)
        self.to_tip(w)
        self.ctrl_c(w, d, before)

    def test_ctrl_c_at_a_key_wait_ends_the_game_and_gives_the_console_back(self):
        self.in_parallel({"title": self.at_the_title, "tip": self.at_the_tip})


class LastLineEndedTest(ConsoleTest):
    """However the game ends, its last line is ended, so that what the
    console shows next (a prompt) starts a row of its own: Ctrl-C at a
    question leaves the cursor after the question, mid-row, and the game
    ends that row."""

    def ctrl_c_at(self, name, to_question):
        d = self.folder(name)
        if name == "load question":
            write_checkpoint(d, chapter=4)
        w = self.start(d)
        question = to_question(w)
        w.keys("C-c")
        report = w.wait_report()
        self.assertIn(report["exit"], CTRL_C_EXIT_CODES)
        self.assertEqual(report["column"], 0, "the cursor's column after the game")
        # The question's row is as it was, the cursor was after it.
        self.assertEqual(w.written_rows()[-1], on_screen(question))

    def new_game_question(self, w):
        self.at_title(w)
        self.press(w, "k")
        return NEW_GAME_QUESTION

    def load_question(self, w):
        self.new_game_question(w)
        self.answer(w, "n")
        return LOAD_QUESTION

    def test_ctrl_c_at_a_question_ends_its_row(self):
        self.in_parallel({
            "new game question": lambda: self.ctrl_c_at("new game question",
                                                        self.new_game_question),
            "load question": lambda: self.ctrl_c_at("load question", self.load_question),
        })
