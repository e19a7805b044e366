#!/usr/bin/env python3
"""Pacing benchmark of the Linux build, run in a pseudo-terminal.

Prints:
  * the logo's drawing time against its ideal 1.6 s (title and loading screen),
  * a separator's (80 dashes) against 2.4 s,
  * smooth narration paragraphs against 25 ms per character,
    each as a ratio (target: at most 1.02);
  * the CPU time the game uses during a 3-second key wait (target: < 10 ms),
    and while it prints the separator and the smooth paragraphs (target:
    under 1 % of the time they take);
  * the delay from a key press to the next printed character (target: < 5 ms);
  * a key pressed one second into a smooth paragraph: the delay until its
    last character is on the terminal (target: < 100 ms);
  * peak memory (VmHWM).

The window is 120 columns wide, so the game breaks long lines at a blank; a
line end that stands for a blank is paced like the blank and is counted as
one character. --cols 0 gives a window that does not tell its size, where
nothing is broken.

Times are taken from the moments at which bytes arrive on the master side of
the pseudo-terminal. A paced text of n characters prints character i at
start + i * delay, so its drawing time is measured from the first character
to the last and compared with (n - 1) * delay; the ratio is the same as for
the whole text against n * delay.

The run loads a prepared checkpoint of chapter 1 with smooth reading, names
the hero "Иван" and makes him a rogue (his class lines end with a separator),
answers 0 (smooth) to the reading-mode question and measures the first
narration paragraphs. Nothing in the working directory of the player is
touched: the game runs in a temporary directory.

Usage: bench/pacing.py [--exe PATH] [--runs N] [--paragraphs N] [--cols N]
The executable defaults to $TQ_BUILD_DIR/linux/textquest, TQ_BUILD_DIR
defaulting to the build directory of this repository.

With --windows (or an --exe that ends in .exe) the Windows build runs under
Wine in a tmux window of its own, which gives it a real Windows console
(Wine's console host drawing on the window's terminal), and the same route
is measured from what the console host draws: the logo, separator and
paragraph ratios, the CPU time of the game's process in a key wait and while
it prints (the console host's shown beside it), the key delays. Peak memory
is left out: the Wine process holds Wine's own loader and libraries. The
executable defaults to $TQ_BUILD_DIR/win64/textquest-x64.exe. --calibrate
measures instead how late the benchmark sees what is drawn in a tmux window
and how late a key it sends arrives there (tmux only, no game).
See bench/README.md.
"""

import argparse
import os
import re
import select
import shlex
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parents[1]


if not __package__ and __name__ == "__main__":
    # Started by its path: again as its package's module (tests/run_as_module.py).
    import importlib.util
    _spec = importlib.util.spec_from_file_location(
        "run_as_module", str(REPO_ROOT / "tests" / "run_as_module.py"))
    _again = importlib.util.module_from_spec(_spec)
    _spec.loader.exec_module(_again)
    _again.run_as_module("bench.pacing", REPO_ROOT, ["--exe", "--stamp-to"])

from tests import constants  # noqa: E402
# The end-to-end tests' drivers: the pseudo-terminal, tmux and Wine.
from tests.e2e.drivers import (  # noqa: E402
    LINUX_EXE as DEFAULT_EXE, TMUX, WINE, WINEPREFIX, PtyGame, TmuxWindow, make_wine_prefix,
    wine_env,
)

SGR_RE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")
LOGO_FIRST_ROW = (constants.LOGO_INDENT + constants.LOGO_ROWS[0]).encode()
LOGO_CHARS = constants.LOGO_CHARS
DASHES = b"-" * 80
TITLE_LINE = constants.TITLE.encode()
NEW_GAME_Q = constants.NEW_GAME_QUESTION.encode()
LOAD_Q = constants.LOAD_QUESTION.encode()
NAME_Q = constants.NAME_QUESTION.encode()
CLASS_Q = constants.CLASS_QUESTION.encode()
MODE_Q = constants.MODE_QUESTION.encode()
GUARD = 30.0


class Game(PtyGame):
    """The game in the end-to-end tests' pseudo-terminal driver, without a
    reader thread: output is only read while the benchmark waits, which it
    does through `pump`. Every byte is stamped with the moment it was read
    from the master side."""

    def __init__(self, exe, cwd, cols=120):
        self.data = bytearray()
        self.stamps = []  # arrival time of each byte of self.data
        super().__init__(exe, cwd, rows=50 if cols else 0, cols=cols, reader=False)

    def _keep(self, data):
        now = time.perf_counter()
        self.data += data
        self.stamps.extend([now] * len(data))
        super()._keep(data)

    def find_next(self, pattern, start=0, timeout=GUARD):
        """Where `pattern` is found at or after `start`, waiting for it; -1
        if it does not come."""
        deadline = time.perf_counter() + timeout
        while True:
            i = self.data.find(pattern, start)
            if i >= 0:
                return i
            if time.perf_counter() > deadline or self.proc.poll() is not None:
                return -1
            self.pump(0.01)

    def reach_key_wait(self, timeout=GUARD):
        """Waits for a read of one key; False if none comes."""
        deadline = time.perf_counter() + timeout
        while not self.in_key_read():
            if time.perf_counter() > deadline or self.proc.poll() is not None:
                return False
            self.pump(0.001)
        # Everything printed before the wait is already in the terminal.
        while self.pump(0.0):
            pass
        return True

    def key_latency(self, key=b"k"):
        """Presses a key at a key wait; seconds until the next byte arrives."""
        while self.pump(0.0):
            pass
        t0 = time.perf_counter()
        self.send(key)
        if not self.pump(2.0):
            return None
        return self.stamps[-1] - t0

    def cpu(self):
        """CPU time so far: (clock ticks from /proc/<pid>/stat in seconds,
        nanoseconds on a CPU from /proc/<pid>/schedstat in seconds)."""
        pid = self.proc.pid
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime
        sched = None
        try:
            with open("/proc/%d/schedstat" % pid) as f:
                sched = int(f.read().split()[0]) / 1e9
        except OSError:
            pass
        return ticks / os.sysconf("SC_CLK_TCK"), sched

    def status(self, field):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return line.split(":", 1)[1].strip()
        return None

    def close(self):
        # Ctrl-C first, as a player would end it.
        if self.proc.poll() is None:
            self.send(b"\x03")
            try:
                self.proc.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass
        super().close()


