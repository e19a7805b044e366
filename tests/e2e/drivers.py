"""How the end-to-end tests and the benchmarks run a game: the one
pseudo-terminal driver (`PtyGame`), the one tmux driver (`TmuxWindow`) and
the one Wine set-up (`WINE`, `WINEPREFIX`, `wine_env`, `prepare_wine`,
`run_wine`). Every test module and bench/pacing.py drive the games through
these; no test module imports another.

Only the Python standard library is used.
"""

import fcntl
import os
import select
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import threading
import time
import unittest
from pathlib import Path

from tests import constants

REPO_ROOT = Path(__file__).resolve().parents[2]
BUILD_DIR = Path(os.environ.get("TQ_BUILD_DIR", str(REPO_ROOT / "build"))).resolve()

LINUX_EXE = BUILD_DIR / "linux" / "textquest"
WIN64_EXE = BUILD_DIR / "win64" / "textquest-x64.exe"
WIN32_EXE = BUILD_DIR / "win32" / "textquest-x86.exe"
# The end-to-end tests' own programs, built by CMake with the unit tests
# (the target e2e_helpers of each test preset): the calendar clock preloaded
# into the games, of the linux-test build, and the Windows console probe, of
# the win64-test build.
CLOCK_LIB_DIR = BUILD_DIR / "linux-test" / "tests" / "e2e" / "clock"
CONSOLE_PROBE = BUILD_DIR / "win64-test" / "tests" / "e2e" / "console_probe.exe"
# Holds a file open without sharing it, under Wine (hold_file.c).
FILE_HOLDER = BUILD_DIR / "win64-test" / "tests" / "e2e" / "hold_file.exe"

# Guards against hangs only; nothing here measures speed.
HANG_GUARD = 20.0

_NEW_GAME = constants.NEW_GAME_QUESTION.encode()
_LOAD = constants.LOAD_QUESTION.encode()
_AUTOSAVE = constants.AUTOSAVE.encode()

# The games start as from a shell in a terminal window, where Ctrl-C and
# Ctrl-\ end a program, and so do a hang-up and a termination. A suite started
# in the background of a script (as tools/check.sh starts it) inherits the
# first two ignored, one started under nohup the hang-up too, and a game
# keeps a signal it was started with ignored, as nohup wants: Ctrl-C or a
# closed terminal would do nothing. They are given back here, in the process
# every game is started from.
signal.signal(signal.SIGINT, signal.default_int_handler)
for _sig in (signal.SIGQUIT, signal.SIGHUP, signal.SIGTERM):
    signal.signal(_sig, signal.SIG_DFL)


# --- The pseudo-terminal driver ----------------------------------------------------

