"""The web build in headless Chromium: the page served from build/web on
127.0.0.1, the game played on its terminal by key presses, the screen and
its colours read from the terminal's buffer, the save files from the page's
local storage.

The calendar clock of the page (Date.now, from which the game seeds its
dice) is fixed by a script that runs before the page's own, and moves only
when the test moves it, while the game waits: the same answers throw the
same dice on every run. The pacing's clock (performance.now) stays real.

    TQ_BUILD_DIR=<build root> python3 -m unittest tests.web.test_page
needs <build root>/web from the web preset and chromium (TQ_CHROMIUM names
another), and is skipped without them unless TQ_REQUIRE_BROWSER is set;
TQ_WEB_SHOT names where the title's screenshot goes (default:
<build root>/web-title.png), TQ_WEB_PHONE_SHOT where the phone's goes
(default: <build root>/web-phone.png); TQ_WEB_DEBUG=1 prints what the game waits for
at each step, with the screen's last line.
"""

import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

from tests import constants, texts
from tests.web import browser

REPO = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("TQ_BUILD_DIR", REPO / "build"))
WEB = BUILD / "web"

# Palette numbers of the terminal (ANSI order) for the game's colours.
DARK_RED, DARK_CYAN, YELLOW, LIGHT_RED, GREY, WHITE = 1, 6, 11, 9, 7, 15
SAVE_FILES = constants.SAVE_FILES
WRONG = constants.WRONG_INPUT
NEW_GAME_Q = constants.NEW_GAME_QUESTION
LOAD_Q = constants.LOAD_QUESTION
AUTOSAVE = constants.AUTOSAVE
TITLE = constants.TITLE
NAME_Q = constants.NAME_QUESTION
NOT_SAVED = texts.text("game_texts", "not_saved")
CHAPTER_2 = texts.text("chapter02_texts", "stage")
# Chapter 1: its title, the death warning, the first paragraph of the
# charter, the guard's offer and the execution that taking it ends in.
CHAPTER_1 = texts.text("chapter01_texts", "stage").strip()
WARNING = texts.text("chapter01_texts", "warning")
CHARTER = texts.text("chapter01_texts", "charter")
OFFER = texts.text("chapter01_texts", "offer")
EXECUTED = texts.text("chapter01_texts", "executed")
# Chapter 2's questions: standing in the goblins' way, showing the inventory.
STAND_Q = texts.text("chapter02_texts", "stand")
INVENTORY_Q = texts.text("chapter02_texts", "inventory")
GAME_OVER = "Игра окончена. Нажмите любую клавишу, чтобы начать заново."
LOGO_CHARS = constants.LOGO_CHARS
FIRST_SECOND = 1893456000  # 1 January 2030: far from the real clock

FIXED_CLOCK = """
(() => {
  const real = Date.now;
  if (sessionStorage.getItem('tqSecond') === null)
    sessionStorage.setItem('tqSecond', '%d');
  Date.now = () => Number(sessionStorage.getItem('tqSecond')) * 1000 + real() %% 1000;
  window.tqAdvanceClock = () => sessionStorage.setItem('tqSecond',
    String(Number(sessionStorage.getItem('tqSecond')) + 1));
})();
""" % FIRST_SECOND

# A tab closed in the middle of a save, as the storage sees it: once
# sessionStorage's tqCutAfter is down to 0, the page's writes and removals of
# save items are lost.
CUT_STORAGE = """
(() => {
  const set = Storage.prototype.setItem, remove = Storage.prototype.removeItem;
  function lost(storage, key) {
    if (storage !== window.localStorage || !String(key).startsWith('textquest/')) return false;
    const left = sessionStorage.getItem('tqCutAfter');
    if (left === null) return false;
    if (Number(left) <= 0) return true;
    sessionStorage.setItem('tqCutAfter', String(Number(left) - 1));
    return false;
  }
  Storage.prototype.setItem = function (k, v) { if (!lost(this, k)) set.call(this, k, v); };
  Storage.prototype.removeItem = function (k) { if (!lost(this, k)) remove.call(this, k); };
})();
"""

# The terminal's buffer: every row's text, whether the terminal wrapped it
# itself, and the colour of each cell.
READ_SCREEN = """
(() => {
  const b = textquest.term.buffer.active, rows = [];
  for (let i = 0; i < b.length; ++i) {
    const line = b.getLine(i), fg = [];
    for (let x = 0; x < line.length; ++x) {
      const cell = line.getCell(x);
      if (cell.getWidth() === 0) continue;
      fg.push(cell.isFgPalette() ? cell.getFgColor() : (cell.isFgDefault() ? -1 : -2));
    }
    rows.push({text: line.translateToString(true), wrapped: line.isWrapped, fg: fg});
  }
  return rows;
})()
"""


class Screen:
    def __init__(self, rows):
        self.rows = rows
        self.lines = [r["text"] for r in rows]
        self.text = "\n".join(self.lines)

    def find(self, text, start=0):
        """(row, column) of the first row from `start` holding the text."""
        for i in range(start, len(self.lines)):
            col = self.lines[i].find(text)
            if col >= 0:
                return i, col
        return None

    def colours(self, text, start=0):
        """The set of colours the text is drawn in, on its first row."""
        at = self.find(text, start)
        if at is None:
            raise AssertionError("%r is not on the screen:\n%s" % (text, self.text[-3000:]))
        row, col = at
        return set(self.rows[row]["fg"][col:col + len(text)])

    def last_line(self):
        for line in reversed(self.lines):
            if line.strip():
                return line
        return ""


READY = (WEB / "index.html").exists() and browser.find_chromium() is not None
# tools/check.sh sets it: there a missing build or browser is a failure.
REQUIRED = bool(os.environ.get("TQ_REQUIRE_BROWSER"))


class BundleTest(unittest.TestCase):
    @unittest.skipUnless(READY or REQUIRED, "needs the web build in %s" % WEB)
    def test_the_game_is_under_a_megabyte(self):
        size = sum((WEB / name).stat().st_size for name in ("textquest.js", "textquest.wasm"))
        print("\nthe game's bundle: %d bytes" % size, file=sys.stderr)
        self.assertLess(size, 1 << 20)