def span(game, first, last):
    return game.stamps[last] - game.stamps[first]


def logo_ratio(game, search_from):
    """Finds a complete logo after `search_from`; returns (seconds, ratio, end)."""
    at = game.find_next(LOGO_FIRST_ROW, search_from)
    if at < 0:
        return None
    first = at + len(b"\t       ")
    # The logo ends with the 32nd row: wait for the colour change after it.
    rows_end = first
    for _ in range(32):
        rows_end = game.find_next(b"\r\n", rows_end)
        if rows_end < 0:
            return None
        rows_end += 2
    last = rows_end - 3  # the last character before the final CR LF
    seconds = span(game, first, last)
    return seconds, seconds / ((LOGO_CHARS - 1) * 0.001), rows_end


def paced_offsets(game, start, end):
    """Offsets of the paced characters between two offsets: every code point
    but colour codes, and line ends only inside the text (where one stands
    for a blank: CR LF is one character, at its LF)."""
    raw = bytes(game.data[start:end])
    offsets = []
    i = 0
    while i < len(raw):
        m = SGR_RE.match(raw, i)
        if m:
            i = m.end()
            continue
        b = raw[i]
        n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
        if raw[i:i + 1] == b"\n":
            if offsets:
                offsets.append(start + i)
        elif raw[i:i + 1] != b"\r":
            offsets.append(start + i)
        i += n
    return offsets


def paragraph_ratio(game, start, end):
    """The paced characters between two offsets: (chars, seconds, ratio)."""
    offsets = paced_offsets(game, start, end)
    if len(offsets) < 2:
        return None
    seconds = span(game, offsets[0], offsets[-1])
    return len(offsets), seconds, seconds / ((len(offsets) - 1) * 0.025)


def prepare(directory):
    d = Path(directory)
    (d / "outfile.txt").write_bytes(b"1")
    (d / "text_setting.txt").write_bytes(b"0")
    (d / "DeadFile.txt").write_bytes(b"0")
    (d / "Name_hero.txt").write_bytes(b"")
    (d / "outinventar.txt").write_bytes(b"0\n" * 6)
    (d / "outeqipment.txt").write_bytes(b"0\n" * 4)
    (d / "outdop_inv.txt").write_bytes(b"0 0\n" * 3)


def pump_until(game, moment):
    while time.perf_counter() < moment:
        game.pump(max(0.0, min(0.01, moment - time.perf_counter())))


def cpu_seconds(sample):
    """The finer of the two CPU figures of Game.cpu()."""
    ticks, sched = sample
    return ticks if sched is None else sched