def _take_terminal():
    # Runs in the child after setsid: the pty on stdin becomes its
    # controlling terminal, as in a real terminal window.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class PtyGame:
    """A game running in a fresh pseudo-terminal.

    Every chunk that arrives on the master side is kept with the moment it
    arrived. With `reader` (the default) a thread of its own reads the
    terminal as the output comes; without, nothing is read but while the
    caller waits here (`pump`, `until`, `wait_for`...), all from one thread,
    so that the terminal can be closed at any instant (`hang_up`). The slave
    side stays open here too while the game runs, so that the terminal's
    mode can be read at any moment; once the game has ended (wait_exit), its
    last mode is kept and the slave side let go, so that the reader meets the
    end of the output and so has every byte of it.

    The window has no size unless one is given (0 x 0, as a terminal that does
    not tell its size): the game then breaks no line itself, and what arrives
    is what it writes, byte for byte. Give `cols` to see the lines broken at
    that width. `preexec` runs in the child before the program (it must make
    the terminal the controlling one)."""

    def __init__(self, exe, cwd, env=None, rows=0, cols=0, preexec=None, reader=True,
                 keep_output_at_interrupt=False):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        if keep_output_at_interrupt:
            # Ctrl-C makes the terminal throw away the output that it has
            # not yet passed on to this side, unless NOFLSH is set: on a busy
            # machine, the game's last line could be lost on its way here.
            attrs = termios.tcgetattr(slave)
            attrs[3] |= termios.NOFLSH
            termios.tcsetattr(slave, termios.TCSANOW, attrs)
        # The mode of the fresh terminal, before the game changes it.
        initial_lflag = termios.tcgetattr(slave)[3]
        full_env = dict(os.environ if env is None else env)
        full_env.setdefault("TERM", "xterm")
        proc = subprocess.Popen([str(exe)], stdin=slave, stdout=slave, stderr=slave,
                                cwd=str(cwd), env=full_env, start_new_session=True,
                                preexec_fn=preexec or _take_terminal, close_fds=True)
        self._attach(master, slave, proc, reader, initial_lflag)

    @classmethod
    def over(cls, master, slave, proc):
        """The same waits over a terminal someone else started a program in
        (read from the caller's thread)."""
        game = cls.__new__(cls)
        game._attach(master, slave, proc, False, termios.tcgetattr(slave)[3])
        return game

    def _attach(self, master, slave, proc, reader, initial_lflag):
        self.master, self.slave, self.proc, self.pid = master, slave, proc, proc.pid
        self.initial_lflag = initial_lflag
        self.chunks = []
        self._data = bytearray()
        self._lock = threading.Lock()
        self._stop = False
        self._hung_up = False
        self._final_attrs = None  # the terminal's mode once the game has ended
        self._reading = False
        self._reader = None
        if reader:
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
            self._data += data

    def pump(self, timeout=0.002):
        """Without a reader thread: reads what arrives within `timeout`
        seconds (returns after the first chunk, True if there was one). With
        one, only waits that long."""
        if self._reader is not None:
            time.sleep(timeout)
            return False
        if self._hung_up:
            return False
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        if not data:
            return False
        self._keep(data)
        return True

    def _pump_all(self):
        while self.pump(0):
            pass

    def drained(self):
        """True when everything the game has written so far is in the output
        here: nothing waits in the terminal and the reader holds nothing it
        has not kept. For a game that is blocked in a read, that is all it
        printed before it."""
        # What the game has written is passed on to this side by the kernel
        # a moment later; FIONREAD does not count it meanwhile, but a poll of
        # this side waits for it to be passed on.
        select.select([self.master], [], [], 0)
        if self._reader is None:
            self._pump_all()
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
            self.pump(0.002)

    def output(self):
        with self._lock:
            return bytes(self._data)

    @property
    def out(self):
        return self.output()

    def timed_chunks(self):
        with self._lock:
            return list(self.chunks)

    def tail(self, n=600):
        return self.output()[-n:]

    def until(self, condition, what, timeout=HANG_GUARD):
        """Waits until condition() holds; fails if the game ends first."""
        deadline = time.monotonic() + timeout
        while not condition():
            if self.proc.poll() is not None:
                self._pump_all()
                if condition():
                    return
                raise AssertionError("the game ended (status %s) while waiting for %s; tail: %r"
                                     % (self.proc.returncode, what, self.tail(300)))
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; tail: %r" % (what, self.tail(300)))
            self.pump(0.002)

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
            self.pump(0.005)

    def wait_for_more(self, offset, timeout=HANG_GUARD):
        """Waits until something has been printed past `offset`."""
        deadline = time.monotonic() + timeout
        while len(self.output()) <= offset:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("nothing more was printed; tail: %r" % self.tail())
            self.pump(0.005)

    def settle(self, quiet=0.3, timeout=HANG_GUARD):
        """Waits until no output has arrived for `quiet` seconds (without a
        reader thread: while reading, for that long at least)."""
        began = time.monotonic()
        deadline = began + timeout
        while time.monotonic() < deadline:
            with self._lock:
                last = self.chunks[-1][0] if self.chunks else 0.0
            if self._reader is None:
                last = max(last, began)
            if time.monotonic() - last >= quiet:
                return
            self.pump(min(0.02, quiet / 4))
        raise AssertionError("output never settled")

    # the terminal's mode -----------------------------------------------------
    def attrs(self):
        if self._final_attrs is not None:
            return self._final_attrs
        return termios.tcgetattr(self.slave)

    def lflag(self):
        return self.attrs()[3]

    def mode(self):
        """What the terminal is set up for: 'answer' (a reader waits),
        'printing' (paced text that a key may finish), 'key wait' or
        'quiet'."""
        attrs = self.attrs()
        lflag, cc = attrs[3], attrs[6]
        if lflag & termios.ICANON:
            return "answer" if lflag & termios.ECHO else "quiet"
        if lflag & termios.ECHO:
            return "other"
        return "key wait" if cc[termios.VMIN] >= 1 else "printing"

    def in_key_wait(self):
        """True while the game has the terminal in its key-wait mode
        (no line editing, no echo)."""
        flags = self.lflag()
        return not (flags & termios.ICANON) and not (flags & termios.ECHO)

    def in_key_read(self):
        """True while the game is blocked reading one key: key-wait mode with
        a read that waits for a byte. Paced printing listens to the keyboard
        in the same mode without waiting (VMIN 0); a key sent then would only
        cut the pacing short."""
        attrs = self.attrs()
        vmin = attrs[6][termios.VMIN]
        if isinstance(vmin, bytes):
            vmin = vmin[0] if vmin else 0
        return self.in_key_wait() and vmin == 1

    def wait_key_wait(self, timeout=HANG_GUARD):
        deadline = time.monotonic() + timeout
        while not self.in_key_wait():
            if self.proc.poll() is not None:
                raise AssertionError("the game ended (status %s) instead of waiting for a key; "
                                     "tail: %r" % (self.proc.returncode, self.tail()))
            if time.monotonic() > deadline:
                raise AssertionError("the game never waited for a key; tail: %r" % self.tail())
            self.pump(0.001)

    def next_key_wait(self, since):
        """Waits for a key read that comes after more output than `since`,
        with everything printed before it read."""
        while True:
            self.until(lambda: len(self.output()) > since and self.in_key_read(), "a key wait")
            self.settle(0.02)
            if self.in_key_read():
                return

    # the way to a checkpoint -----------------------------------------------
    def to_load(self):
        """Title, no new game, load: returns once the load is under way."""
        self.next_key_wait(0)
        mark = len(self.output())
        self.send(b"k")
        self.until(lambda: _NEW_GAME in self.output()[mark:], "the new-game question")
        self.send(b"n\n")
        self.until(lambda: _LOAD in self.output()[mark:], "the load question")
        self.send(b"y\n")
        return len(self.output())

    def to_autosave(self):
        """Plays from the title to the key wait of the checkpoint of the
        loaded chapter."""
        mark = self.to_load()
        while True:
            self.next_key_wait(mark)
            if _AUTOSAVE in self.output()[mark:]:
                return len(self.output())
            mark = len(self.output())
            self.send(b"k")

    # writing -------------------------------------------------------------
    def send(self, data):
        os.write(self.master, data)

    # ending --------------------------------------------------------------
    def wait_exit(self, timeout=HANG_GUARD):
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end; tail: %r" % self.tail())
        self._take_the_rest()
        return rc

    def _take_the_rest(self):
        """After the game has ended: keeps the terminal's last mode, closes
        the slave side (the game's copies closed with it), and takes
        everything still in the terminal: a read of the master side gives all
        that is buffered before it tells that the other side is gone."""
        if self._hung_up:
            return
        if self._final_attrs is None:
            self._final_attrs = termios.tcgetattr(self.slave)
            os.close(self.slave)
        if self._reader is None:
            while True:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    break
                if not data:
                    break
                self._keep(data)
            return
        self._reader.join(HANG_GUARD)
        if self._reader.is_alive():
            raise AssertionError("the output never ended after the game did")

    def hang_up(self):
        """Closes the terminal at once, as a closed window does (read from
        the caller's thread only)."""
        assert self._reader is None, "a terminal with a reader thread cannot be hung up"
        if not self._hung_up:
            self._hung_up = True
            fds = (self.master,) if self._final_attrs is not None else (self.slave, self.master)
            for fd in fds:
                os.close(fd)

    def running(self):
        return self.proc.poll() is None

    def close(self):
        if self._stop:
            return  # already closed: the descriptors may belong to someone else now
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self._stop = True
        if self._reader is not None:
            self._reader.join(timeout=2)
        if self._hung_up:
            return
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


