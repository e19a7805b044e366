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
"""

import argparse
import fcntl
import os
import re
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parents[1]
DEFAULT_EXE = Path(os.environ.get("TQ_BUILD_DIR", str(REPO_ROOT / "build"))) / "linux" / "textquest"

SGR_RE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")
LOGO_FIRST_ROW = b"\t       " + b"#" * 50
LOGO_CHARS = 32 * 50
DASHES = b"-" * 80
TITLE_LINE = "~Drakmoor~".encode()
NEW_GAME_Q = "Желаете начать новую игру(y/n):".encode()
LOAD_Q = "Желаете загрузить сохранение(y/n):".encode()
NAME_Q = "Введите имя своего героя:".encode()
CLASS_Q = "Выберите класс героя:".encode()
MODE_Q = "Будете ускоренно(1) читать или в плавно(0)?".encode()
GUARD = 30.0


class Game:
    """The game in a pseudo-terminal; every byte is stamped with the moment it
    was read from the master side. Single-threaded: output is only read
    while the benchmark waits, which it does through `pump`."""

    def __init__(self, exe, cwd, cols=120):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", 50 if cols else 0, cols, 0, 0))
        env = dict(os.environ)
        env.setdefault("TERM", "xterm")
        self.proc = subprocess.Popen(
            [str(exe)], stdin=self.slave, stdout=self.slave, stderr=self.slave, cwd=str(cwd),
            env=env, start_new_session=True, close_fds=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.data = bytearray()
        self.stamps = []  # arrival time of each byte of self.data

    def pump(self, timeout):
        """Reads whatever arrives within `timeout` seconds (returns after the
        first chunk)."""
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return False
        chunk = os.read(self.master, 65536)
        now = time.perf_counter()
        self.data += chunk
        self.stamps.extend([now] * len(chunk))
        return True

    def mode(self):
        """'key wait' (a read that waits for one key), 'printing' (paced text
        that a key may finish: keys unechoed, reads that never wait), or
        'other'."""
        attrs = termios.tcgetattr(self.slave)
        flags, cc = attrs[3], attrs[6]
        if flags & (termios.ICANON | termios.ECHO):
            return "other"
        return "key wait" if cc[termios.VMIN] >= 1 else "printing"

    def in_key_wait(self):
        return self.mode() == "key wait"

    def wait_for(self, pattern, start=0, timeout=GUARD):
        deadline = time.perf_counter() + timeout
        while True:
            i = self.data.find(pattern, start)
            if i >= 0:
                return i
            if time.perf_counter() > deadline or self.proc.poll() is not None:
                return -1
            self.pump(0.01)

    def wait_key_wait(self, timeout=GUARD):
        deadline = time.perf_counter() + timeout
        while not self.in_key_wait():
            if time.perf_counter() > deadline or self.proc.poll() is not None:
                return False
            self.pump(0.001)
        # Everything printed before the wait is already in the terminal.
        while self.pump(0.0):
            pass
        return True

    def send(self, data):
        os.write(self.master, data)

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
        if self.proc.poll() is None:
            self.send(b"\x03")
            try:
                self.proc.wait(timeout=2)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        os.close(self.master)
        os.close(self.slave)


def span(game, first, last):
    return game.stamps[last] - game.stamps[first]


def logo_ratio(game, search_from):
    """Finds a complete logo after `search_from`; returns (seconds, ratio, end)."""
    at = game.wait_for(LOGO_FIRST_ROW, search_from)
    if at < 0:
        return None
    first = at + len(b"\t       ")
    # The logo ends with the 32nd row: wait for the colour change after it.
    rows_end = first
    for _ in range(32):
        rows_end = game.wait_for(b"\r\n", rows_end)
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
            if not game.wait_key_wait():
                return res
            # A blocking wait should cost next to nothing.
            before = game.cpu()
            time.sleep(3.0)
            after = game.cpu()
            res["cpu"].append((after[0] - before[0],
                               None if before[1] is None else after[1] - before[1]))
            res["latency"].append(("title key wait", game.key_latency()))

            if game.wait_for(NEW_GAME_Q) < 0:
                return res
            game.send(b"n\n")
            if game.wait_for(LOAD_Q) < 0:
                return res
            mark = len(game.data)
            game.send(b"y\n")
            logo = logo_ratio(game, mark)
            if logo:
                res["logo"].append(("loading screen", logo[0], logo[1]))
            if not game.wait_key_wait():
                return res
            res["latency"].append(("loading tip", game.key_latency()))

            # Chapter 1: character creation of a rogue, whose lines end with
            # a separator.
            if game.wait_for(NAME_Q) < 0:
                res["note"] = "chapter 1 did not ask for the name"
                return res
            game.send("Иван\n".encode())
            if game.wait_for(CLASS_Q) < 0:
                return res
            mark = len(game.data)
            game.send(b"1\n")
            begun = game.wait_for(b"--", mark)
            before = game.cpu()
            at = game.wait_for(DASHES, mark)
            if at >= 0:
                after = game.cpu()
                seconds = span(game, at, at + 79)
                res["separator"].append((seconds, seconds / (79 * 0.030)))
                if begun >= 0:
                    res["printing cpu"].append(("separator", cpu_seconds(after) - cpu_seconds(before),
                                                span(game, begun, at + 79)))

            # Smooth reading from here on.
            at = game.wait_for(MODE_Q, mark)
            if at < 0:
                res["note"] = "the reading-mode question was not reached"
                return res
            game.send(b"0\n")
            start = game.wait_for(b"0\r\n", at) + 3
            before = game.cpu()
            for _ in range(paragraphs):
                if not game.wait_key_wait():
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
                    if game.wait_key_wait():
                        res["finish"].append(game.stamps[-1] - pressed)
            res["hwm"] = game.status("VmHWM")
        finally:
            if res["hwm"] is None and game.proc.poll() is None:
                res["hwm"] = game.status("VmHWM")
            game.close()
    return res


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", default=str(DEFAULT_EXE))
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--paragraphs", type=int, default=3)
    ap.add_argument("--cols", type=int, default=120,
                    help="width of the window; 0: a window that does not tell its size")
    args = ap.parse_args()
    exe = Path(args.exe)
    if not exe.is_file():
        sys.exit("no executable at %s (build the linux preset first)" % exe)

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