def one_run(exe, paragraphs, cols):
    res = {"logo": [], "separator": [], "paragraph": [], "latency": [], "cpu": [], "hwm": None,
           "printing cpu": [], "finish": []}
    with tempfile.TemporaryDirectory(prefix="tq-bench-") as tmp:
        prepare(tmp)
        game = Game(exe, tmp, cols)
        try:
            logo = logo_ratio(game, 0)
            if logo:
                res["logo"].append(("title", logo[0], logo[1]))
            if not game.reach_key_wait():
                return res
            # A blocking wait should cost next to nothing.
            before = game.cpu()
            time.sleep(3.0)
            after = game.cpu()
            res["cpu"].append((after[0] - before[0],
                               None if before[1] is None else after[1] - before[1]))
            res["latency"].append(("title key wait", game.key_latency()))

            if game.find_next(NEW_GAME_Q) < 0:
                return res
            game.send(b"n\n")
            if game.find_next(LOAD_Q) < 0:
                return res
            mark = len(game.data)
            game.send(b"y\n")
            logo = logo_ratio(game, mark)
            if logo:
                res["logo"].append(("loading screen", logo[0], logo[1]))
            if not game.reach_key_wait():
                return res
            res["latency"].append(("loading tip", game.key_latency()))

            # Chapter 1: character creation of a rogue, whose lines end with
            # a separator.
            if game.find_next(NAME_Q) < 0:
                res["note"] = "chapter 1 did not ask for the name"
                return res
            game.send("Иван\n".encode())
            if game.find_next(CLASS_Q) < 0:
                return res
            mark = len(game.data)
            game.send(b"1\n")
            begun = game.find_next(b"--", mark)
            before = game.cpu()
            at = game.find_next(DASHES, mark)
            if at >= 0:
                after = game.cpu()
                seconds = span(game, at, at + 79)
                res["separator"].append((seconds, seconds / (79 * 0.030)))
                if begun >= 0:
                    res["printing cpu"].append(("separator", cpu_seconds(after) - cpu_seconds(before),
                                                span(game, begun, at + 79)))

            # Smooth reading from here on.
            at = game.find_next(MODE_Q, mark)
            if at < 0:
                res["note"] = "the reading-mode question was not reached"
                return res
            game.send(b"0\n")
            start = game.find_next(b"0\r\n", at) + 3
            before = game.cpu()
            for _ in range(paragraphs):
                if not game.reach_key_wait():
                    break
                after = game.cpu()
                end = len(game.data)
                p = paragraph_ratio(game, start, end)
                if p:
                    res["paragraph"].append(p)
                    res["printing cpu"].append(("smooth paragraph",
                                                cpu_seconds(after) - cpu_seconds(before), p[1]))
                res["latency"].append(("after a paragraph", game.key_latency()))
                start = len(game.data)
                before = game.cpu()

            # One more paragraph, finished by a key one second in (a build that
            # does not watch the keyboard while it prints never gets here).
            give_up = time.perf_counter() + 2.0
            while game.mode() != "printing" and time.perf_counter() < give_up:
                game.pump(0.001)
            first = len(game.data)
            while len(game.data) == first and time.perf_counter() < give_up:
                game.pump(0.01)
            if game.mode() == "printing" and len(game.data) > first:
                pump_until(game, game.stamps[first] + 1.0)
                if game.mode() == "printing":
                    pressed = time.perf_counter()
                    game.send(b"k")
                    if game.reach_key_wait():
                        res["finish"].append(game.stamps[-1] - pressed)
            res["hwm"] = game.status("VmHWM")
        finally:
            if res["hwm"] is None and game.proc.poll() is None:
                res["hwm"] = game.status("VmHWM")
            game.close()
    return res


# --- The Windows build under Wine --------------------------------------------
#
# Wine gives the game a Windows console of its own (conhost.exe) and draws it
# on the terminal of the tmux window: every character the game writes comes
# out there as the console host draws it (the cursor hidden and shown around
# it, colours as SGR codes, a cleared screen redrawn whole). tmux hands that
# output to a small reader (`pipe-pane`), this same script started with
# --stamp-to, which stamps every chunk with the monotonic clock the moment it
# reads it and appends it to a file; the benchmark reads the file as it
# grows. So the stamps do not depend on how quickly the benchmark itself gets
# round to reading. Keys go in through a tmux control client kept open for the
# whole run, so that a key is on its way within a fraction of a millisecond
# of the moment noted for it (no tmux client is started per key).

WIN_DEFAULT_EXE = DEFAULT_EXE.parent.parent / "win64" / "textquest-x64.exe"
WIN_ROWS = 50
WIN_START_GUARD = 120.0  # the first start of Wine on a cold prefix takes a while
QUIET = 0.3  # no output for this long: the game waits for a key (paced text
             # never pauses longer than 31 ms here)
RECORD = struct.Struct("<dI")  # a stamped chunk: moment, length; the bytes follow

# What the console host writes besides the characters: CSI sequences, OSC
# strings (the window title) and two-byte escapes.
ESCAPE_RE = re.compile(rb"\x1b(?:\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(?:\x07|\x1b\\)|[^\[\]])")
ESCAPE_PREFIX_RE = re.compile(rb"\x1b(?:\[[0-?]*[ -/]*|\][^\x07\x1b]*\x1b?)?\Z")


def stamp_to(path):
    """The reader that tmux pipes the window's output into."""
    out = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
    while True:
        data = os.read(0, 65536)
        now = time.monotonic()
        if not data:
            return
        os.write(out, RECORD.pack(now, len(data)) + data)


def bench_wine_env():
    """The end-to-end tests' Wine environment (the same prefix), in UTF-8:
    the console host draws in the terminal's character set."""
    env = wine_env()
    if "UTF-8" not in " ".join(env.get(k, "") for k in ("LC_ALL", "LC_CTYPE", "LANG")).upper():
        env["LC_ALL"] = "C.UTF-8"
    return env


def prepare_bench_wine():
    if WINE is None:
        sys.exit("wine is not installed (Debian packages wine, wine32, wine64)")
    if TMUX is None:
        sys.exit("tmux is not installed")
    if not (WINEPREFIX / "system.reg").is_file():
        print("preparing the Wine prefix %s ..." % WINEPREFIX, file=sys.stderr)
        try:
            make_wine_prefix()
        except AssertionError as e:
            sys.exit(str(e))
    return WINE


