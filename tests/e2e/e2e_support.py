"""Shared helpers for the end-to-end tests: what the title and the loading
screen look like, how to prepare a checkpoint, the fixed clock, and runs
without a terminal. The drivers that run a game (pseudo-terminal, tmux,
Wine) are in drivers.py.

Only the Python standard library is used.
"""

import os
import re
import subprocess
import tempfile
from pathlib import Path

from tests import constants, texts
from tests.e2e.drivers import (  # noqa: F401
    BUILD_DIR, CLOCK_LIB_DIR, HANG_GUARD, LINUX_EXE, REPO_ROOT, WIN32_EXE, WIN64_EXE,
)


# --- What the game shows ------------------------------------------------------

# SGR sequences of the POSIX console: attribute 0, then foreground, background.
def require_linux_build():
    """Fails a test module at once when the Linux build is missing."""
    if not LINUX_EXE.is_file():
        raise AssertionError("Linux build not found at %s; build it with "
                             "'cmake --preset linux && cmake --build --preset linux' "
                             "or set TQ_BUILD_DIR" % LINUX_EXE)


def sgr(fg, bg=40):
    return b"\x1b[0;%d;%dm" % (fg, bg)


WHITE = sgr(97)       # console colour 15 on 0, the resting colour
DARK_RED = sgr(31)    # 4 on 0: logo and title line
DARK_CYAN = sgr(36)   # 3 on 0: questions
YELLOW = sgr(93)      # 14 on 0: the loading line and the tips
RESET = b"\x1b[0m"    # put back when the game ends
CLEAR = b"\x1b[2J"    # screen clear (followed by the cursor home)

SGR_RE = re.compile(rb"\x1b\[[0-9;]*m")

LOGO_ROWS = constants.LOGO_ROWS
LOGO_INDENT = constants.LOGO_INDENT

# The title's lines with their indentation.
TITLE_LINE = "\t\t\t        " + constants.TITLE
NEW_GAME_QUESTION = "\t\t\t" + constants.NEW_GAME_QUESTION
LOAD_QUESTION = "\t\t\t" + constants.LOAD_QUESTION
WRONG_INPUT = "\t\t\t" + constants.WRONG_INPUT
LOADING = constants.LOADING
PAUSE_MESSAGE = constants.PAUSE_MESSAGE

# The eleven loading tips with their indentation; the leading spaces belong
# to the texts.
TIPS = [texts.text("game_texts", "tip%d" % n) for n in range(1, 12)]

SAVE_FILES = constants.SAVE_FILES


def logo_text(newline="\n"):
    """The logo as the game draws it: indentation, row, line end, 32 times."""
    return "".join(LOGO_INDENT + row + newline for row in LOGO_ROWS)


def title_screen_text(newline="\n"):
    """Everything before the first key wait, without colours."""
    return newline + logo_text(newline) + newline + TITLE_LINE + newline + newline


def mask_tips(text, newline="\n"):
    """Replaces the loading tip line (the one thing the clock decides) with a
    marker. Returns the masked text and how many tip lines were found."""
    count = 0
    lines = text.split(newline)
    for i, line in enumerate(lines):
        if line in TIPS:
            lines[i] = "<tip>"
            count += 1
    return newline.join(lines), count


# --- Save files -----------------------------------------------------------------

def checkpoint_files(chapter, hero_class=2, hp=240, name="Ivan", backpack=(20, 0, 0, 0, 0, 0),
                     equipment=(1, 0, 0, 0), extra=((1, 2), (0, 0), (0, 0)), newline=b"\n"):
    """The five files of a checkpoint, by name, as the game writes them (or,
    with newline=b"\r\n", as a Windows editor leaves them): the chapter, the
    class and the HP on one line, the name alone, the containers one slot a
    line. The one builder of save files for the Python tests."""
    return {
        constants.CHECKPOINT_FILE: b"%d %d %d" % (chapter, hero_class, hp),
        constants.NAME_FILE: name.encode("utf-8") if isinstance(name, str) else name,
        constants.BACKPACK_FILE: b"".join(b"%d" % i + newline for i in backpack),
        constants.EQUIPMENT_FILE: b"".join(b"%d" % i + newline for i in equipment),
        constants.EXTRA_FILE: b"".join(b"%d %d" % p + newline for p in extra),
    }


def write_checkpoint(directory, chapter, reading_mode=1, dead=3, **hero):
    """Writes the seven save files the way the game writes them (see
    checkpoint_files for the hero's fields)."""
    files = dict(checkpoint_files(chapter, **hero), **{
        constants.READING_MODE_FILE: b"%d" % reading_mode,
        constants.DEATHS_FILE: b"%d" % dead,
    })
    for name, content in files.items():
        (Path(directory) / name).write_bytes(content)


def snapshot(directory):
    """Every file in the directory, by name, with its bytes. A game that is
    saving renames and removes its own files: one that goes between the
    listing and its reading is left out, as if listed a moment later."""
    files = {}
    for path in sorted(Path(directory).iterdir()):
        try:
            if path.is_file():
                files[path.name] = path.read_bytes()
        except FileNotFoundError:
            pass
    return files


