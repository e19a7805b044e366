"""The Linux build in surroundings that work against it.

Folders: a checkpoint is saved into a folder that refuses new files, onto a
read-only or a full file system, through symbolic links, over names taken
by a pipe or a folder. Each ends with a whole checkpoint, old or new, and
the player is told when it is the old one.

Surroundings: the output piped into a reader that goes away, signals that
end the game, Ctrl-Z and fg at a key wait, save files that are pipes, and
names that hold terminal control sequences.

The rows that need a mount (read-only and full file systems) and the ones
that need to drop privileges run only as root, and say so when skipped.
"""

import errno
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import unittest
from pathlib import Path

from tests import texts
from tests.constants import LOADING, NAME_QUESTION
from tests.e2e.drivers import HANG_GUARD, LINUX_EXE, PtyGame
from tests.e2e.e2e_support import (
    CHECKPOINT_FILES, NEW_GAME_PROMPT as NEW_GAME_QUESTION, NEW_SET, OLD_SET, OWN_NAMES,
    OWN_SUFFIXES, require_linux_build, write_old_checkpoint,
)

RESET = b"\x1b[0m"
WHITE = b"\x1b[0;97;40m"
NOBODY = 65534


def failure_line(why, old_whole=True):
    """The line a player reads when a checkpoint could not be saved."""
    return (NOT_SAVED + "%s. %s" % (why, OLD_WHOLE if old_whole else OLD_SPOILT)).encode()


NOT_SAVED = texts.text("game_texts", "not_saved")
OLD_WHOLE = texts.text("game_texts", "old_save_whole")
OLD_SPOILT = texts.text("game_texts", "old_save_spoilt")
FAILED = NOT_SAVED.encode()
NO_SPACE = texts.text("game_texts", "no_space")
READ_ONLY = texts.text("game_texts", "read_only")


def no_permission(file):
    return texts.text("game_texts", "write_to") + file + texts.text("game_texts", "forbidden")


def not_a_file(file):
    return file + texts.text("game_texts", "not_a_file")


def is_root():
    return os.geteuid() == 0