class StampedWindow:
    """A command in a tmux window of its own (the end-to-end tests' tmux
    driver), its output stamped by the --stamp-to reader, keys sent through
    a control client. The command starts once everything is in place."""

    def __init__(self, command, env, cols, rows, work):
        gate = work / "gate"
        stamps = work / "stamps"
        os.mkfifo(gate)
        self.window = TmuxWindow("read _ < %s; %s" % (shlex.quote(str(gate)), command), env,
                                 cols, rows, folder=work)
        self.window.run("pipe-pane", "-o", "-t", "game", "exec %s %s --stamp-to %s" % (
            shlex.quote(sys.executable), shlex.quote(str(Path(__file__).resolve())),
            shlex.quote(str(stamps))), check=True)
        deadline = time.monotonic() + 10.0
        while not stamps.exists():
            if time.monotonic() > deadline:
                raise RuntimeError("tmux did not start the stamping reader")
            time.sleep(0.005)
        self.tty = self.window.display("#{pane_tty}").strip()
        self.control = self.window.control_client()
        self.stamps = open(stamps, "rb")
        self.unread = b""
        self.records = []  # (moment, bytes) as the reader stamped them
        with open(gate, "w") as g:
            g.write("\n")

    def read(self):
        """The chunks stamped since the last call."""
        self.unread += self.stamps.read()
        new = []
        while len(self.unread) >= RECORD.size:
            moment, length = RECORD.unpack_from(self.unread)
            if len(self.unread) < RECORD.size + length:
                break
            new.append((moment, self.unread[RECORD.size:RECORD.size + length]))
            self.unread = self.unread[RECORD.size + length:]
        self.records.extend(new)
        return new

    def send(self, *keys):
        """tmux key names or text; returns the moment they were handed over."""
        line = "send-keys -t game " + " ".join(shlex.quote(k) for k in keys) + "\n"
        self.control.stdin.write(line.encode())
        self.control.stdin.flush()
        return time.monotonic()

    def close(self):
        try:
            self.control.stdin.close()
        except OSError:
            pass
        self.window.close()
        try:
            self.control.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.control.kill()
        self.stamps.close()


def tty_processes(tty, name):
    """Processes on the terminal that run the program of that name (Wine
    shows the Windows path of a program as its first argument)."""
    rdev = os.stat(tty).st_rdev
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmdline = f.read()
        except OSError:
            continue
        program = cmdline.split(b"\0", 1)[0].replace(b"\\", b"/").rsplit(b"/", 1)[-1]
        if int(fields[4]) == rdev and program.lower() == name.lower().encode():
            found.append(int(entry))
    return found


def process_cpu(pid):
    """CPU time of a process, all its threads: (utime + stime in seconds,
    nanoseconds on a CPU from the threads' schedstat in seconds), or None
    once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        sched = 0
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                    sched += int(f.read().split()[0])
            except OSError:
                pass
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"), sched / 1e9


class WineGame:
    """The Windows build under Wine in a tmux window. `text` holds the
    characters the console host drew, escapes and carriage returns left out
    (a line end is one '\\n'); `times[i]` is the stamp of the chunk that
    completed `text[i]`. `jumps` holds the offsets in `text` at which the
    console host moved the cursor by itself (a screen redrawn whole)."""

    def __init__(self, wine, exe, cwd, cols, work):
        command = "cd %s && exec %s %s" % (shlex.quote(str(cwd)), shlex.quote(wine),
                                           shlex.quote(str(exe)))
        self.exe_name = Path(exe).name
        self.window = StampedWindow(command, bench_wine_env(), cols, WIN_ROWS, work)
        self.pending = b""
        self.text = ""
        self.times = []
        self.jumps = []
        self._pid = None
        self._host = None
        self.ended = False

    # Output.
    def pump(self, timeout):
        """Takes in what was stamped; waits up to `timeout` for something
        new. True when something came."""
        deadline = time.monotonic() + timeout
        while True:
            new = self.window.read()
            for moment, data in new:
                self._parse(moment, data)
            if new:
                return True
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.0005)

    def _parse(self, moment, data):
        raw = self.pending + data
        out = []
        i = 0
        while i < len(raw):
            b = raw[i]
            if b == 0x1B:
                m = ESCAPE_RE.match(raw, i)
                if not m:
                    if ESCAPE_PREFIX_RE.match(raw, i):
                        break  # the rest of it comes in the next chunk
                    i += 1
                    continue
                if m.group(0)[-1:] in (b"H", b"f", b"J"):
                    self.jumps.append(len(self.text) + len(out))
                i = m.end()
                continue
            if b < 0x20 or b == 0x7F:
                if b == 0x0A:
                    out.append("\n")
                elif b == 0x09:
                    out.append("\t")
                i += 1
                continue
            n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
            if i + n > len(raw):
                break
            out.append(raw[i:i + n].decode("utf-8", "replace"))
            i += n
        self.pending = raw[i:]
        self.text += "".join(out)
        self.times.extend([moment] * len(out))

    def last_output(self):
        return self.window.records[-1][0] if self.window.records else None

    def wait_for(self, pattern, start=0, timeout=GUARD):
        deadline = time.monotonic() + timeout
        while True:
            i = self.text.find(pattern, start)
            if i >= 0:
                return i
            if time.monotonic() > deadline or not self.running():
                return -1
            self.pump(0.01)

    def wait_quiet(self, quiet=QUIET, timeout=GUARD):
        """Waits until nothing has come for `quiet` seconds: the game waits
        for a key (or an answer). False if it never falls quiet."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump(0.002)
            last = self.last_output()
            if last is not None and time.monotonic() - last >= quiet:
                return True
            if time.monotonic() > deadline or not self.running():
                return False

    def printing(self):
        """Paced text is coming (a character within the last 0.1 s)."""
        self.pump(0.0)
        last = self.last_output()
        return last is not None and time.monotonic() - last < 0.1

    # Input.
    def send(self, *keys):
        return self.window.send(*keys)

    def key_latency(self, key="k"):
        """Presses a key at a key wait; seconds until the console host draws
        anything."""
        while self.pump(0.0):
            pass
        seen = len(self.window.records)
        t0 = self.send(key)
        deadline = t0 + 2.0
        while len(self.window.records) == seen:
            if not self.pump(max(0.0, deadline - time.monotonic())):
                return None
        return self.window.records[seen][0] - t0

    # The processes.
    def pid(self):
        if self._pid is None:
            found = tty_processes(self.window.tty, self.exe_name)
            self._pid = found[0] if found else None
        return self._pid

    def host_pid(self):
        if self._host is None:
            found = tty_processes(self.window.tty, "conhost.exe")
            self._host = found[0] if found else None
        return self._host

    def cpu(self):
        """(the game's process, the console host's) as from process_cpu."""
        game, host = self.pid(), self.host_pid()
        return (process_cpu(game) if game else None, process_cpu(host) if host else None)

    def running(self):
        pid = self.pid()
        if pid is None:
            return True  # not found yet: Wine is still starting it
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] != "Z"
        except OSError:
            return False

    def close(self):
        pid = self.pid()
        if pid is not None and self.running():
            self.send("C-c")
            deadline = time.monotonic() + 5.0
            while self.running() and time.monotonic() < deadline:
                time.sleep(0.01)
        self.ended = pid is not None and not self.running()
        self.window.close()