@unittest.skipUnless(READY or REQUIRED, "needs the web build in %s and chromium" % WEB)
class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.StaticServer(WEB)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.page = self.browser.new_page()
        self.page.before_load(FIXED_CLOCK)
        self.waits = 0
        self.unanswered = None
        self.saw_loading = ""
        self.battle_screens = []
        # Each test has a storage of its own: the same origin, cleared first.
        self.page.send("Page.navigate", {"url": self.server.url + "favicon.ico"})
        self.page.evaluate("localStorage.clear(); sessionStorage.clear(); true")

    def tearDown(self):
        self.browser.send("Target.closeTarget", {"targetId": self.page.target})

    # --- Driving ---------------------------------------------------------------

    def open(self, query=""):
        self.page.open(self.server.url + query)
        self.waits = 0
        self.unanswered = None

    def wait(self):
        """Waits until the game waits next; what it waits for."""
        state = self.page.evaluate(
            "Promise.race([textquest.nextWait(%d), textquest.failed()])" % (self.waits + 1))
        if "failed" in state:
            self.fail("the game stopped: %s" % state["failed"])
        self.waits = state["waits"]
        self.page.evaluate("textquest.settled()")
        self.unanswered = state["waitingFor"]
        return self.unanswered

    def screen(self):
        self.page.evaluate("textquest.settled()")
        return Screen(self.page.evaluate(READ_SCREEN))

    def type(self, text, enter=True):
        """Types the text key by key, then Enter; the clock moves first."""
        self.unanswered = None
        self.page.evaluate("tqAdvanceClock(); true")
        for ch in text:
            self.page.key(ch)
        if enter:
            self.page.key("Enter")

    def press(self):
        self.unanswered = None
        self.page.evaluate("tqAdvanceClock(); true")
        self.page.key(" ")

    def clock(self):
        return int(self.page.evaluate("sessionStorage.getItem('tqSecond')"))

    def set_clock(self, second):
        self.page.evaluate("sessionStorage.setItem('tqSecond', '%d'); true" % second)

    def storage(self):
        return self.page.evaluate(
            "(() => { const o = {}; for (let i = 0; i < localStorage.length; ++i) {"
            " const k = localStorage.key(i); o[k] = localStorage.getItem(k); } return o; })()")

    def saves(self):
        st = self.storage()
        return {k[len("textquest/"):]: v for k, v in st.items() if k.startswith("textquest/")}

    def play_until(self, done, answers=None):
        """Answers the game until done(screen, waiting) holds; returns the screen."""
        answers = dict(answers or {})
        while True:
            waiting = self.unanswered or self.wait()
            scr = self.screen()
            if done(scr, waiting):
                return scr
            last = scr.last_line()
            if os.environ.get("TQ_WEB_DEBUG"):
                print("%-12s %s" % (waiting, last[-70:]), file=sys.stderr)
            if LOADING in scr.text:
                self.saw_loading = scr.text
            if waiting == "key":
                self.press()
            elif waiting == "y/n":
                self.type("n" if OFFER in scr.text[-400:] else "y")
            elif waiting == "word":
                self.type("Иван")
            elif waiting == "class":
                self.type(answers.get(waiting, "2"))
            elif waiting == "reading mode":
                self.type("1")
            elif waiting in ("zone", "menu", "number"):
                if waiting == "zone":
                    self.battle_screens.append(scr)
                self.type(answers.get(waiting, "1"))
            elif waiting == "heal":
                self.type("n")
            else:
                self.fail("the game waits for %r at %r" % (waiting, last))

    # --- The tests -------------------------------------------------------------

    def test_title_logo_in_dark_red_then_the_new_game_question(self):
        self.open()
        self.assertEqual(self.wait(), "key")
        scr = self.screen()
        logo = [i for i, line in enumerate(scr.lines) if re.fullmatch(r"\t? *[#1_]{50}", line)]
        self.assertEqual(len(logo), 32, scr.text)
        for i in logo:
            self.assertEqual(set(scr.rows[i]["fg"][15:65]), {DARK_RED}, scr.lines[i])
        self.assertEqual(scr.colours(TITLE), {DARK_RED})
        shot = Path(os.environ.get("TQ_WEB_SHOT", BUILD / "web-title.png"))
        self.page.screenshot(shot)
        self.assertGreater(shot.stat().st_size, 10000)

        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.assertEqual(self.screen().colours(NEW_GAME_Q), {DARK_CYAN})

    def test_wrong_answer_backspace_over_cyrillic_and_paste(self):
        self.open()
        self.wait()
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("Y")
        self.assertEqual(self.wait(), "y/n")
        scr = self.screen()
        row, _ = scr.find(NEW_GAME_Q)
        self.assertEqual(scr.lines[row].rstrip(), "\t\t\t" .expandtabs(8) + NEW_GAME_Q + " Y")
        self.assertEqual(scr.lines[row + 1].strip(), WRONG)
        self.type("y")
        self.assertEqual(self.wait(), "word")
        # "Иваг", Backspace over the г (two bytes), then "н".
        self.type("Иваг", enter=False)
        self.page.key("Backspace")
        self.type("н")
        self.assertEqual(self.wait(), "class")
        scr = self.screen()
        self.assertIsNotNone(scr.find(NAME_Q + "Иван"), scr.text[-800:])
        self.assertIsNone(scr.find("Иваг"))
        # A paste: the class and, on the same paste, the reading mode.
        self.page.evaluate("textquest.term.paste('2\\r1\\r'); true")
        self.play_until(lambda s, w: w == "key" and WARNING in s.text.replace("\n", " "))
        # The class, then the reading mode: one paste answered both.
        self.assertEqual(self.saves()["text_setting.txt"], "1")

    def test_new_game_into_chapter_2_then_a_reload_resumes_from_the_checkpoint(self):
        self.open()
        # Chapter 1: a swordsman, fast reading, through the hopeless fight.
        scr = self.play_until(lambda s, w: w == "key" and s.find(CHAPTER_2) is not None)
        self.assertEqual(scr.colours(CHAPTER_2), {YELLOW})
        # The fight was played through its prompts, a zone at a time.
        self.assertTrue(self.battle_screens, "chapter 1's fight asked for no zone")
        for battle in self.battle_screens:
            self.assertEqual(battle.colours(texts.text("battle_texts", "zone_start")), {LIGHT_RED},
                             battle.text[-2000:])
        turns = self.battle_screens[-1]
        self.assertIsNotNone(turns.find(texts.text("battle_texts", "hero_hp")), turns.text[-2000:])
        self.assertEqual(scr.colours(AUTOSAVE), {YELLOW})
        saved = self.saves()
        self.assertEqual(saved["outfile.txt"].split()[0:2], ["2", "2"])
        self.assertEqual(saved["Name_hero.txt"].strip(), "Иван")
        self.assertEqual(sorted(saved), sorted(SAVE_FILES))
        hp = int(saved["outfile.txt"].split()[2])
        second = self.clock()
        chapter_2 = self.play_until(lambda s, w: INVENTORY_Q in s.last_line())
        first = chapter_2.text[chapter_2.text.rindex(CHAPTER_2):]

        # A reload: the title again, then the load.
        self.page.reload()
        self.waits = 0
        self.unanswered = None
        self.assertEqual(self.saves(), saved)
        self.assertEqual(self.wait(), "key")
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("n")
        self.assertEqual(self.wait(), "y/n")
        self.assertIsNotNone(self.screen().find(LOAD_Q))
        self.type("y")
        self.play_until(lambda s, w: w == "key" and s.find(CHAPTER_2) is not None)
        self.assertIn(LOADING, self.saw_loading)
        # The clock as it was at chapter 2 the first time, so that its dice
        # fall alike: the same hero with the same HP and items plays it alike.
        self.set_clock(second)
        resumed = self.play_until(lambda s, w: INVENTORY_Q in s.last_line())
        again = resumed.text[resumed.text.rindex(CHAPTER_2):]
        self.assertEqual(again, first)
        self.assertEqual(int(self.saves()["outfile.txt"].split()[2]), hp)

    def test_a_store_that_refuses_the_checkpoint_gets_the_full_disk_line(self):
        self.open()
        self.play_until(lambda s, w: w == "key" and s.last_line() == AUTOSAVE)
        before = self.saves()
        # Junk up to the storage's quota, so that no temporary fits.
        filled = self.page.evaluate("""
          (() => { let n = 0, size = 1 << 20;
            for (;;) { try { localStorage.setItem('junk' + n, 'x'.repeat(size)); ++n; }
              catch (e) { if (size === 1) break; size >>= 1; } }
            return n; })()""")
        self.assertGreater(filled, 0)
        self.press()
        scr = self.play_until(lambda s, w: s.find(NOT_SAVED.strip()) is not None)
        line = NOT_SAVED + "%s. %s" % (texts.text("game_texts", "no_space"), texts.text("game_texts", "old_save_whole"))
        self.assertEqual(scr.colours(line), {LIGHT_RED})
        self.assertEqual(self.saves(), before)
        self.page.evaluate("for (const k of Object.keys(localStorage))"
                           " if (k.startsWith('junk')) localStorage.removeItem(k); true")
        # The game plays on.
        self.play_until(lambda s, w: s.find(CHAPTER_2) is not None)

    def test_a_new_game_cut_off_at_any_step_leaves_the_old_set_or_the_new(self):
        self.page.before_load(CUT_STORAGE)
        old = {"outfile.txt": "5\n2\n180\n", "Name_hero.txt": "Иван", "outinventar.txt": "21 0 0 0 0 0",
               "outeqipment.txt": "1 0 0 0", "outdop_inv.txt": "1 2 0 0 0 0",
               "text_setting.txt": "1", "DeadFile.txt": "3"}
        seed = "".join("localStorage.setItem(%s, %s);" % (json.dumps("textquest/" + k), json.dumps(v))
                       for k, v in old.items())

        def new_game(cut_after):
            self.page.evaluate("localStorage.clear(); %s sessionStorage.setItem('tqCutAfter', '%d');"
                               " true" % (seed, cut_after))
            self.open()
            self.wait()
            self.press()
            self.wait()
            self.type("y")
            waiting = self.wait()
            if waiting == "key":
                # A reset that lost a step of its own fails, and says so.
                self.assertIn(NOT_SAVED, self.screen().text)
                self.press()
                waiting = self.wait()
            self.assertEqual(waiting, "word")
            left = int(self.page.evaluate("sessionStorage.getItem('tqCutAfter')"))
            self.page.evaluate("sessionStorage.removeItem('tqCutAfter'); true")
            return cut_after - left

        steps = new_game(1000)
        self.assertGreater(steps, 4)
        new = dict(old, **{"outfile.txt": "1", "DeadFile.txt": "0"})
        self.assertEqual(self.saves(), new)
        seen = {"old": 0, "new": 0}
        for cut in range(steps):
            new_game(cut)
            # The next start finishes or undoes the cut save before the title.
            self.page.reload()
            self.waits = 0
            self.unanswered = None
            self.assertEqual(self.wait(), "key")
            got = self.saves()
            self.assertIn(got, (old, new), "cut after %d of %d steps" % (cut, steps))
            seen["old" if got == old else "new"] += 1
        print("\nnew games cut off at each of %d steps: %d old sets, %d new"
              % (steps, seen["old"], seen["new"]), file=sys.stderr)
        self.assertTrue(seen["old"] and seen["new"], seen)

    def test_a_second_tab_waits_for_the_save_of_the_first_and_says_so(self):
        # Another tab of the same address is in the middle of a save: it
        # holds the lock that every tab of the page takes to save.
        self.open()
        self.assertEqual(self.wait(), "key")
        other = self.browser.new_page()
        self.addCleanup(self.browser.send, "Target.closeTarget", {"targetId": other.target})
        other.send("Page.navigate", {"url": self.server.url + "favicon.ico"})
        other.evaluate("new Promise(held => navigator.locks.request('textquest/save_set.lock',"
                       " () => { held(true); return new Promise(r => { window.letGo = r; }); }))")
        before = self.saves()
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("y")
        # The new game's reset waits; after a second the page says why.
        line = constants.LOCK_WAIT_LINE
        deadline = time.monotonic() + 30
        while line not in self.screen().text:
            self.assertLess(time.monotonic(), deadline, "the waiting tab says nothing")
            time.sleep(0.05)
        self.assertEqual(self.screen().text.count(line), 1)
        self.assertEqual(self.saves(), before)
        other.evaluate("window.letGo(); true")
        self.assertEqual(self.wait(), "word")  # chapter 1 asks for the name
        saved = self.saves()
        self.assertEqual((saved.get("outfile.txt"), saved.get("DeadFile.txt")), ("1", "0"))

    def test_a_key_during_a_smooth_paragraph_prints_the_rest_at_once(self):
        self.page.before_load("window.textquestRecord = [];")
        self.open()
        self.play_until(lambda s, w: w == "reading mode")
        self.type("0")
        paragraph = CHARTER.split(",")[0]  # its first words, up to the first comma
        # Its first words on the screen, some four seconds of it still to come.
        self.page.evaluate("""new Promise(r => { const go = () => {
            const b = textquest.term.buffer.active;
            for (let i = 0; i < b.length; ++i)
              if (b.getLine(i).translateToString(true).includes(%s))
                return r(true);
            setTimeout(go, 5); }; go(); })""" % json.dumps(" ".join(CHARTER.split()[:2])))
        self.press()
        self.assertEqual(self.wait(), "key")
        self.assertIn(paragraph, self.screen().text.replace("\n", " "))
        writes = self.page.evaluate(
            "textquest.record.map(([t, b]) => new TextDecoder().decode(b))")
        # The rest came in one piece, the paragraph's end with it.
        rest = [w for w in writes if " ".join(CHARTER.split()[-3:]) in w]
        self.assertEqual(len(rest), 1)
        self.assertGreater(len(rest[0]), 40, rest[0])

    def test_a_death_says_the_game_is_over_and_a_key_starts_it_again(self):
        self.open()
        self.play_until(lambda s, w: w == "y/n" and OFFER in s.text[-400:])
        self.type("y")
        scr = self.play_until(lambda s, w: s.find(GAME_OVER) is not None)
        self.assertIsNotNone(scr.find(EXECUTED))
        self.assertEqual(self.page.evaluate("textquest.games"), 1)
        self.press()
        self.assertEqual(self.wait(), "key")
        self.assertEqual(self.page.evaluate("textquest.games"), 2)
        self.assertEqual(self.page.evaluate("textquest.modules"), 1)
        scr = self.screen()
        self.assertIsNotNone(scr.find(TITLE))
        self.assertIsNone(scr.find(GAME_OVER))
        self.assertEqual(self.saves()["DeadFile.txt"], "1")

    def test_after_the_closing_pause_a_key_brings_the_title_back_in_the_same_module(self):
        # A save whose checkpoint is past the last chapter: loaded, it plays
        # nothing and goes to the closing pause.
        kept = {"outfile.txt": "16\n2\n180\n", "Name_hero.txt": "Иван",
                "outinventar.txt": "21 0 0 0 0 0", "outeqipment.txt": "1 0 0 0",
                "outdop_inv.txt": "1 2 0 0 0 0", "text_setting.txt": "1", "DeadFile.txt": "3"}
        self.seed(kept)
        self.open()
        self.assertEqual(self.wait(), "key")
        title = self.screen().rows
        title_text = self.page.evaluate("textquest.transcript()")
        title_entry = self.page.evaluate("document.getElementById('narration').lastElementChild.textContent")
        stack = self.page.evaluate("textquest.module().stackSave()")
        self.page.evaluate("textquest.module().tqMarker = 'the first game'; true")
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("n")
        self.assertEqual(self.wait(), "y/n")
        self.type("y")
        scr = self.play_until(lambda s, w: s.find(GAME_OVER) is not None)
        self.assertIsNotNone(scr.find(constants.PAUSE_MESSAGE))
        # Left over from a save cut off meanwhile (in another tab): the next
        # start clears it away before the title, as a fresh page would.
        self.page.evaluate("localStorage.setItem('textquest/outfile.txt.tmp', '9'); true")
        self.press()
        self.assertEqual(self.wait(), "key")
        self.assertEqual(self.page.evaluate("textquest.module().tqMarker"), "the first game")
        self.assertEqual(self.page.evaluate("[textquest.games, textquest.modules]"), [2, 1])
        # The game's stack is where the first game had it at the title: none
        # of the last game is left on it.
        self.assertEqual(self.page.evaluate("textquest.module().stackSave()"), stack)
        # The title as the page first showed it, on a fresh terminal, in the
        # same colours from the same line on.
        self.assertEqual(self.screen().rows, title)
        self.assertEqual(self.saves(), kept)
        # The transcript goes on through the end, and the screen reader hears
        # the title again.
        transcript = self.page.evaluate("textquest.transcript()")
        self.assertTrue(transcript.endswith("\n" + GAME_OVER + "\n" + title_text), transcript[-3000:])
        self.assertEqual(
            self.page.evaluate("document.getElementById('narration').lastElementChild.textContent"),
            title_entry)
        # And a new game begins there.
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("y")
        self.assertEqual(self.wait(), "word")
        self.assertEqual(self.saves(), dict(kept, **{"outfile.txt": "1", "DeadFile.txt": "0"}))

    def test_long_lines_break_at_a_blank_on_a_narrow_terminal(self):
        self.open("?cols=60&rows=25")
        self.assertEqual(self.page.evaluate("textquest.term.cols"), 60)
        scr = self.play_until(lambda s, w: w == "key" and CHARTER in s.text.replace("\n", " "))
        start = scr.find(" ".join(CHARTER.split()[:3]))[0]
        rows = []
        for i in range(start, len(scr.lines)):
            rows.append(scr.lines[i])
            if CHARTER.split()[-1] in scr.lines[i]:
                break
        self.assertGreater(len(rows), 2)
        for i in range(start, start + len(rows)):
            self.assertFalse(scr.rows[i]["wrapped"], "the terminal wrapped row %d itself" % i)
            self.assertLessEqual(len(scr.lines[i]), 60)
        self.assertEqual(" ".join(r.rstrip() for r in rows), CHARTER)

    def test_the_logo_takes_its_one_and_six_tenths_seconds(self):
        self.page.before_load("window.textquestRecord = [];")
        self.open()
        self.wait()
        writes = self.page.evaluate(
            "textquest.record.map(([t, b]) => [t, new TextDecoder().decode(b)])")
        # Each logo character, with the time the page took it in.
        stamps = []
        in_logo = False
        for t, text in writes:
            for ch in text:
                if not in_logo and ch == "#":
                    in_logo = True
                if in_logo and ch in "#1_" and len(stamps) < LOGO_CHARS:
                    stamps.append(t)
        self.assertEqual(len(stamps), LOGO_CHARS)
        seconds = (stamps[-1] - stamps[0]) / 1000
        ratio = seconds / ((LOGO_CHARS - 1) * 0.001)
        print("\nlogo in the page: %.4f s, ratio %.4f to 1.6 s" % (seconds, ratio),
              file=sys.stderr)
        self.assertLess(abs(ratio - 1), 0.02)

    # --- The page as a player: saves out and in, transcript, screen readers,
    # --- phones, offline -------------------------------------------------------

    def click(self, element_id):
        self.page.evaluate("document.getElementById(%s).click(); true" % json.dumps(element_id))

    def downloaded(self, element_id, name):
        """Clicks the control and returns the bytes of the file it downloads."""
        folder = Path(tempfile.mkdtemp(prefix="tq-download-"))
        self.addCleanup(shutil.rmtree, folder, True)
        self.browser.send("Browser.setDownloadBehavior",
                          {"behavior": "allow", "downloadPath": str(folder)})
        self.click(element_id)
        target = folder / name
        deadline = time.monotonic() + browser.HANG_GUARD
        # Chromium writes a partial file under another name and renames it when done.
        while not target.exists():
            if time.monotonic() > deadline:
                self.fail("no %s was downloaded: %s" % (name, list(folder.iterdir())))
            time.sleep(0.05)
        return target.read_bytes()

    def offer(self, paths):
        """Gives the files to "Загрузить сохранение", as a player picking them would."""
        root = self.page.send("DOM.getDocument")["root"]["nodeId"]
        node = self.page.send("DOM.querySelector", {"nodeId": root, "selector": "#save-upload"})
        self.page.send("DOM.setFileInputFiles",
                       {"nodeId": node["nodeId"], "files": [str(p) for p in paths]})

    def offer_and_reload(self, paths):
        before = self.page.evaluate("performance.timeOrigin")
        self.offer(paths)
        self.page._wait_for_the_game(before)
        self.waits = 0
        self.unanswered = None

    def refusal(self, paths):
        """The message of a refused offer."""
        self.page.evaluate("document.getElementById('notice').textContent = ''; true")
        self.offer(paths)
        return self.page.evaluate("""new Promise(r => { const go = () => {
            const n = document.getElementById('notice');
            if (n.textContent) return r([n.textContent, n.classList.contains('refused')]);
            setTimeout(go, 10); }; go(); })""")

    def save_folder(self, files):
        folder = Path(tempfile.mkdtemp(prefix="tq-offer-"))
        self.addCleanup(shutil.rmtree, folder, True)
        for name, content in files.items():
            (folder / name).write_bytes(content)
        return folder

    def seed(self, files):
        self.page.evaluate("".join("localStorage.setItem(%s, %s);" % (
            json.dumps("textquest/" + k), json.dumps(v)) for k, v in files.items()) + " true")

    def title_then_load(self):
        """From the title: no new game, the load, up to the next chapter's heading."""
        self.assertEqual(self.wait(), "key")
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("n")
        self.assertEqual(self.wait(), "y/n")
        self.type("y")

    def test_the_save_downloaded_after_chapter_1_loads_in_the_linux_program(self):
        linux = BUILD / "linux" / "textquest"
        self.assertTrue(linux.is_file(), "needs the Linux build (preset linux) in %s" % linux)
        self.open()
        self.play_until(lambda s, w: w == "key" and s.find(CHAPTER_2) is not None,
                        {"class": "1"})
        saved = self.saves()
        archive = zipfile.ZipFile(io.BytesIO(self.downloaded("save-download", "textquest-save.zip")))
        files = {name: archive.read(name) for name in archive.namelist()}
        self.assertEqual(sorted(files), sorted(SAVE_FILES))
        self.assertEqual(files, {k: v.encode("utf-8") for k, v in saved.items()})
        self.assertEqual(files["outfile.txt"].split()[:2], [b"2", b"1"])

        folder = self.save_folder(files)
        out = run_linux(linux, LOAD_AND_TALK, folder)
        self.assertIn(LOADING, out)
        self.assertIn(CHAPTER_2, out[out.index(LOADING):])
        self.assertIn(ROGUE_NAMED % "Иван", out)
        # The page plays the same chapter from the same files alike.
        self.page.reload()
        self.waits = 0
        self.unanswered = None
        self.title_then_load()
        scr = self.play_until(lambda s, w: w == "y/n" and STAND_Q in s.last_line())
        self.type("n")
        scr = self.play_until(lambda s, w: INVENTORY_Q in s.last_line())
        self.assertIsNotNone(scr.find(ROGUE_NAMED % "Иван"), scr.text[-2000:])

    def test_a_linux_and_a_windows_save_load_into_the_page_and_resume(self):
        cases = [("the Linux program's, as its files", "utf-8", False),
                 ("a Windows program's, in a zip", "cp1251", True)]
        for what, codec, zipped in cases:
            with self.subTest(what):
                self.page.evaluate("localStorage.clear(); true")
                files = dict(ROGUE_AT_2, **{"Name_hero.txt": "Иван".encode(codec)})
                folder = self.save_folder(files)
                paths = [folder / name for name in files]
                if zipped:
                    zipped_path = folder / "saves.zip"
                    with zipfile.ZipFile(zipped_path, "w") as z:
                        for name, content in files.items():
                            z.writestr("textquest-save/" + name, content)
                    paths = [zipped_path]
                self.open()
                self.wait()
                self.offer_and_reload(paths)
                self.assertIn("Сохранение загружено", self.page.evaluate(
                    "document.getElementById('notice').textContent"))
                saved = self.saves()
                self.assertEqual(saved["Name_hero.txt"], "Иван")
                self.assertEqual(saved["outfile.txt"], "2 1 220")
                self.title_then_load()
                self.play_until(lambda s, w: w == "y/n" and STAND_Q in s.last_line())
                self.type("n")
                scr = self.play_until(lambda s, w: INVENTORY_Q in s.last_line())
                self.assertIsNotNone(scr.find(ROGUE_NAMED % "Иван"), scr.text[-2000:])

    def test_a_damaged_save_is_refused_and_the_old_set_stays_whole(self):
        old = {k: v.decode() for k, v in ROGUE_AT_2.items()}
        old["outfile.txt"] = "5 2 180"
        old["Name_hero.txt"] = "Олег"
        self.seed(old)
        self.open()
        self.assertEqual(self.wait(), "key")
        cases = [
            ("a checkpoint cut short", {"outfile.txt": b"2 1"}, "outfile.txt"),
            ("a backpack of 100 KB", {"outinventar.txt": b"0 " * 50000}, "outinventar.txt"),
            ("a name file of 2 MiB", {"Name_hero.txt": b"a" * (2 << 20)}, "Name_hero.txt"),
            ("chapter 16", {"outfile.txt": b"16 1 220"}, "outfile.txt"),
            ("a dead hero", {"outfile.txt": b"2 1 -5"}, "outfile.txt"),
            ("an item the game has not", {"outeqipment.txt": b"2\n0\n0\n77\n"}, "outeqipment.txt"),
            ("text in place of numbers", {"DeadFile.txt": b"<html>"}, "DeadFile.txt"),
            ("no death counter", {"DeadFile.txt": None}, "DeadFile.txt"),
            ("a file of another program", {"photo.jpg": b"\xff\xd8\xff\xe0"}, "photo.jpg"),
        ]
        for what, change, file in cases:
            with self.subTest(what):
                files = dict(ROGUE_AT_2)
                for name, content in change.items():
                    if content is None:
                        del files[name]
                    else:
                        files[name] = content
                folder = self.save_folder(files)
                message, refused = self.refusal([folder / n for n in files])
                self.assertTrue(refused, message)
                self.assertIn(file, message)
                self.assertIn(texts.text("game_texts", "page_old_save_whole"), message)
                self.assertEqual(self.saves(), old)
        folder = self.save_folder({"saves.zip": b"PK\x03\x04 not really a zip"})
        message, refused = self.refusal([folder / "saves.zip"])
        self.assertTrue(refused, message)
        self.assertEqual(self.saves(), old)
        # The game waited through all of it, and goes on.
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.assertIsNotNone(self.screen().find(NEW_GAME_Q))

    def test_the_transcript_of_a_game_into_chapter_2_holds_everything_shown_in_order(self):
        self.open()
        self.play_until(lambda s, w: w == "key" and s.find(CHAPTER_2) is not None)
        scr = self.screen()
        text = self.downloaded("transcript-download", "textquest-transcript.txt").decode("utf-8")
        self.assertEqual(text, self.page.evaluate("textquest.transcript()"))
        self.assertIsNone(re.search(r"[\x00-\x08\x0b-\x1f\x7f]", text), "a control code is left")
        # The story's lines in their order, the answers as typed.
        flat = re.sub(r"\s+", " ", text)
        at = 0
        for expected in [NEW_GAME_Q + " y", NAME_Q + "Иван",
                         constants.MODE_QUESTION,
                         CHARTER,
                         AUTOSAVE, CHAPTER_2]:
            found = flat.find(expected, at)
            self.assertGreaterEqual(found, 0, "%r is not in the transcript after %d" % (expected, at))
            at = found + len(expected)
        # Every row the terminal showed, cleared screens included, and nothing else.
        shown = [line for line in scr.lines if line.strip()]
        written = [line.expandtabs(8).rstrip() for line in text.split("\n") if line.strip()]
        self.assertEqual(written, [line.rstrip() for line in shown])

    def ax_log(self):
        """The live region's properties and its entries' text, from the browser's
        accessibility tree."""
        nodes = self.page.send("Accessibility.getFullAXTree")["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        logs = [n for n in nodes if n.get("role", {}).get("value") == "log" and not n.get("ignored")]
        self.assertEqual(len(logs), 1, "live regions: %d" % len(logs))
        log = logs[0]
        props = {p["name"]: p["value"].get("value") for p in log.get("properties", [])}

        def texts(node):
            if node.get("ignored"):
                return []
            if node.get("role", {}).get("value") == "StaticText":
                return [node.get("name", {}).get("value", "")]
            found = []
            for child in node.get("childIds", []):
                if child in by_id:
                    found += texts(by_id[child])
            return found

        entries = []
        for child in log.get("childIds", []):
            if child in by_id:
                entries.append(re.sub(r"\s+", " ", " ".join(texts(by_id[child]))).strip())
        return props, [e for e in entries if e]

    def test_the_accessibility_tree_holds_the_narration_and_announces_each_paragraph(self):
        self.page.send("Accessibility.enable")
        self.open()
        self.assertEqual(self.wait(), "key")
        props, entries = self.ax_log()
        self.assertEqual(props.get("live"), "polite")
        self.assertIn(TITLE, entries[-1])
        # The logo is a drawing: it is not spelled out sign by sign.
        self.assertNotIn("#" * 20, " ".join(entries))
        self.press()
        self.assertEqual(self.wait(), "y/n")
        props, after = self.ax_log()
        self.assertEqual(len(after), len(entries) + 1)
        self.assertEqual(after[-1], NEW_GAME_Q)
        self.type("y")
        self.assertEqual(self.wait(), "word")
        _, entries = self.ax_log()
        # The answer's echo is not read out again: the new entry is what follows it.
        self.assertEqual(entries[-1], CHAPTER_1 + " " + NAME_Q)
        self.play_until(lambda s, w: w == "reading mode")
        self.type("0")  # smooth reading: each paragraph letter by letter
        paragraph = CHARTER
        self.play_until(lambda s, w: w == "key" and paragraph in s.text.replace("\n", " "))
        _, entries = self.ax_log()
        self.assertIn(paragraph, entries[-1])
        # Each paragraph in turn, once the game waits after it.
        for _ in range(3):
            count = len(entries)
            self.press()
            self.wait()
            _, entries = self.ax_log()
            self.assertEqual(len(entries), count + 1)
            last = re.sub(r"\s+", " ", self.screen().text.split("\n\n")[-1]).strip()
            self.assertIn(entries[-1].split(" ")[-1], last)

    def emulate(self, width, height, touch, scale=2):
        self.page.send("Emulation.setDeviceMetricsOverride",
                       {"width": width, "height": height, "deviceScaleFactor": scale,
                        "mobile": touch})
        self.page.send("Emulation.setTouchEmulationEnabled",
                       {"enabled": touch, "maxTouchPoints": 5 if touch else 1})

    def layout(self):
        return self.page.evaluate(LAYOUT)

    def test_every_column_is_on_screen_at_a_readable_size(self):
        sizes = [(360, 640, True), (480, 800, True), (480, 800, False), (1280, 800, False)]
        for width, height, touch in sizes:
            with self.subTest(width=width, height=height, touch=touch):
                self.emulate(width, height, touch)
                self.open()
                self.wait()
                got = self.layout()
                self.assertGreaterEqual(got["font"], 12, got)
                self.assertGreaterEqual(got["screen"]["left"], 0, got)
                self.assertLessEqual(got["screen"]["right"], got["visible"], got)
                self.assertLessEqual(got["screen"]["bottom"], got["visibleHeight"], got)
                # The scrollbar stands beside the last column, not over it.
                self.assertGreaterEqual(got["scrollbar"]["left"], got["screen"]["right"] - 0.5, got)
                self.assertLessEqual(got["scrollbar"]["right"], got["visible"], got)
                # The game lays its lines out for the columns there are.
                self.assertEqual(got["cols"], self.page.evaluate("textquest.term.cols"))
                if width >= 1280:
                    self.assertEqual((got["cols"], got["rows"]), (80, 25))
        # A+ makes the text bigger, and the page keeps it; A− takes it back.
        self.emulate(480, 800, False)
        self.open()
        self.wait()
        before = self.layout()
        self.click("larger")
        bigger = self.layout()
        self.assertGreater(bigger["font"], before["font"])
        self.assertLess(bigger["cols"], before["cols"])
        self.page.reload()
        self.assertEqual(self.layout()["font"], bigger["font"])
        self.click("smaller")
        self.assertEqual(self.layout()["font"], before["font"])
        # A browser zoomed to 200 % (half the CSS pixels, twice the device
        # pixels a CSS pixel) shows bigger text, not the same text fitted back.
        self.page.evaluate("localStorage.removeItem('textquest-page/font'); true")
        self.emulate(1280, 800, False, scale=1)
        self.page.reload()
        plain = self.layout()
        self.emulate(640, 400, False, scale=2)
        self.page.reload()
        zoomed = self.layout()
        self.assertGreater(zoomed["font"] * 2, plain["font"] * 1.5, (plain, zoomed))

    def tap(self, x, y):
        self.page.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                    "touchPoints": [{"x": x, "y": y}]})
        self.page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def test_on_a_phone_a_tap_is_a_key_and_a_composed_cyrillic_name_creates_the_hero(self):
        self.emulate(360, 640, True)
        self.open()
        self.assertEqual(self.wait(), "key")
        box = self.layout()["screen"]
        middle = ((box["left"] + box["right"]) / 2, (box["top"] + box["bottom"]) / 2)
        self.page.evaluate("document.activeElement.blur(); true")
        self.tap(*middle)
        # The tap focused the terminal's input (which opens the on-screen
        # keyboard) and passed the key wait.
        self.assertEqual(self.page.evaluate("document.activeElement.className"),
                         "xterm-helper-textarea")
        self.assertEqual(self.wait(), "y/n")
        self.type("y")
        self.assertEqual(self.wait(), "word")
        # An Android keyboard composes the word, then commits it.
        for i in range(1, 5):
            self.page.send("Input.imeSetComposition",
                           {"text": "Иван"[:i], "selectionStart": i, "selectionEnd": i})
        self.page.send("Input.insertText", {"text": "Иван"})
        self.page.evaluate("""new Promise(r => { const go = () =>
            textquest.transcript().endsWith('героя:Иван') ? r(true) : setTimeout(go, 10); go(); })""")
        self.page.key("Enter")
        self.assertEqual(self.wait(), "class")
        text = self.page.evaluate("textquest.transcript()")
        self.assertEqual(text.count(NAME_Q + "Иван\n"), 1, text[-300:])
        self.assertNotIn("ИИв", text)
        self.type("2")
        self.play_until(lambda s, w: w == "reading mode")
        self.type("1")
        scr = self.play_until(lambda s, w: "~Иван~" in s.text)
        self.assertIsNotNone(scr.find("~Иван~ " + texts.text("hero_texts", "swordsman")), scr.text[-1500:])
        shot = Path(os.environ.get("TQ_WEB_PHONE_SHOT", BUILD / "web-phone.png"))
        self.page.screenshot(shot)
        self.assertGreater(shot.stat().st_size, 10000)
        # The story's lines are wrapped by the game to the columns of the
        # phone (the title's logo is wider than a phone).
        for row in scr.rows[scr.find(CHAPTER_1)[0]:]:
            self.assertFalse(row["wrapped"], row["text"])

    def test_the_reader_scrolls_back_by_wheel_swipe_and_keys_and_a_key_comes_back(self):
        self.emulate(480, 800, True)
        self.open()
        self.play_until(lambda s, w: w == "key" and CHARTER in s.text.replace("\n", " "))
        scroll = "(() => { const b = textquest.term.buffer.active; return [b.viewportY, b.baseY]; })()"
        top, bottom = self.page.evaluate(scroll)
        self.assertEqual(top, bottom)
        self.assertGreater(bottom, 0)
        # The chapter's first lines went up out of sight.
        scr = self.screen()
        self.assertLess(scr.find(CHAPTER_1)[0], bottom)
        box = self.layout()["screen"]
        x, y = (box["left"] + box["right"]) / 2, (box["top"] + box["bottom"]) / 2
        ways = {
            "wheel": lambda: self.page.send("Input.dispatchMouseEvent", {
                "type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": -600}),
            "keys": lambda: self.shift_key("PageUp", 33),
            "swipe": lambda: self.swipe(x, box["top"] + 40, box["bottom"] - 40),
        }
        for way, scroll_up in ways.items():
            with self.subTest(way):
                scroll_up()
                moved = self.page.evaluate("""new Promise(r => { let n = 0; const go = () => {
                    const b = textquest.term.buffer.active;
                    if (b.viewportY < b.baseY || ++n > 200) return r(b.viewportY);
                    setTimeout(go, 10); }; go(); })""")
                self.assertLess(moved, bottom, "%s did not scroll back" % way)
                # The game still waits; a key passes it and shows the bottom.
                self.assertEqual(self.page.evaluate("textquest.waitingFor"), "key")
                self.press()
                self.wait()
                top, bottom = self.page.evaluate(scroll)
                self.assertEqual(top, bottom)

    def shift_key(self, key, code):
        for kind in ("rawKeyDown", "keyUp"):
            self.page.send("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": key, "modifiers": 8,
                "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})

    def swipe(self, x, y_from, y_to):
        steps = 10
        self.page.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                                    "touchPoints": [{"x": x, "y": y_from}]})
        for i in range(1, steps + 1):
            y = y_from + (y_to - y_from) * i / steps
            self.page.send("Input.dispatchTouchEvent", {"type": "touchMove",
                                                        "touchPoints": [{"x": x, "y": y}]})
        self.page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def test_after_one_visit_the_page_plays_offline_and_a_new_version_replaces_it(self):
        folder = Path(tempfile.mkdtemp(prefix="tq-web-copy-"))
        self.addCleanup(shutil.rmtree, folder, True)
        site = folder / "site"
        shutil.copytree(WEB, site)
        server = browser.StaticServer(site)
        self.addCleanup(server.close)
        self.page.send("Page.navigate", {"url": server.url + "favicon.ico"})
        self.page.evaluate("localStorage.clear(); sessionStorage.clear(); true")
        self.page.open(server.url)
        self.wait()
        version = re.search(r"^project\(textquest VERSION ([^ )]+)",
                            (REPO / "CMakeLists.txt").read_text(), re.M).group(1)
        self.assertIn("версия " + version, self.page.evaluate("document.body.innerText"))
        self.assertEqual(self.page.evaluate("textquest.version"), version)
        kept = self.page.evaluate(KEPT_FILES)
        self.assertEqual(sorted(kept), sorted(PAGE_FILES + ["./"]))
        self.assertEqual(self.page.send("Page.getInstallabilityErrors")["installabilityErrors"], [])

        # A new version on the host: the next visit with a network takes it.
        for name in ("index.html", "sw.js"):
            path = site / name
            path.write_text(path.read_text().replace(version, "99.0.0"))
        self.page.reload()
        self.assertEqual(self.page.evaluate("textquest.version"), "99.0.0")
        self.page.evaluate("""new Promise(r => { const go = () => caches.keys().then(k =>
            (k.length === 1 && k[0] === 'textquest-99.0.0') ? r(true) : setTimeout(go, 20)); go(); })""")

        # The network cut off, the host gone: a reload still shows the title,
        # and a new game starts.
        self.page.send("Network.enable")
        self.page.send("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        server.close()
        self.page.reload()
        self.waits = 0
        self.unanswered = None
        self.assertEqual(self.wait(), "key")
        self.assertIsNotNone(self.screen().find(TITLE))
        self.assertEqual(self.page.evaluate("textquest.version"), "99.0.0")
        self.press()
        self.assertEqual(self.wait(), "y/n")
        self.type("y")
        self.assertEqual(self.wait(), "word")
        self.page.send("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.page.evaluate("navigator.serviceWorker.getRegistrations().then(rs =>"
                           " Promise.all(rs.map(r => r.unregister()))).then(() => caches.keys())"
                           ".then(ks => Promise.all(ks.map(k => caches.delete(k)))).then(() => true)")


# A rogue at chapter 2's checkpoint, as the programs write him (the name is
# set by each test).
ROGUE_AT_2 = {"outfile.txt": b"2 1 220", "Name_hero.txt": b"Ivan",
              "outinventar.txt": b"0\n0\n0\n0\n0\n0\n", "outeqipment.txt": b"2\n0\n0\n0\n",
              "outdop_inv.txt": b"1 1\n0 0\n0 0\n", "text_setting.txt": b"1", "DeadFile.txt": b"0"}
# The rogue talks his way past the sentries at the cave, naming himself.
ROGUE_NAMED = texts.text("chapter02_texts", "hands_up") + " %s " + texts.text("chapter02_texts", "talks")
# No new game, the load, and not standing in the goblins' way.
LOAD_AND_TALK = "n\ny\nn\n"
LOADING = constants.LOADING
PAGE_FILES = ["index.html", "page.js", "textquest.js", "textquest.wasm", "xterm.js", "xterm.css",
              "fflate.js", "manifest.webmanifest", "icon-192.png", "icon-512.png"]

# The files the service worker keeps, by their names in the page's folder.
KEPT_FILES = """
navigator.serviceWorker.ready.then(() => new Promise(r => { const go = () =>
  caches.open('textquest-' + textquest.version).then(c => c.keys()).then(keys => {
    const names = keys.map(k => k.url.slice(location.origin.length + 1) || './');
    if (names.length >= 11) r(names); else setTimeout(go, 20); }); go(); }))
"""

# Where the terminal's cells are, and how much of the page is visible.
LAYOUT = """
(() => {
  const s = document.querySelector('.xterm-screen').getBoundingClientRect();
  const bar = document.querySelector('.xterm-scrollable-element > .scrollbar.vertical').getBoundingClientRect();
  const vv = window.visualViewport;
  return {cols: textquest.term.cols, rows: textquest.term.rows, font: textquest.term.options.fontSize,
          screen: {left: s.left, right: s.right, top: s.top, bottom: s.bottom},
          scrollbar: {left: bar.left, right: bar.right},
          visible: Math.min(vv.width, document.documentElement.clientWidth),
          visibleHeight: vv.height};
})()
"""


def run_linux(exe, answers, folder):
    """The Linux build in the folder without a terminal (key waits return at
    once), the answers as its input; its output as text."""
    with tempfile.TemporaryFile() as given:
        given.write(answers.encode("utf-8"))
        given.seek(0)
        done = subprocess.run([str(exe)], stdin=given, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, cwd=str(folder), start_new_session=True,
                              timeout=browser.HANG_GUARD)
    return done.stdout.decode("utf-8")


if __name__ == "__main__":
    unittest.main()
