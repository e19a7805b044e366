"""Shared helpers for the end-to-end tests: where the executables are, what the
title and the loading screen look like, how to prepare a checkpoint, and a
small driver that runs the Linux build in a pseudo-terminal.

Only the Python standard library is used.
"""

import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import termios
import threading
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("TQ_BUILD_DIR", str(REPO_ROOT / "build"))).resolve()

LINUX_EXE = BUILD_DIR / "linux" / "textquest"
WIN64_EXE = BUILD_DIR / "win64" / "textquest-x64.exe"
WIN32_EXE = BUILD_DIR / "win32" / "textquest-x86.exe"

# Guards against hangs only; nothing here measures speed.
HANG_GUARD = 20.0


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
YELLOW = sgr(93)      # 14 on 0: "Идёт загрузка..." and the tips
RESET = b"\x1b[0m"    # put back when the game ends
CLEAR = b"\x1b[2J"    # screen clear (followed by the cursor home)

SGR_RE = re.compile(rb"\x1b\[[0-9;]*m")

LOGO_ROWS = [
    "#" * 50,
    "#" * 50,
    "##################111_________111#################",
    "##############11___1111111111111___11#############",
    "############1___1111111111111111111___1###########",
    "##########1__1111111111111111111111111__1#########",
    "########1__11111111111111111111__1111111__########",
    "#######1_111111111111111111111_1###_111111_1######",
    "######1_111111111111111111111_1#####1111111_1#####",
    "#####1_11111111111111111111_1#######11111111_1####",
    "####1_111111111111111_1_1__1########111111111_####",
    "####_1111111111111__111111##########_111111111_###",
    "###1_11111111111__1################11111111111_1##",
    "###_11111111111_1#################1_1111111111_1##",
    "###_111111111__1##################1___111111111_##",
    "##1_11111111_1######################1###1111111_##",
    "##1_11111_111###########################1111111_##",
    "##1_11___1#############################1_111111_##",
    "###_1_11#############################11_1111111_##",
    "###_1##############################1__11111111_1##",
    "###1_1############################1_1111111111_###",
    "####____1########################1_1111111111_1###",
    "#####_1#########################1_11111111111_####",
    "#####1##########################_11111111111_#####",
    "################################_1111111111_######",
    "################################11111111__1#######",
    "#################################_11111__1########",
    "################################1_11___1##########",
    "################################____11############",
    "###############################1_11###############",
    "#" * 50,
    "#" * 50,
]
LOGO_INDENT = "\t       "

TITLE_LINE = "\t\t\t        ~Drakmoor~"
NEW_GAME_QUESTION = "\t\t\tЖелаете начать новую игру(y/n):"
LOAD_QUESTION = "\t\t\tЖелаете загрузить сохранение(y/n):"
WRONG_INPUT = "\t\t\tНеправильный ввод!Введите заново..."
LOADING = "Идёт загрузка..."
PAUSE_MESSAGE = "Для продолжения нажмите любую клавишу . . ."

T2, T3 = "\t\t", "\t\t\t"
# The eleven loading tips with their indentation; the leading spaces belong
# to the texts.
TIPS = [
    T2 + "    *Не забывайте хилиться после каждого боя!*",
    T2 + "    *Хобголины уязвимы для ударов в голову!*",
    T3 + "    *У динохрестов слабые лапы!*",
    T3 + "    *Чаще лечись,будь за ЗОЖ!*",
    T3 + "    *Не спеши с выводами.Думай!*",
    T3 + "    *Риск не всегда оправдан!*",
    T2 + "     *Р`льех и правда так хорош,как говорят!*",
    T3 + "    *Люди-зло и добро одновременно!*",
    T3 + "    *Читайте между строк!*",
    T2 + "  *Мог бы и сам подсказку придумать,умник!*",
    T3 + "    *Гоблинов бей без жалости,они плохие!*",
]

SAVE_FILES = [
    "outfile.txt", "Name_hero.txt", "outinventar.txt", "outeqipment.txt",
    "outdop_inv.txt", "text_setting.txt", "DeadFile.txt",
]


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

def write_checkpoint(directory, chapter, hero_class=2, hp=240, name="Ivan",
                     reading_mode=1, dead=3, backpack=(20, 0, 0, 0, 0, 0),
                     equipment=(1, 0, 0, 0), extra=((1, 2), (0, 0), (0, 0))):
    """Writes the seven save files the way the game writes them."""
    d = Path(directory)
    (d / "outfile.txt").write_bytes(b"%d %d %d" % (chapter, hero_class, hp))
    (d / "Name_hero.txt").write_bytes(name.encode("utf-8") if isinstance(name, str) else name)
    (d / "outinventar.txt").write_bytes(b"".join(b"%d\n" % i for i in backpack))
    (d / "outeqipment.txt").write_bytes(b"".join(b"%d\n" % i for i in equipment))
    (d / "outdop_inv.txt").write_bytes(b"".join(b"%d %d\n" % p for p in extra))
    (d / "text_setting.txt").write_bytes(b"%d" % reading_mode)
    (d / "DeadFile.txt").write_bytes(b"%d" % dead)