def win_logo_ratio(game, search_from):
    """A complete logo after `search_from`: (seconds, ratio, end, spread),
    None if there is none, or a note why it cannot be measured.

    The game writes the first character of the logo together with the blanks
    before it on its row, and the console host draws them one cell after
    another (a few milliseconds for the 15 cells): the logo is timed from the
    first of those cells, drawn as soon as that write came, to its last
    character."""
    at = game.wait_for("#" * 50, search_from)
    if at < 0:
        return None
    row = game.text.rfind("\n", 0, at) + 1
    begun = row if row > search_from and not game.text[row:at].strip() else at
    picked = []
    i = at
    deadline = time.monotonic() + GUARD
    while len(picked) < LOGO_CHARS:
        while i >= len(game.text):
            if time.monotonic() > deadline or not game.pump(1.0) and not game.running():
                return None
        ch = game.text[i]
        if ch in "#1_":
            picked.append(i)
        elif ch not in " \t\n":
            return "the logo was interrupted by %r" % ch
        i += 1
    if any(begun <= j <= picked[-1] for j in game.jumps):
        return "the console host redrew the screen meanwhile"
    seconds = game.times[picked[-1]] - game.times[begun]
    times = [game.times[begun]] + [game.times[j] for j in picked[1:]]
    return seconds, seconds / ((LOGO_CHARS - 1) * 0.001), picked[-1] + 1, spread(times, 0.001)


def win_paced_offsets(game, start, end):
    """Offsets of the paced characters of `text` between two offsets: every
    character, line ends only inside the text (where one stands for a blank)."""
    offsets = []
    for i in range(start, end):
        if game.text[i] == "\n":
            if offsets:
                offsets.append(i)
        else:
            offsets.append(i)
    return offsets


def win_paragraph_ratio(game, start, end):
    if any(start <= j < end for j in game.jumps):
        return None
    offsets = win_paced_offsets(game, start, end)
    if len(offsets) < 2:
        return None
    seconds = game.times[offsets[-1]] - game.times[offsets[0]]
    return (len(offsets), seconds, seconds / ((len(offsets) - 1) * 0.025),
            spread([game.times[i] for i in offsets], 0.025))


def spread(times, delay):
    """How far the characters stray from an even schedule: how much later
    than the earliest of them (against its schedule) each one came, in
    seconds: (median, 95th percentile, worst)."""
    late = [t - i * delay for i, t in enumerate(times)]
    first = min(late)
    late = sorted(x - first for x in late)
    return statistics.median(late), late[int(0.95 * (len(late) - 1))], late[-1]


def cpu_pair(before, after):
    """CPU seconds between two WineGame.cpu() samples: (game, console host),
    each the finer figure of the two, None where a process is not known."""
    result = []
    for b, a in zip(before, after):
        result.append(None if b is None or a is None else cpu_seconds(a) - cpu_seconds(b))
    return tuple(result)