def mount(*args):
    """Runs mount; False when this machine does not allow it."""
    if not is_root() or shutil.which("mount") is None:
        return False
    return subprocess.run(["mount", *args], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def umount(path):
    subprocess.run(["umount", str(path)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _terminal_as_nobody():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def seen_files(directory):
    """The five checkpoint files as the game would read them (through links);
    None for one that is missing or no regular file."""
    out = {}
    for name in CHECKPOINT_FILES:
        p = Path(directory) / name
        out[name] = p.read_bytes() if p.is_file() else None
    return out


def leftovers(*folders):
    return sorted(str(Path(f) / n) for f in folders for n in os.listdir(f)
                  if n.endswith(OWN_SUFFIXES) or n in OWN_NAMES)


setUpModule = require_linux_build


class GameTestCase(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="tq-hostile-"))
        os.chmod(self.root, 0o755)
        self.addCleanup(self.cleanup)
        # A copy that any user may run.
        self.exe = self.root / "textquest"
        shutil.copy2(LINUX_EXE, self.exe)
        os.chmod(self.exe, 0o755)

    def cleanup(self):
        for p in [self.root, *self.root.rglob("*")]:
            try:
                if p.is_dir() and not p.is_symlink():
                    os.chmod(p, 0o755)
            except OSError:
                pass
        shutil.rmtree(self.root, True)

    def folder(self, name):
        d = self.root / name
        d.mkdir()
        os.chmod(d, 0o777)
        return d

    def start(self, cwd, as_nobody=False):
        game = PtyGame(self.exe, cwd, rows=50, cols=120, reader=False,
                       preexec=_terminal_as_nobody if as_nobody else None)
        self.addCleanup(game.close)
        return game

    def assert_terminal_restored(self, game):
        flags = game.lflag()
        self.assertTrue(flags & termios.ICANON, "line editing left off")
        self.assertTrue(flags & termios.ECHO, "echo left off")


class HostileFolderTest(GameTestCase):
    """Each row: a folder, the checkpoint of chapter 13 played into it, the
    files and the line the player sees afterwards."""

    def play_checkpoint(self, cwd, as_nobody=False):
        """Plays to the checkpoint and past it; returns what was printed
        after the key at the checkpoint's line."""
        game = self.start(cwd, as_nobody)
        at = game.to_autosave()
        game.send(b"k")
        # The next chapter's first paragraph waits for a key.
        game.next_key_wait(at + len(WHITE))
        after = bytes(game.out[at:])
        game.close()
        return after

    def check(self, cwd, after, expect, line, folders=()):
        """`expect` gives the five files as read afterwards; `line` the
        failure line, or None when the checkpoint was saved."""
        self.assertEqual(seen_files(cwd), expect)
        self.assertEqual(leftovers(cwd, *folders), [])
        if line is None:
            self.assertNotIn(FAILED, after)
        else:
            self.assertEqual(after.count(FAILED), 1, after)
            self.assertIn(line + b"\r\n", after)

    def test_a_read_only_folder_with_writable_files_is_saved_in_place(self):
        d = self.folder("locked")
        write_old_checkpoint(d)
        for name in os.listdir(d):
            os.chmod(d / name, 0o666)
        inodes = {n: os.stat(d / n).st_ino for n in CHECKPOINT_FILES}
        os.chmod(d, 0o555)
        if is_root():
            after = self.play_checkpoint(d, as_nobody=True)
        else:
            after = self.play_checkpoint(d)
        self.check(d, after, NEW_SET, None)
        self.assertEqual({n: os.stat(d / n).st_ino for n in CHECKPOINT_FILES}, inodes)

    def test_a_read_only_folder_missing_a_save_file_keeps_the_old_ones_and_says_so(self):
        d = self.folder("locked")
        write_old_checkpoint(d)
        os.unlink(d / "outdop_inv.txt")
        for name in os.listdir(d):
            os.chmod(d / name, 0o666)
        os.chmod(d, 0o555)
        after = self.play_checkpoint(d, as_nobody=is_root())
        self.check(d, after, {**OLD_SET, "outdop_inv.txt": None},
                   failure_line(no_permission("outdop_inv.txt")))

    def test_a_read_only_file_system_keeps_the_old_checkpoint_and_says_so(self):
        d = self.folder("ro")
        if not mount("-t", "tmpfs", "-o", "size=1m", "tmpfs", str(d)):
            self.skipTest("needs root and a tmpfs mount, which this machine does not allow")
        self.addCleanup(umount, d)
        os.chmod(d, 0o777)
        write_old_checkpoint(d)
        if not mount("-o", "remount,ro", str(d)):
            self.skipTest("the tmpfs could not be remounted read-only")
        after = self.play_checkpoint(d)
        self.check(d, after, OLD_SET, failure_line(READ_ONLY))

    def test_a_full_disk_keeps_the_old_checkpoint_and_says_so(self):
        d = self.folder("full")
        if not mount("-t", "tmpfs", "-o", "size=256k", "tmpfs", str(d)):
            self.skipTest("needs root and a tmpfs mount, which this machine does not allow")
        self.addCleanup(umount, d)
        write_old_checkpoint(d)
        with open(d / "filler", "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 4096)
            except OSError as e:
                self.assertEqual(e.errno, errno.ENOSPC)
        after = self.play_checkpoint(d)
        self.check(d, after, OLD_SET, failure_line(NO_SPACE))

    def test_symlinked_save_files_are_written_through_and_keep_their_modes(self):
        d = self.folder("game")
        store = self.folder("store")
        write_old_checkpoint(d)
        # One link relative, one absolute, each to a file with its own mode.
        for name, mode in (("outfile.txt", 0o640), ("Name_hero.txt", 0o604)):
            target = store / ("real_" + name)
            shutil.move(d / name, target)
            os.chmod(target, mode)
        os.symlink("../store/real_outfile.txt", d / "outfile.txt")
        os.symlink(str(store / "real_Name_hero.txt"), d / "Name_hero.txt")
        after = self.play_checkpoint(d)
        self.check(d, after, NEW_SET, None, folders=[store])
        self.assertEqual(os.readlink(d / "outfile.txt"), "../store/real_outfile.txt")
        self.assertEqual(os.readlink(d / "Name_hero.txt"), str(store / "real_Name_hero.txt"))
        self.assertEqual(os.stat(store / "real_outfile.txt").st_mode & 0o7777, 0o640)
        self.assertEqual(os.stat(store / "real_Name_hero.txt").st_mode & 0o7777, 0o604)

    def test_names_taken_by_a_pipe_or_a_folder_keep_the_old_checkpoint_and_say_so(self):
        for name, make in (("Name_hero.txt", os.mkfifo), ("outeqipment.txt", os.mkdir)):
            with self.subTest(name=name):
                d = self.folder("taken_" + name)
                write_old_checkpoint(d)
                os.unlink(d / name)
                make(d / name)
                # The load goes on without the file (a pipe does not hang it).
                after = self.play_checkpoint(d)
                self.check(d, after, {**OLD_SET, name: None}, failure_line(not_a_file(name)))
                self.assertTrue((d / name).exists())

    def test_a_file_that_refuses_to_be_replaced_keeps_the_whole_old_checkpoint(self):
        """A file of another user in a sticky folder, or an immutable one,
        in the middle of the set: the files before it are put back."""
        rows = [("sticky", "outeqipment.txt"), ("immutable", "outinventar.txt")]
        for how, name in rows:
            with self.subTest(how=how):
                if not is_root():
                    self.skipTest("needs root, to own files as two users")
                d = self.folder(how)
                write_old_checkpoint(d)
                if how == "sticky":
                    os.chmod(d, 0o1777)
                    for n in os.listdir(d):
                        if n != name:
                            os.chown(d / n, NOBODY, NOBODY)
                    after = self.play_checkpoint(d, as_nobody=True)
                else:
                    if shutil.which("chattr") is None or subprocess.run(
                            ["chattr", "+i", str(d / name)], stderr=subprocess.DEVNULL).returncode:
                        self.skipTest("no immutable files here")
                    self.addCleanup(subprocess.run, ["chattr", "-i", str(d / name)])
                    after = self.play_checkpoint(d)
                self.check(d, after, OLD_SET, failure_line(no_permission(name)))
                # And the next start finds nothing to finish.
                game = self.start(d, as_nobody=how == "sticky")
                game.next_key_wait(0)
                game.close()
                self.check(d, b"", OLD_SET, None)

    def test_names_the_save_needs_taken_by_a_folder_are_named_in_the_line(self):
        for name in ("save_set.pending", "outfile.txt.tmp"):
            with self.subTest(name=name):
                d = self.folder("taken_" + name)
                write_old_checkpoint(d)
                os.mkdir(d / name)
                after = self.play_checkpoint(d)
                self.assertEqual(seen_files(d), OLD_SET)
                self.assertIn(failure_line(not_a_file(name)) + b"\r\n", after)
                self.assertTrue((d / name).is_dir())

    def test_a_folder_removed_during_play_is_told_as_unknown(self):
        d = self.folder("gone")
        write_old_checkpoint(d)
        game = self.start(d)
        at = game.to_autosave()
        shutil.rmtree(d)
        game.send(b"k")
        game.next_key_wait(at + len(WHITE))
        after = bytes(game.out[at:])
        game.close()
        self.assertIn((texts.text("game_texts", "folder_gone") + "\r\n").encode(), after)
        self.assertNotIn(OLD_WHOLE.encode(), after)

    def test_a_link_out_of_the_folder_leaves_the_files_beside_its_target_alone(self):
        d = self.folder("game")
        outside = self.folder("outside")
        write_old_checkpoint(d)
        shutil.move(d / "outfile.txt", outside / "victim")
        os.symlink("../outside/victim", d / "outfile.txt")
        strangers = {"victim.tmp": b"not the game's", "victim.old": b"nor this"}
        for n, content in strangers.items():
            (outside / n).write_bytes(content)
        # A marker and a temporary planted for the linked file as well.
        (d / "save_set.pending").write_bytes(b"textquest save set\noutfile.txt\nend\n")
        (d / "outfile.txt.tmp").write_bytes(b"1 1 1")
        after = self.play_checkpoint(d)
        self.check(d, after, NEW_SET, None)
        self.assertEqual(sorted(os.listdir(outside)), ["victim", *sorted(strangers)])
        for n, content in strangers.items():
            self.assertEqual((outside / n).read_bytes(), content, n)


class HostileSurroundingsTest(GameTestCase):
    def test_output_into_a_reader_that_goes_away_restores_the_terminal(self):
        # textquest | head -c 200
        d = self.folder("piped")
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        r, w = os.pipe()
        proc = subprocess.Popen([str(self.exe)], stdin=slave, stdout=w, stderr=slave,
                                cwd=str(d), start_new_session=True,
                                preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(w)
        got = b""
        while len(got) < 200:
            ready, _, _ = select.select([r], [], [], HANG_GUARD)
            self.assertTrue(ready, "the game printed nothing")
            got += os.read(r, 200 - len(got))
        os.close(r)
        try:
            rc = proc.wait(timeout=HANG_GUARD)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        self.assertIn(rc, (-signal.SIGPIPE, 0))
        flags = termios.tcgetattr(slave)[3]
        self.assertTrue(flags & termios.ICANON, "line editing left off")
        self.assertTrue(flags & termios.ECHO, "echo left off")

    def test_signals_that_end_the_game_restore_the_terminal_first(self):
        for sig in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU,
                    signal.SIGVTALRM, signal.SIGPIPE, signal.SIGPROF):
            with self.subTest(signal=sig.name):
                game = self.start(self.folder(sig.name))
                game.next_key_wait(0)  # the title, in the key-wait mode
                os.kill(game.pid, sig)
                rc = game.proc.wait(timeout=HANG_GUARD)
                game.pump(0.2)
                self.assertEqual(rc, -sig)
                self.assert_terminal_restored(game)
                self.assertTrue(bytes(game.out).endswith(RESET), bytes(game.out[-40:]))

    # A stand-in for an interactive shell: it runs the game as a job in its
    # own process group in the foreground, reports when it stops (with the
    # terminal mode the game left), puts its own terminal mode back for its
    # prompt, and continues the game in the foreground on "fg".
    JOB_SHELL = r"""
import os, signal, sys, termios
exe, report, commands = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
own = termios.tcgetattr(0)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(exe, [exe])
try:
    os.setpgid(pid, pid)
    os.tcsetpgrp(0, pid)
except OSError:
    pass
lines = os.fdopen(commands)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.tcsetpgrp(0, os.getpgrp())
        left = termios.tcgetattr(0)[3]
        termios.tcsetattr(0, termios.TCSADRAIN, own)
        os.write(report, b"stopped %d\n" % left)
        if lines.readline().strip() != "fg":
            os.killpg(pid, signal.SIGKILL)
            break
        os.tcsetpgrp(0, pid)
        os.killpg(pid, signal.SIGCONT)
    else:
        os.write(report, b"ended\n")
        break
"""

    def test_ctrl_z_and_fg_at_a_key_wait_give_the_terminal_back_and_take_it_again(self):
        d = self.folder("job")
        report_r, report_w = os.pipe()
        command_r, command_w = os.pipe()
        master, slave = os.openpty()
        shell = subprocess.Popen(
            [sys.executable, "-c", self.JOB_SHELL, str(self.exe), str(report_w), str(command_r)],
            stdin=slave, stdout=slave, stderr=slave, cwd=str(d), start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0),
            pass_fds=(report_w, command_r))
        os.close(report_w)
        os.close(command_r)

        def cleanup():
            if shell.poll() is None:
                os.write(command_w, b"quit\n")
                try:
                    shell.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    shell.kill()
                    shell.wait()
            for fd in (report_r, command_w, master, slave):
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.addCleanup(cleanup)

        game = PtyGame.over(master, slave, shell)
        game.next_key_wait(0)  # the title's key wait

        game.send(b"\x1a")  # Ctrl-Z
        ready, _, _ = select.select([report_r], [], [], HANG_GUARD)
        self.assertTrue(ready, "the game did not stop")
        stopped = os.read(report_r, 100).split()
        self.assertEqual(stopped[0], b"stopped")
        left = int(stopped[1])
        self.assertTrue(left & termios.ICANON, "stopped with line editing off")
        self.assertTrue(left & termios.ECHO, "stopped with echo off")
        game.pump(0.2)
        self.assertTrue(bytes(game.out).endswith(RESET), bytes(game.out[-40:]))

        mark = len(game.out)
        os.write(command_w, b"fg\n")
        # Continued: the key wait is a key wait again, in the game's colour.
        game.until(game.in_key_read, "the key wait after fg", timeout=5)
        game.until(lambda: WHITE in game.out[mark:], "the colour after fg", timeout=5)
        game.send(b"k")  # one key, no Enter
        game.until(lambda: NEW_GAME_QUESTION in game.out[mark:], "the new-game question")

    def test_a_save_file_that_is_a_pipe_does_not_hang_the_load(self):
        for name in ("Name_hero.txt", "outinventar.txt", "text_setting.txt"):
            with self.subTest(name=name):
                d = self.folder("pipe_" + name)
                write_old_checkpoint(d)
                os.unlink(d / name)
                os.mkfifo(d / name)
                game = self.start(d)
                at = game.to_load()
                game.next_key_wait(at)  # the loading tip: the files were read
                self.assertIn(LOADING.encode(), bytes(game.out[at:]))
                game.close()

    def test_a_name_with_control_sequences_is_shown_harmless_when_loaded(self):
        d = self.folder("crafted")
        write_old_checkpoint(d)
        (d / "outfile.txt").write_bytes(b"13 3 250")
        (d / "Name_hero.txt").write_bytes(b"Vlad\x1b]0;pwned\x07\x1b[2J")
        game = self.start(d)
        mark = game.to_load()
        shown = b"Vlad^[]0;pwned^G^[[2J"
        for _ in range(8):  # the tip and the paragraphs before the name
            game.next_key_wait(mark)
            if shown in game.out:
                break
            mark = len(game.out)
            game.send(b"k")
        out = bytes(game.out)
        self.assertIn(shown, out)
        self.assertNotIn(b"\x1b]", out)
        self.assertNotIn(b"\x07", out)

    def test_a_typed_name_with_control_sequences_is_shown_harmless(self):
        game = self.start(self.folder("typed"))
        game.next_key_wait(0)
        game.send(b"k")
        game.until(lambda: NEW_GAME_QUESTION in game.out, "the new-game question")
        game.send(b"y\n")
        prompt = NAME_QUESTION.encode()
        game.until(lambda: prompt in game.out, "the name question")
        mark = len(game.out)
        game.send(b"Ann\x1b]0;pwned\x07 1\n")
        rogue = texts.text("hero_texts", "rogue")
        game.until(lambda: rogue.encode() in game.out[mark:], "the rogue's description")
        out = bytes(game.out)
        self.assertIn(("~Ann^[]0;pwned^G~ " + rogue).encode(), out)
        self.assertNotIn(b"\x1b]", out)
        self.assertNotIn(b"\x07", out)


if __name__ == "__main__":
    unittest.main()
