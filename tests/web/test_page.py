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
<build root>/web-title.png); TQ_WEB_DEBUG=1 prints what the game waits for
at each step, with the screen's last line.
"""

import json
import os
import re
import sys
import time
import unittest
from pathlib import Path

from tests import constants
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
CHAPTER_2 = "<Второй этап:Путь к чертогам...>"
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
            if "Идёт загрузка..." in scr.text:
                self.saw_loading = scr.text
            if waiting == "key":
                self.press()
            elif waiting == "y/n":
                self.type("n" if "Хочешь помогу" in scr.text[-400:] else "y")
            elif waiting == "word":
                self.type("Иван")
            elif waiting == "class":
                self.type("2")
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
        self.assertEqual(scr.colours("~Drakmoor~"), {DARK_RED})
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
        self.assertIsNotNone(scr.find("Введите имя своего героя:Иван"), scr.text[-800:])
        self.assertIsNone(scr.find("Иваг"))
        # A paste: the class and, on the same paste, the reading mode.
        self.page.evaluate("textquest.term.paste('2\\r1\\r'); true")
        self.play_until(lambda s, w: w == "key" and "ПОСЛЕ СМЕРТИ" in s.text)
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
            self.assertEqual(battle.colours("Куда бить"), {LIGHT_RED}, battle.text[-2000:])
        turns = self.battle_screens[-1]
        self.assertIsNotNone(turns.find("HP героя:"), turns.text[-2000:])
        self.assertEqual(scr.colours(AUTOSAVE), {YELLOW})
        saved = self.saves()
        self.assertEqual(saved["outfile.txt"].split()[0:2], ["2", "2"])
        self.assertEqual(saved["Name_hero.txt"].strip(), "Иван")
        self.assertEqual(sorted(saved), sorted(SAVE_FILES))
        hp = int(saved["outfile.txt"].split()[2])
        second = self.clock()
        chapter_2 = self.play_until(lambda s, w: "Показать инвентарь" in s.last_line())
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
        self.assertIn("Идёт загрузка...", self.saw_loading)
        # The clock as it was at chapter 2 the first time, so that its dice
        # fall alike: the same hero with the same HP and items plays it alike.
        self.set_clock(second)
        resumed = self.play_until(lambda s, w: "Показать инвентарь" in s.last_line())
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
        scr = self.play_until(lambda s, w: s.find("Игра не сохранена:") is not None)
        line = "Игра не сохранена: на диске нет места. Прежнее сохранение цело."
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
                self.assertIn("Игра не сохранена", self.screen().text)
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
        paragraph = ("Грамота Сынов Марса - вещь поистине чудесная: она открывает перед "
                     "владельцем такие возможности")
        # Its first words on the screen, some four seconds of it still to come.
        self.page.evaluate("""new Promise(r => { const go = () => {
            const b = textquest.term.buffer.active;
            for (let i = 0; i < b.length; ++i)
              if (b.getLine(i).translateToString(true).includes('Грамота Сынов'))
                return r(true);
            setTimeout(go, 5); }; go(); })""")
        self.press()
        self.assertEqual(self.wait(), "key")
        self.assertIn(paragraph, self.screen().text.replace("\n", " "))
        writes = self.page.evaluate(
            "textquest.record.map(([t, b]) => new TextDecoder().decode(b))")
        # The rest came in one piece, the paragraph's end with it.
        rest = [w for w in writes if "вся эта история." in w]
        self.assertEqual(len(rest), 1)
        self.assertGreater(len(rest[0]), 40, rest[0])

    def test_a_death_says_the_game_is_over_and_a_key_starts_it_again(self):
        self.open()
        self.play_until(lambda s, w: w == "y/n" and "Хочешь помогу" in s.text[-400:])
        self.type("y")
        scr = self.play_until(lambda s, w: s.find(GAME_OVER) is not None)
        self.assertIsNotNone(scr.find("В тот же день Героя казнили"))
        self.assertEqual(self.page.evaluate("textquest.games"), 1)
        self.press()
        self.assertEqual(self.wait(), "key")
        self.assertEqual(self.page.evaluate("textquest.games"), 2)
        scr = self.screen()
        self.assertIsNotNone(scr.find("~Drakmoor~"))
        self.assertIsNone(scr.find(GAME_OVER))
        self.assertEqual(self.saves()["DeadFile.txt"], "1")

    def test_long_lines_break_at_a_blank_on_a_narrow_terminal(self):
        self.open("?cols=60&rows=25")
        self.assertEqual(self.page.evaluate("textquest.term.cols"), 60)
        scr = self.play_until(lambda s, w: w == "key" and "С ней-то и связана" in s.text)
        start = scr.find("Грамота Сынов Марса")[0]
        rows = []
        for i in range(start, len(scr.lines)):
            rows.append(scr.lines[i])
            if "история." in scr.lines[i]:
                break
        self.assertGreater(len(rows), 2)
        for i in range(start, start + len(rows)):
            self.assertFalse(scr.rows[i]["wrapped"], "the terminal wrapped row %d itself" % i)
            self.assertLessEqual(len(scr.lines[i]), 60)
        self.assertEqual(" ".join(r.rstrip() for r in rows),
                         "Грамота Сынов Марса - вещь поистине чудесная: она открывает перед "
                         "владельцем такие возможности, о которых простой смертный и мечтать "
                         "не смеет. С ней-то и связана вся эта история.")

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


if __name__ == "__main__":
    unittest.main()