def one_windows_run(wine, exe, paragraphs, cols):
    res = {"logo": [], "separator": [], "paragraph": [], "latency": [], "cpu": [],
           "printing cpu": [], "finish": [], "notes": []}
    with tempfile.TemporaryDirectory(prefix="tq-bench-wine-") as tmp:
        tmp = Path(tmp)
        (tmp / "game").mkdir()
        prepare(tmp / "game")
        game = WineGame(wine, exe, tmp / "game", cols, tmp)
        try:
            if game.wait_for("#" * 50, 0, WIN_START_GUARD) < 0:
                res["notes"].append("the title logo never came")
                return res
            logo = win_logo_ratio(game, 0)
            if isinstance(logo, str):
                res["notes"].append("logo (title): " + logo)
            elif logo:
                res["logo"].append(("title", logo[0], logo[1], logo[3]))
            if game.wait_for(TITLE_LINE.decode()) < 0 or not game.wait_quiet():
                return res
            before = game.cpu()
            time.sleep(3.0)
            after = game.cpu()
            res["cpu"].append(cpu_pair(before, after))
            res["latency"].append(("title key wait", game.key_latency()))

            if game.wait_for(NEW_GAME_Q.decode()) < 0 or not game.wait_quiet(0.1):
                return res
            game.send("n", "Enter")
            if game.wait_for(LOAD_Q.decode()) < 0 or not game.wait_quiet(0.1):
                return res
            mark = len(game.text)
            game.send("y", "Enter")
            logo = win_logo_ratio(game, mark)
            if isinstance(logo, str):
                res["notes"].append("logo (loading screen): " + logo)
            elif logo:
                res["logo"].append(("loading screen", logo[0], logo[1], logo[3]))
            if not game.wait_quiet():
                return res
            res["latency"].append(("loading tip", game.key_latency()))

            if game.wait_for(NAME_Q.decode()) < 0 or not game.wait_quiet(0.1):
                res["notes"].append("chapter 1 did not ask for the name")
                return res
            game.send("Иван", "Enter")
            if game.wait_for(CLASS_Q.decode()) < 0 or not game.wait_quiet(0.1):
                return res
            mark = len(game.text)
            game.send("1", "Enter")
            begun = game.wait_for("--", mark)
            before = game.cpu()
            at = game.wait_for(DASHES.decode(), mark)
            if at >= 0:
                after = game.cpu()
                if any(at <= j < at + 80 for j in game.jumps):
                    res["notes"].append("separator: the console host redrew the screen meanwhile")
                else:
                    seconds = game.times[at + 79] - game.times[at]
                    res["separator"].append((seconds, seconds / (79 * 0.030),
                                             spread(game.times[at:at + 80], 0.030)))
                if begun >= 0:
                    res["printing cpu"].append(("separator", cpu_pair(before, after),
                                                game.times[at + 79] - game.times[begun]))

            # Smooth reading from here on.
            at = game.wait_for(MODE_Q.decode(), mark)
            if at < 0 or not game.wait_quiet(0.1):
                res["notes"].append("the reading-mode question was not reached")
                return res
            game.send("0", "Enter")
            echoed = game.wait_for("0\n", at)
            if echoed < 0:
                return res
            start = echoed + 2
            before = game.cpu()
            for _ in range(paragraphs):
                if not game.wait_quiet():
                    break
                after = game.cpu()
                end = len(game.text)
                p = win_paragraph_ratio(game, start, end)
                if p:
                    res["paragraph"].append(p)
                    # The time of the last QUIET seconds was a key wait.
                    res["printing cpu"].append(("smooth paragraph", cpu_pair(before, after), p[1]))
                elif any(start <= j < end for j in game.jumps):
                    res["notes"].append("a paragraph: the console host redrew the screen "
                                        "meanwhile")
                res["latency"].append(("after a paragraph", game.key_latency()))
                start = len(game.text)
                before = game.cpu()

            # One more paragraph, finished by a key one second in.
            give_up = time.monotonic() + 2.0
            first = len(game.text)
            while len(game.text) == first and time.monotonic() < give_up:
                game.pump(0.01)
            if len(game.text) > first:
                pump_until_mono(game, game.times[first] + 1.0)
                if game.printing():
                    pressed = game.send("k")
                    shown = len(game.text)
                    if game.wait_quiet():
                        rest = sum(1 for t in game.times[shown:] if t > pressed)
                        res["finish"].append((game.last_output() - pressed, rest))
        finally:
            game.close()
            if not game.ended:
                res["notes"].append("the game did not end at Ctrl-C")
    return res


def pump_until_mono(game, moment):
    while time.monotonic() < moment:
        game.pump(max(0.0, min(0.01, moment - time.monotonic())))


