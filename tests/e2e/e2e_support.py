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
import tempfile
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

# The games start as from a shell in a terminal window, where Ctrl-C and
# Ctrl-\ end a program. A suite started in the background of a script (as
# tools/check.sh starts it) inherits them ignored, and a game keeps a signal
# it was started with ignored, as nohup wants: Ctrl-C would do nothing. They
# are given back here, in the process every game is started from.
signal.signal(signal.SIGINT, signal.default_int_handler)
signal.signal(signal.SIGQUIT, signal.SIG_DFL)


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


# --- The calendar clock, and so the dice -------------------------------------------

CLOCK_SOURCE = Path(__file__).resolve().parent / "fixed_clock.c"
CLOCK_LIB_DIR = BUILD_DIR / "e2e-clock"
# The machine's own word size and Wine's 32-bit programs; the dynamic
# loader puts each one's folder in for $LIB.
CLOCK_LIB_FOLDERS = {"lib/x86_64-linux-gnu": [], "lib/i386-linux-gnu": ["-m32"]}
# A year of its own, far from the real one, so a fixed clock is plain to see.
FIRST_SECOND = 1893456000  # 2030-01-01 00:00:00 UTC


def fixed_clock_library():
    """Builds the preload library of fixed_clock.c, once, for both word
    sizes. Returns the LD_PRELOAD value that gives each program its own."""
    CLOCK_LIB_DIR.mkdir(parents=True, exist_ok=True)
    lock_path = CLOCK_LIB_DIR / ".lock"
    with open(lock_path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # suites in parallel build it once
        for folder, flags in CLOCK_LIB_FOLDERS.items():
            target = CLOCK_LIB_DIR / folder / "fixed_clock.so"
            if target.is_file() and target.stat().st_mtime >= CLOCK_SOURCE.stat().st_mtime:
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            partial = target.with_suffix(".so.partial")
            subprocess.run(["cc", *flags, "-shared", "-fPIC", "-O2", "-Wall", "-Wextra",
                            "-Werror", "-o", str(partial), str(CLOCK_SOURCE), "-ldl"],
                           check=True)
            os.replace(partial, target)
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


# --- The pseudo-terminal driver ----------------------------------------------------

def _take_terminal():
    # Runs in the child after setsid: the pty on stdin becomes its
    # controlling terminal, as in a real terminal window.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class PtyGame:
    """The Linux build running in a fresh pseudo-terminal.

    Every chunk that arrives on the master side is kept with the moment it
    arrived. The slave side stays open here too while the game runs, so that
    the terminal's mode can be read at any moment; once the game has ended
    (wait_exit), its last mode is kept and the slave side let go, so that the
    reader meets the end of the output and so has every byte of it.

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
        self._final_attrs = None  # the terminal's mode once the game has ended
        self._reading = False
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
            self._reading = True
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self._keep(data)
            self._reading = False

    def _keep(self, data):
        now = time.monotonic()
        with self._lock:
            self.chunks.append((now, data))

    def drained(self):
        """True when everything the game has written so far is in the output
        here: nothing waits in the terminal and the reader holds nothing it
        has not kept. For a game that is blocked in a read, that is all it
        printed before it."""
        pending = fcntl.ioctl(self.master, termios.FIONREAD, struct.pack("i", 0))
        return struct.unpack("i", pending)[0] == 0 and not self._reading

    def at_rest(self, probe):
        """Calls probe() (which reads the terminal's mode, say) while every
        byte the game has written is in the output and none arrives: returns
        probe's result and the output, or None when output was still on its
        way. For a game blocked in a read, that output is all it printed
        before the read; a mode read alone may run ahead of the output."""
        before = self.output()
        if not self.drained():
            return None
        seen = probe()
        if not self.drained() or len(self.output()) != len(before):
            return None
        return seen, before

    def drain(self, timeout=HANG_GUARD):
        """Waits until drained()."""
        deadline = time.monotonic() + timeout
        while True:
            if self.drained():
                return
            if time.monotonic() > deadline:
                raise AssertionError("the output never drained")
            time.sleep(0.002)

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
                self._take_the_rest()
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
    def attrs(self):
        if self._final_attrs is not None:
            return self._final_attrs
        return termios.tcgetattr(self.slave)

    def lflag(self):
        return self.attrs()[3]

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
        self._take_the_rest()
        return rc

    def _take_the_rest(self):
        """After the game has ended: keeps the terminal's last mode, closes
        the slave side (the game's copies closed with it), and waits for the
        reader to take everything still in the terminal: a read of the master
        side gives all that is buffered before it tells that the other side
        is gone."""
        if self._final_attrs is None:
            self._final_attrs = termios.tcgetattr(self.slave)
            os.close(self.slave)
        self._reader.join(HANG_GUARD)
        if self._reader.is_alive():
            raise AssertionError("the output never ended after the game did")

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
        fds = (self.master,) if self._final_attrs is not None else (self.master, self.slave)
        for fd in fds:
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