# --- The checkpoint the kill tests and the hostile folders play through ------

# The questions as bytes, without their indentation.
NEW_GAME_PROMPT = NEW_GAME_QUESTION.lstrip("\t").encode()
LOAD_PROMPT = LOAD_QUESTION.lstrip("\t").encode()
AUTOSAVE = constants.AUTOSAVE.encode()

CHECKPOINT_FILES = constants.CHECKPOINT_FILES
MARKER = constants.PENDING_MARKER
# Every other name a save puts beside the files for a while.
OWN_NAMES = (MARKER, constants.UNDO_MARKER, constants.LOCK_FILE)
OWN_SUFFIXES = (".tmp", ".old")

# Chapter 12 as a fishman (class 3) with 250 HP, reading fast, its files
# with CR LF line ends.
OLD_SET = checkpoint_files(12, hero_class=3, hp=250, name=b"Ivan\r\n", newline=b"\r\n")
# The checkpoint of chapter 13 the game writes for that hero.
NEW_SET = checkpoint_files(13, hero_class=3, hp=250, name="Ivan")
OTHER_FILES = {constants.READING_MODE_FILE: b"1", constants.DEATHS_FILE: b"3"}

def write_old_checkpoint(directory):
    for name, content in {**OLD_SET, **OTHER_FILES}.items():
        (Path(directory) / name).write_bytes(content)

def leftovers(directory):
    return sorted(n for n in os.listdir(directory) if n.endswith(OWN_SUFFIXES) or n in OWN_NAMES)


# --- The calendar clock, and so the dice -------------------------------------------

# The machine's own word size and Wine's 32-bit programs; the dynamic
# loader puts each one's folder in for $LIB.
CLOCK_LIB_FOLDERS = ["lib/x86_64-linux-gnu", "lib/i386-linux-gnu"]
# A year of its own, far from the real one, so a fixed clock is plain to see.
FIRST_SECOND = 1893456000  # 2030-01-01 00:00:00 UTC


def fixed_clock_library():
    """The preload library of fixed_clock.c, for both word sizes, as the
    linux-test build makes it. Returns the LD_PRELOAD value that gives each
    program its own."""
    for folder in CLOCK_LIB_FOLDERS:
        if not (CLOCK_LIB_DIR / folder / "fixed_clock.so").is_file():
            raise AssertionError("the fixed clock is not built at %s; build the linux-test preset "
                                 "(or its target e2e_helpers) or set TQ_BUILD_DIR"
                                 % (CLOCK_LIB_DIR / folder))
    return str(CLOCK_LIB_DIR / "$LIB" / "fixed_clock.so")


class FixedClock:
    """The calendar clock of the games a test starts with `env()`: it stands
    still at the second set here and moves only when the test moves it. The
    game seeds its dice from that clock before every throw, so a test that
    moves the clock only while every game waits for an answer fixes every
    throw: the same route gives the same battles on every run, on any machine,
    however loaded. Games that share one clock throw alike (where their C
    library's generator is the same). The monotonic clock, which paces the
    text, stays the real one."""

    def __init__(self, second=FIRST_SECOND):
        self._preload = fixed_clock_library()
        fd, name = tempfile.mkstemp(prefix="tq-clock-", suffix=".txt")
        os.close(fd)
        self.path = Path(name)
        self.second = None
        self.set(second)

    def set(self, second):
        partial = self.path.with_suffix(".partial")
        partial.write_text("%d\n" % second)
        os.replace(partial, self.path)  # a game never reads half a number
        self.second = second

    def advance(self, seconds=1):
        self.set(self.second + seconds)

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["LD_PRELOAD"] = self._preload
        env["TQ_FIXED_CLOCK"] = str(self.path)
        return env

    def close(self):
        for p in (self.path, self.path.with_suffix(".partial")):
            try:
                p.unlink()
            except FileNotFoundError:
                pass


# --- Runs without a terminal ------------------------------------------------------

def run_without_terminal(exe, stdin_bytes, cwd, env=None, timeout=HANG_GUARD):
    """Runs the Linux build in its own session, so it has no controlling
    terminal: key waits return at once and no colour codes are written."""
    inp = Path(cwd).parent / (Path(cwd).name + ".stdin")
    out = Path(cwd).parent / (Path(cwd).name + ".stdout")
    inp.write_bytes(stdin_bytes)
    with open(inp, "rb") as fin, open(out, "wb") as fout:
        proc = subprocess.run([str(exe)], stdin=fin, stdout=fout, stderr=subprocess.DEVNULL,
                              cwd=str(cwd), env=env, start_new_session=True, timeout=timeout)
    data = out.read_bytes()
    inp.unlink()
    out.unlink()
    return proc.returncode, data


def last_sgr_before(data, offset):
    """The last colour sequence written before `offset`, or None."""
    found = None
    for m in SGR_RE.finditer(data, 0, offset):
        found = m.group(0)
    return found