def windows_report(exe, runs, cols):
    def verdict(ok):
        return "ok" if ok else "OVER TARGET"

    def ms(seconds):
        return "unknown" if seconds is None else "%.3f ms" % (seconds * 1000)

    print("textquest pacing benchmark under Wine: %s, %d run(s), console window %d x %d"
          % (exe, len(runs), cols, WIN_ROWS))
    print()
    def spread_line(figures):
        print("    behind an even schedule: median %.3f ms, 95 %% within %.3f ms, worst %.3f ms"
              % tuple(x * 1000 for x in figures))

    print("Paced output, as the console host drew it (ratio = measured / ideal, target <= 1.02)")
    for r in runs:
        for where, seconds, ratio, figures in r["logo"]:
            print("  logo (%s): %.4f s for the 1600 characters, ideal 1.6 s; ratio %.4f  %s"
                  % (where, seconds * 1600 / 1599, ratio, verdict(ratio <= 1.02)))
            spread_line(figures)
        for seconds, ratio, figures in r["separator"]:
            print("  separator: %.4f s for the 80 dashes, ideal 2.4 s; ratio %.4f  %s"
                  % (seconds * 80 / 79, ratio, verdict(ratio <= 1.02)))
            spread_line(figures)
        if not r["separator"]:
            print("  separator: not measured")
        for chars, seconds, ratio, figures in r["paragraph"]:
            print("  smooth paragraph: %d characters in %.3f s, ideal %.3f s (25 ms each); "
                  "ratio %.4f  %s" % (chars, seconds * chars / (chars - 1), chars * 0.025, ratio,
                                      verdict(ratio <= 1.02)))
            spread_line(figures)
        if not r["paragraph"]:
            print("  smooth paragraph: not measured")
        for note in r["notes"]:
            print("  note: %s" % note)
    print()
    print("CPU time during a 3-second key wait (target < 10 ms): the game's process; "
          "Wine's console host")
    for r in runs:
        for game_cpu, host_cpu in r["cpu"]:
            ok = game_cpu is not None and game_cpu < 0.010
            print("  %s; console host %s  %s" % (ms(game_cpu), ms(host_cpu), verdict(ok)))
    print()
    print("CPU time while printing: the game's process, Wine's own work for every console "
          "call included; Wine's console host (no target under Wine)")
    for r in runs:
        for what, (game_cpu, host_cpu), seconds in r["printing cpu"]:
            share = game_cpu / seconds if game_cpu is not None and seconds > 0 else None
            print("  %s: %s in %.3f s (%s); console host %s"
                  % (what, ms(game_cpu), seconds,
                     "unknown" if share is None else "%.4f %%" % (share * 100), ms(host_cpu)))
    print()
    print("A key one second into a smooth paragraph: its last character drawn (no target under "
          "Wine: its console host draws a character at a time)")
    for r in runs:
        for seconds, rest in r["finish"]:
            print("  %.3f ms, %d characters drawn after the key (%.3f ms each)"
                  % (seconds * 1000, rest, seconds * 1000 / max(1, rest)))
        if not r["finish"]:
            print("  not measured")
    print()
    print("Key press to the console host's next drawing (no target under Wine: the key goes "
          "through tmux and Wine's console host both ways)")
    lat = []
    for r in runs:
        for where, seconds in r["latency"]:
            if seconds is None:
                print("  %s: no output within 2 s" % where)
                continue
            lat.append(seconds)
            print("  %s: %.3f ms" % (where, seconds * 1000))
    if len(lat) > 1:
        print("  median %.3f ms, worst %.3f ms" % (statistics.median(lat) * 1000, max(lat) * 1000))
    print()
    print("Peak memory: left out under Wine (the process holds Wine's loader and libraries)")


# --- How late the benchmark sees a tmux window's output and its keys arrive ---

def calibrate_writer(log, count):
    """Runs in the tmux window: writes a character every millisecond and notes
    the moment of each write; notes the moment each key arrives."""
    fd = sys.stdin.fileno()
    saved = termios.tcgetattr(fd)
    attrs = termios.tcgetattr(fd)
    attrs[3] &= ~(termios.ICANON | termios.ECHO | termios.ISIG)
    attrs[6][termios.VMIN], attrs[6][termios.VTIME] = 1, 0
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    writes, keys = [], []
    try:
        start = time.monotonic() + 0.2
        for i in range(count):
            due = start + i * 0.001
            while True:
                left = due - time.monotonic()
                r, _, _ = select.select([fd], [], [], max(0.0, left))
                if r:
                    data = os.read(fd, 64)
                    now = time.monotonic()
                    keys.extend([now] * len(data))
                    continue
                if left <= 0:
                    break
            os.write(1, b"x")
            writes.append(time.monotonic())
        # Keys still on their way.
        end = time.monotonic() + 0.3
        while time.monotonic() < end:
            r, _, _ = select.select([fd], [], [], 0.01)
            if r:
                data = os.read(fd, 64)
                keys.extend([time.monotonic()] * len(data))
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)
        with open(log, "w") as f:
            f.write(" ".join("%.9f" % t for t in writes) + "\n")
            f.write(" ".join("%.9f" % t for t in keys) + "\n")