# --- The tmux driver ---------------------------------------------------------------

TMUX = shutil.which("tmux")


def require_tmux():
    """Skips a test without tmux, unless TQ_REQUIRE_WINE asks for the
    Windows console tests (which need it) to run."""
    if TMUX is None:
        if os.environ.get("TQ_REQUIRE_WINE"):
            raise AssertionError("tmux is required here but not installed")
        raise unittest.SkipTest("tmux is not installed")


class TmuxWindow:
    """A command in a tmux window of its own: a server of its own on a
    socket in a folder of its own, without the user's configuration, with
    the given global options. Read back from the screen (`capture`, `rows`);
    keys go in by name or as text (`send`, `type`)."""

    def __init__(self, command, env, cols, rows=50, options=(), folder=None):
        self._own_folder = folder is None
        self.folder = Path(tempfile.mkdtemp(prefix="tq-tmux-") if folder is None else folder)
        self.socket = str(self.folder / ("tmux-%d" % id(self)))
        self.env = dict(env)
        setup = ["-f", "/dev/null", "start-server"]
        for name, value in options:
            setup += [";", "set-option", "-g", name, str(value)]
        setup += [";", "new-session", "-d", "-s", "game", "-x", str(cols), "-y", str(rows),
                  command]
        self.run(*setup, check=True)

    def run(self, *args, check=False):
        """A tmux command to this window's server; gives what it prints."""
        return subprocess.run([TMUX, "-u", "-S", self.socket] + list(args), env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=check,
                              timeout=30).stdout

    def capture(self, escapes=False, history=False):
        """The screen as text, a line a row (with `escapes`, the colours as
        SGR codes; with `history`, the rows that scrolled off too)."""
        args = ["capture-pane", "-p", "-t", "game"]
        if escapes:
            args.append("-e")
        if history:
            args += ["-S", "-", "-E", "-"]
        return self.run(*args).decode("utf-8", "replace")

    def rows(self):
        """The rows of the screen, without their trailing blanks and without
        the empty ones."""
        return [row.rstrip() for row in self.capture().split("\n") if row.strip()]

    def wait_for_row(self, text, timeout=60.0, start=False):
        """Waits until a row shows the text (at its start if `start`); gives
        the rows from the last such row on."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.rows()
            for i in reversed(range(len(rows))):
                if rows[i].startswith(text) if start else text in rows[i]:
                    return rows[i:]
            if time.monotonic() > deadline:
                raise AssertionError("%r never shown; the screen: %r" % (text, rows))
            time.sleep(0.02)

    def send(self, *keys):
        """Keys by their tmux names (k, Up, DC, Enter, C-c)."""
        self.run("send-keys", "-t", "game", *keys)

    def type(self, text):
        """Text, a key a character."""
        self.run("send-keys", "-t", "game", "-l", text)

    def display(self, fmt):
        return self.run("display-message", "-p", "-t", "game", fmt).decode()

    def control_client(self):
        """A control client attached to the window: a command written to its
        input is carried out without starting a tmux client for it."""
        return subprocess.Popen(
            [TMUX, "-u", "-S", self.socket, "-C", "attach-session", "-f",
             "no-output,ignore-size", "-t", "game"], stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)

    def close(self):
        self.run("kill-server")
        try:
            os.unlink(self.socket)  # tmux leaves it behind
        except OSError:
            pass
        if self._own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)


# --- Wine -----------------------------------------------------------------------------

WINE = shutil.which("wine")
WINEPREFIX = Path(os.environ.get("TQ_WINEPREFIX", str(BUILD_DIR / "wine-e2e")))
WINE_GUARD = 120.0  # start-up of a cold prefix can take a while
WINE_PREFIX_TOOL = REPO_ROOT / "tools" / "wine-prefix.sh"


def wine_env(base=None):
    """The environment of every Wine run: the prefix, no debug output, no
    Mono/Gecko installers, no display."""
    env = dict(os.environ if base is None else base)
    env.update(WINEPREFIX=str(WINEPREFIX), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)
    return env


def make_wine_prefix():
    """Makes the prefix on first use, with the project's own tool."""
    if (WINEPREFIX / "system.reg").is_file():
        return
    subprocess.run(["sh", str(WINE_PREFIX_TOOL), str(WINEPREFIX)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600, check=False)
    if not (WINEPREFIX / "system.reg").is_file():
        raise AssertionError("could not create the Wine prefix %s" % WINEPREFIX)


def run_wine(exe, stdin_bytes, cwd, env=None):
    """A Windows build under Wine with its input from a file and its output
    to one: (status, output)."""
    inp = Path(cwd).parent / (Path(cwd).name + ".stdin")
    out = Path(cwd).parent / (Path(cwd).name + ".stdout")
    inp.write_bytes(stdin_bytes)
    with open(inp, "rb") as fin, open(out, "wb") as fout:
        proc = subprocess.run([WINE, str(exe)], stdin=fin, stdout=fout,
                              stderr=subprocess.DEVNULL, cwd=str(cwd),
                              env=wine_env() if env is None else env,
                              start_new_session=True, timeout=WINE_GUARD)
    data = out.read_bytes()
    inp.unlink()
    out.unlink()
    return proc.returncode, data


def prepare_wine(builds=(WIN64_EXE, WIN32_EXE, LINUX_EXE), warm=(WIN64_EXE, WIN32_EXE)):
    """For a test module that runs Windows builds: skips without Wine
    (fails if TQ_REQUIRE_WINE is set), fails without the builds, makes the
    prefix, and runs each of `warm` once, so that no test pays for a cold
    start (the 32-bit side of the prefix is loaded on first use)."""
    if WINE is None:
        if os.environ.get("TQ_REQUIRE_WINE"):
            raise AssertionError("wine is required here but not installed")
        raise unittest.SkipTest("wine is not installed (Debian packages wine, wine32, wine64); "
                                "the Windows builds cannot be run")
    missing = [str(p) for p in builds if not p.is_file()]
    if missing:
        raise AssertionError("builds not found: %s; build the presets linux, win64 and win32 "
                             "or set TQ_BUILD_DIR" % ", ".join(missing))
    make_wine_prefix()
    with tempfile.TemporaryDirectory(prefix="tq-wine-warm-") as folder:
        for exe in warm:
            d = Path(folder) / exe.stem
            d.mkdir()
            run_wine(exe, b"", d)


def wine_command(exe, folder, *args):
    """The shell command that starts a Windows program under Wine in a
    folder (for a tmux window)."""
    return "cd %s && exec %s %s" % (shlex.quote(str(folder)), shlex.quote(WINE),
                                     " ".join(shlex.quote(str(a)) for a in (exe,) + args))