def snapshot(directory):
    """Every file in the directory, by name, with its bytes."""
    return {p.name: p.read_bytes() for p in sorted(Path(directory).iterdir()) if p.is_file()}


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


# --- The pseudo-terminal driver ----------------------------------------------------

def _take_terminal():
    # Runs in the child after setsid: the pty on stdin becomes its
    # controlling terminal, as in a real terminal window.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class PtyGame:
    """The Linux build running in a fresh pseudo-terminal.

    Every chunk that arrives on the master side is kept with the moment it
    arrived. The slave side stays open here too, so that the terminal's mode
    can be read back after the game has ended.

    The window has no size unless one is given (0 x 0, as a terminal that does
    not tell its size): the game then breaks no line itself, and what arrives
    is what it writes, byte for byte. Give `cols` to see the lines broken at
    that width."""

    def __init__(self, exe, cwd, env=None, rows=0, cols=0):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.initial_lflag = termios.tcgetattr(self.slave)[3]
        self.chunks = []
        self._lock = threading.Lock()
        self._stop = False
        full_env = dict(os.environ if env is None else env)
        full_env.setdefault("TERM", "xterm")
        self.proc = subprocess.Popen([str(exe)], stdin=self.slave, stdout=self.slave,
                                     stderr=self.slave, cwd=str(cwd), env=full_env,
                                     start_new_session=True, preexec_fn=_take_terminal,
                                     close_fds=True)
        self.pid = self.proc.pid
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()

    # reading ------------------------------------------------------------
    def _read_loop(self):
        while not self._stop:
            r, _, _ = select.select([self.master], [], [], 0.05)
            if not r:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            now = time.monotonic()
            with self._lock:
                self.chunks.append((now, data))

    def output(self):
        with self._lock:
            return b"".join(c for _, c in self.chunks)

    def timed_chunks(self):
        with self._lock:
            return list(self.chunks)

    def wait_for(self, pattern, start=0, timeout=HANG_GUARD):
        """Waits until `pattern` (bytes) appears at or after `start`; returns
        the offset just past it."""
        deadline = time.monotonic() + timeout
        while True:
            out = self.output()
            i = out.find(pattern, start)
            if i >= 0:
                return i + len(pattern)
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %r; the game printed (tail): %r"
                                     % (pattern, out[-600:]))
            if self.proc.poll() is not None:
                time.sleep(0.1)  # let the reader take the last bytes
                out = self.output()
                i = out.find(pattern, start)
                if i >= 0:
                    return i + len(pattern)
                raise AssertionError("the game ended (status %s) before printing %r; tail: %r"
                                     % (self.proc.returncode, pattern, out[-600:]))
            time.sleep(0.005)

    def wait_for_more(self, offset, timeout=HANG_GUARD):
        """Waits until something has been printed past `offset`."""
        deadline = time.monotonic() + timeout
        while len(self.output()) <= offset:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("nothing more was printed; tail: %r" % self.output()[-600:])
            time.sleep(0.005)

    def settle(self, quiet=0.3, timeout=HANG_GUARD):
        """Waits until no output has arrived for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._lock:
                last = self.chunks[-1][0] if self.chunks else 0.0
            if time.monotonic() - last >= quiet:
                return
            time.sleep(0.02)
        raise AssertionError("output never settled")

    # the terminal's mode -----------------------------------------------------
    def lflag(self):
        return termios.tcgetattr(self.slave)[3]

    def in_key_wait(self):
        """True while the game has the terminal in its key-wait mode
        (no line editing, no echo)."""
        flags = self.lflag()
        return not (flags & termios.ICANON) and not (flags & termios.ECHO)

    def wait_key_wait(self, timeout=HANG_GUARD):
        deadline = time.monotonic() + timeout
        while not self.in_key_wait():
            if self.proc.poll() is not None:
                raise AssertionError("the game ended (status %s) instead of waiting for a key; "
                                     "tail: %r" % (self.proc.returncode, self.output()[-600:]))
            if time.monotonic() > deadline:
                raise AssertionError("the game never waited for a key; tail: %r"
                                     % self.output()[-600:])
            time.sleep(0.001)

    # writing -------------------------------------------------------------
    def send(self, data):
        os.write(self.master, data)

    # ending --------------------------------------------------------------
    def wait_exit(self, timeout=HANG_GUARD):
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end; tail: %r" % self.output()[-600:])
        time.sleep(0.1)  # the last bytes may still be on their way to the reader
        return rc

    def running(self):
        return self.proc.poll() is None

    def close(self):
        if self._stop:
            return  # already closed: the descriptors may belong to someone else now
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        self._stop = True
        self._reader.join(timeout=2)
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def last_sgr_before(data, offset):
    """The last colour sequence written before `offset`, or None."""
    found = None
    for m in SGR_RE.finditer(data, 0, offset):
        found = m.group(0)
    return found