def calibrate(cols):
    if TMUX is None:
        sys.exit("tmux is not installed")
    count = 3000
    with tempfile.TemporaryDirectory(prefix="tq-bench-cal-") as tmp:
        tmp = Path(tmp)
        log = tmp / "log"
        command = "exec %s %s --calibrate-writer %s %d" % (
            shlex.quote(sys.executable), shlex.quote(str(Path(__file__).resolve())),
            shlex.quote(str(log)), count)
        window = StampedWindow(command, dict(os.environ), cols, WIN_ROWS, tmp)
        sent = []
        try:
            begun = time.monotonic()
            next_key = begun + 0.5
            while not log.exists() and time.monotonic() < begun + 30:
                window.read()
                if time.monotonic() >= next_key and time.monotonic() < begun + 3.0:
                    sent.append(window.send("k"))
                    next_key += 0.05 + 0.013 * (len(sent) % 3)
                time.sleep(0.0005)
            time.sleep(0.2)
            window.read()
        finally:
            window.close()
        lines = log.read_text().split("\n")
        writes = [float(t) for t in lines[0].split()]
        keys = [float(t) for t in lines[1].split()]
    seen = [moment for moment, data in window.records for b in data if b == ord("x")]

    def summary(delays):
        delays = sorted(delays)
        if not delays:
            return "nothing measured"
        def pct(q):
            return delays[int(q * (len(delays) - 1))] * 1000
        return "median %.3f ms, 90 %% within %.3f ms, 99 %% within %.3f ms, worst %.3f ms (%d)" % (
            statistics.median(delays) * 1000, pct(0.90), pct(0.99), delays[-1] * 1000, len(delays))

    print("tmux timing path (no game)")
    print("  a character written in the window -> stamped by the benchmark's reader: %s"
          % summary([s - w for w, s in zip(writes, seen)]))
    if len(seen) != len(writes):
        print("  note: %d characters written, %d stamped" % (len(writes), len(seen)))
    print("  a key handed to the control client -> read in the window: %s"
          % summary([k - s for s, k in zip(sent, keys)]))
    if len(keys) != len(sent):
        print("  note: %d keys sent, %d arrived" % (len(sent), len(keys)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", default=None,
                    help="the game (default: the Linux build, or with --windows the x64 build)")
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--paragraphs", type=int, default=3)
    ap.add_argument("--cols", type=int, default=120,
                    help="width of the window; 0: a window that does not tell its size")
    ap.add_argument("--windows", action="store_true",
                    help="run a Windows build under Wine in a tmux window (implied by an "
                         "--exe ending in .exe)")
    ap.add_argument("--calibrate", action="store_true",
                    help="measure the tmux timing path of --windows instead (no game)")
    ap.add_argument("--stamp-to", help=argparse.SUPPRESS)
    ap.add_argument("--calibrate-writer", nargs=2, help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.stamp_to:
        stamp_to(args.stamp_to)
        return
    if args.calibrate_writer:
        calibrate_writer(args.calibrate_writer[0], int(args.calibrate_writer[1]))
        return
    if args.calibrate:
        calibrate(args.cols or 120)
        return
    windows = args.windows or (args.exe is not None and args.exe.lower().endswith(".exe"))
    exe = Path(args.exe or (WIN_DEFAULT_EXE if windows else DEFAULT_EXE))
    if not exe.is_file():
        sys.exit("no executable at %s (build the %s preset first)"
                 % (exe, "win64" if windows else "linux"))
    if windows:
        if args.cols < 2:
            sys.exit("a console window always has a size: --cols must be at least 2")
        wine = prepare_bench_wine()
        runs = [one_windows_run(wine, exe, args.paragraphs, args.cols) for _ in range(args.runs)]
        windows_report(exe, runs, args.cols)
        return

    runs = [one_run(exe, args.paragraphs, args.cols) for _ in range(args.runs)]

    def verdict(ok):
        return "ok" if ok else "OVER TARGET"

    print("textquest pacing benchmark: %s, %d run(s), window %s" %
          (exe, len(runs), "%d columns" % args.cols if args.cols else "of no size"))
    print()
    print("Paced output (ratio = measured / ideal, target <= 1.02)")
    for r in runs:
        for where, seconds, ratio in r["logo"]:
            print("  logo (%s): %.4f s for the 1600 characters, ideal 1.6 s; ratio %.4f  %s"
                  % (where, seconds * 1600 / 1599, ratio, verdict(ratio <= 1.02)))
        for seconds, ratio in r["separator"]:
            print("  separator: %.4f s for the 80 dashes, ideal 2.4 s; ratio %.4f  %s"
                  % (seconds * 80 / 79, ratio, verdict(ratio <= 1.02)))
        if not r["separator"]:
            print("  separator: not reached%s" % (" (%s)" % r["note"] if "note" in r else ""))
        for chars, seconds, ratio in r["paragraph"]:
            print("  smooth paragraph: %d characters in %.3f s, ideal %.3f s (25 ms each); "
                  "ratio %.4f  %s" % (chars, seconds * chars / (chars - 1), chars * 0.025, ratio,
                                      verdict(ratio <= 1.02)))
        if not r["paragraph"]:
            print("  smooth paragraph: not reached%s" % (" (%s)" % r["note"] if "note" in r else ""))
    print()
    print("CPU time during a 3-second key wait (target < 10 ms)")
    for r in runs:
        for ticks, sched in r["cpu"]:
            line = "  %.1f ms by utime+stime" % (ticks * 1000)
            if sched is not None:
                line += ", %.3f ms by schedstat" % (sched * 1000)
            worst = max(ticks, sched or 0.0)
            print(line + "  " + verdict(worst < 0.010))
    print()
    print("CPU time while printing (target: under 1 % of the printing time)")
    for r in runs:
        for what, cpu, seconds in r["printing cpu"]:
            share = cpu / seconds if seconds > 0 else 0.0
            print("  %s: %.3f ms in %.3f s (%.4f %%)  %s"
                  % (what, cpu * 1000, seconds, share * 100, verdict(share < 0.01)))
    print()
    print("A key one second into a smooth paragraph: its last character (target < 100 ms)")
    for r in runs:
        for seconds in r["finish"]:
            print("  %.3f ms  %s" % (seconds * 1000, verdict(seconds < 0.100)))
        if not r["finish"]:
            print("  not measured")
    print()
    print("Key press to the next printed character (target < 5 ms)")
    lat = []
    for r in runs:
        for where, seconds in r["latency"]:
            if seconds is None:
                print("  %s: no output within 2 s" % where)
                continue
            lat.append(seconds)
            print("  %s: %.3f ms  %s" % (where, seconds * 1000, verdict(seconds < 0.005)))
    if len(lat) > 1:
        print("  median %.3f ms, worst %.3f ms" % (statistics.median(lat) * 1000, max(lat) * 1000))
    print()
    print("Peak memory")
    for r in runs:
        print("  VmHWM %s" % (r["hwm"] or "unknown"))


if __name__ == "__main__":
    main()
