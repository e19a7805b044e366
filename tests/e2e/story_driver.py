"""Plays long stretches of the story through the real executables.

A player here reads the screen and answers only what the game is waiting for:
the questions of a route (given in order, each with the text that must be on
the screen when it is answered), every battle turn (with the zone that suits
the enemy on the screen), every powder offer (by a healing policy) and, in a
terminal, every key wait. The games run on a fixed clock (FixedClock of
e2e_support) that moves one second before every answer and key, and only
then: every throw of the dice is fixed by the route, whatever the machine's
speed. Several games can be played in lock step on one clock, each answer
sent to all of them at once, so that games with the same C runtime throw
alike and must print alike.

After a run, the helpers at the end of this module read the whole output
again: where each chapter begins, which battles were fought, what the powder
offers showed and what HP the hero had at each checkpoint.

Only the Python standard library is used.
"""

import os
import re
import subprocess
import threading
import time
from pathlib import Path

from tests import texts
from tests.constants import AUTOSAVE, HEAL_MORE_QUESTION, HOPELESS_ZONE_QUESTION
from tests.e2e.drivers import HANG_GUARD, PtyGame
from tests.e2e.e2e_support import SGR_RE, snapshot

# The inventory's and the powder's lines, from their one copy.
SLOT = texts.text("hero_texts", "slot")
EMPTY = texts.text("hero_texts", "empty")
POWDER_NAME = texts.text("hero_texts", "powder")
COUNT = texts.text("hero_texts", "count")
HEAL_OFFER = texts.text("hero_texts", "heal_offer")
HEALED = texts.text("hero_texts", "healed")


# --- The games ------------------------------------------------------------------

class _Buffer:
    """Everything a game has printed, in one growing piece."""

    def _init_buffer(self):
        self._data = bytearray()
        self._last = time.monotonic()
        self._lock = threading.Lock()

    def _append(self, data):
        with self._lock:
            self._data += data
            self._last = time.monotonic()

    def size(self):
        with self._lock:
            return len(self._data)

    def find(self, pattern, start=0):
        with self._lock:
            return self._data.find(pattern, start)

    def tail(self, n):
        with self._lock:
            return bytes(self._data[-n:]) if n > 0 else b""

    def output(self):
        with self._lock:
            return bytes(self._data)

    def quiet_for(self):
        with self._lock:
            return time.monotonic() - self._last


class StoryPty(_Buffer, PtyGame):
    """The Linux build in a pseudo-terminal (see PtyGame), with its output
    also kept in one piece so that a long game can be searched cheaply. The
    window reports no size, so the game breaks no line itself."""

    def __init__(self, exe, cwd, env=None):
        self._init_buffer()
        PtyGame.__init__(self, exe, cwd, env=env, rows=0, cols=0)

    def _keep(self, data):
        self._append(data)

    def output(self):
        return _Buffer.output(self)

    def quiet_for(self):
        return _Buffer.quiet_for(self)


class PipeGame(_Buffer):
    """A build with its standard input and output on pipes, in a session of
    its own: there is no terminal, so key waits return at once and no colours
    are written."""

    def __init__(self, argv, cwd, env=None):
        self._init_buffer()
        self.proc = subprocess.Popen([str(a) for a in argv], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     cwd=str(cwd), env=env, start_new_session=True)
        self._reader = threading.Thread(target=self._read_loop, daemon=True)
        self._reader.start()

    def _read_loop(self):
        fd = self.proc.stdout.fileno()
        while True:
            try:
                data = os.read(fd, 65536)
            except OSError:
                return
            if not data:
                return
            self._append(data)

    def in_key_read(self):
        return False

    def drained(self):
        return True

    def send(self, data):
        try:
            self.proc.stdin.write(data)
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            pass

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=HANG_GUARD):
        try:
            rc = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end; tail: %r" % self.tail(600))
        self._reader.join(timeout=5)
        return rc

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except (OSError, ValueError):
                pass
        self._reader.join(timeout=5)


# --- How each build writes text ---------------------------------------------------

class Encoding:
    def __init__(self, codec, newline):
        self.codec, self.newline = codec, newline

    def __call__(self, text):
        return text.replace("\n", self.newline).encode(self.codec)

    def decode(self, data):
        return data.decode(self.codec).replace(self.newline, "\n")


IN_TERMINAL = Encoding("utf-8", "\r\n")  # the terminal turns each line end into CR LF
LINUX_PIPE = Encoding("utf-8", "\n")
WINDOWS_PIPE = Encoding("cp1251", "\r\n")


def plain_text(data, encoding):
    """The output as text: colours dropped, line ends as LF."""
    return encoding.decode(SGR_RE.sub(b"", data))


# --- What a battle looks like -------------------------------------------------------

# The banner of each enemy kind and the zone that hurts it most surely: the
# strike that never misses, or misses least. Hörk's three bouts share one
# banner and are told apart by their order.
def battle(name):
    """A line of the battles, from its one copy (tests/data/texts/battle_texts.txt)."""
    return texts.text("battle_texts", name)


BANNERS = [(battle(name), kind) for name, kind in [
    ("hobgoblin", 1),
    ("hydroponi", 2),
    ("dinokhrest", 3),
    ("bhut", 5),
    ("bukhalts", 6),
    ("rabbits", 7),
    ("young_kaliz", 8),
    ("middle_kaliz", 9),
    ("elder_kaliz", 10),
    ("guard", 11),
    ("wolf", 12),
    ("harry", 13),
    ("bear", 14),
    ("kumar", 15),
    ("robber", 16),
    ("moll", 17),
    ("hork", 18),
    ("drunk", "drunk"),  # the brawl of chapter 6
]]
HORK = 18
BEST_ZONE = {1: 1, 2: 2, 3: 3, 5: 2, 6: 1, 7: 2, 8: 2, 9: 1, 10: 2, 11: 2, 12: 2, 13: 2,
             14: 3, 15: 1, 16: 2, 17: 1, 18: 1, 19: 1, 20: 3, "drunk": 1, None: 1}
BANNER_RE = re.compile("\t\t\t\t(%s)\n" % "|".join(re.escape(b) for b, _ in BANNERS))
KIND_OF_BANNER = dict(BANNERS)


# --- A route ------------------------------------------------------------------------

class Expect:
    """Text that must appear next, before the next question of the route."""

    def __init__(self, data, what=None):
        self.data, self.what = data, what or data

    def __repr__(self):
        return "the text %r" % (self.what,)


class Answer:
    """A question of the route: the output must end with `prompt` (the
    question as the game prints it, up to where it reads), then `reply` and
    Enter are typed."""

    def __init__(self, prompt, reply, what=None):
        self.prompt, self.reply, self.what = prompt, reply, what or prompt

    def __repr__(self):
        return "the question %r (to answer %r)" % (self.what, self.reply)


def route_steps(route, encoding, coloured):
    """A route fixture's texts and questions as the player follows them, in
    the bytes one build prints them (route_fixture.read_route)."""
    steps = []
    for s in route.steps:
        data = s.as_bytes(encoding, coloured=coloured)
        if s.kind in ("say", "autosave"):
            steps.append(Expect(data, s.plain()))
        elif s.kind != "answer":
            steps.append(Answer(data, s.reply, s.plain()))
    return steps


class Prompts:
    """Builds the bytes of texts and questions as one build prints them; with
    colours in a terminal, without them on pipes."""

    def __init__(self, encoding, coloured):
        self.enc, self.coloured = encoding, coloured

    def colour(self, sgr_bytes):
        return sgr_bytes if self.coloured else b""

    def text(self, text, colour=None, after=None):
        return self.colour(colour or b"") + self.enc(text) + self.colour(after or b"")

    def question(self, text, cyan, white):
        """Colour 3, the question, colour 15, the reader's blank."""
        return self.colour(cyan) + self.enc(text) + self.colour(white) + b" "

    def typed_in_cyan(self, text, cyan):
        """Colour 3, the question, the reader's blank; white only after the answer."""
        return self.colour(cyan) + self.enc(text) + b" "


# --- Healing policies ---------------------------------------------------------------

class OfferContext:
    def __init__(self, chapter, call_in_chapter, heals_in_call, hp, powder):
        self.chapter, self.call_in_chapter = chapter, call_in_chapter
        self.heals_in_call, self.hp, self.powder = heals_in_call, hp, powder


class HealToCap:
    """Heals while the hero is below the cap. The game offers the powder only
    to a hero below it, so the first unit of an offer is always taken: the
    last HP on the screen may be older than the wound of a finishing blow.
    After that the HP a unit brought decides."""

    def __init__(self, cap):
        self.cap = cap

    def decide(self, ctx):
        if ctx.powder is not None and ctx.heals_in_call == 0:
            return "y"
        return "y" if ctx.hp < self.cap else "n"


class HealExactly:
    """Takes exactly `units` units at every offer: the hero's wound decides
    nothing, so the powder left over does not depend on the dice."""

    def __init__(self, units):
        self.units = units

    def decide(self, ctx):
        return "y" if ctx.heals_in_call < self.units else "n"


class HealOnceIn:
    """One unit at the first offer of each chapter named, nothing elsewhere."""

    def __init__(self, chapters):
        self.chapters = set(chapters)

    def decide(self, ctx):
        wanted = ctx.chapter in self.chapters and ctx.call_in_chapter == 0
        return "y" if wanted and ctx.heals_in_call == 0 else "n"


# --- The player ---------------------------------------------------------------------

KEY_SETTLE = 0.01  # quiet before a key press: the reader has taken what came before


class Action:
    def __init__(self, kind, data, size, info=None):
        self.kind, self.data, self.size, self.info = kind, data, size, info

    def same_as(self, other):
        return (self.kind, self.data) == (other.kind, other.data)

    def __repr__(self):
        return "%s %r at %d" % (self.kind, self.data, self.size)


class HeroDied(AssertionError):
    """The dice killed the hero in a battle that a route cannot make safe."""


class Diverged(AssertionError):
    """Games played in lock step no longer show the same screen."""


class Player:
    """Plays one game along a route. `poll` looks at the screen and says what
    the game waits for, if anything; `commit` does it."""

    def __init__(self, game, encoding, coloured, steps, healing, start_chapter,
                 folder=None, name="game"):
        self.game, self.enc, self.coloured = game, encoding, coloured
        self.steps, self.healing, self.name = list(steps), healing, name
        self.start_chapter, self.folder = start_chapter, folder
        self.step = 0
        self.cursor = 0        # the route has been followed up to here
        self.answered = 0      # output up to here has had its answer
        self.scanned = 0
        self.kind = None       # the enemy of the battle going on
        self.hork_bouts = 0
        self.autosaves = 0
        self.calls_in_chapter = {}
        self.heals_in_call = 0
        self.heal_end = 0
        self.sent = []         # (kind, data) of every answer and key, in order
        self.checkpoint_files = []  # the save files after each checkpoint (terminal only)
        # A battle reads its zone after the reader's blank; the hopeless fight
        # of chapter 1 and the brawl of chapter 6 read theirs right after the
        # prompt.
        self.zone_re = re.compile(
            re.escape(encoding(battle("zone_start"))) + rb"[^\r\n]*\): $|"
            + re.escape(encoding(HOPELESS_ZONE_QUESTION)) + b"$|"
            + re.escape(encoding(battle("zone_brawl"))) + b"$")
        self.offer_re = re.compile(re.escape(encoding(HEAL_OFFER))
                                   + rb"(\d+)" + re.escape(b")?(y/n):") + b"$")
        self.more_re = re.compile(re.escape(encoding(HEAL_MORE_QUESTION + "\n")) + b"$")
        self.hp_mark = encoding(battle("hero_hp"))
        self.autosave_mark = encoding(AUTOSAVE + "\n")
        self.extra_list_mark = encoding(SLOT + "3" + EMPTY)
        self.banner_marks = [(encoding("\t\t\t\t%s\n" % b), k) for b, k in BANNERS]

    # what the route waits for --------------------------------------------------
    def pending_step(self):
        return self.steps[self.step] if self.step < len(self.steps) else None

    def finished_route(self):
        return self.step >= len(self.steps)

    def _follow_texts(self):
        while isinstance(self.pending_step(), Expect):
            at = self.game.find(self.pending_step().data, self.cursor)
            if at < 0:
                return
            self.cursor = at + len(self.pending_step().data)
            self.step += 1

    def _scan(self, upto):
        """Banners and checkpoints printed since the last look."""
        if upto <= self.scanned:
            return
        with self.game._lock:
            region = bytes(self.game._data[max(0, self.scanned - 200):upto])
        base = max(0, self.scanned - 200)
        hits = []
        for mark, kind in self.banner_marks:
            start = 0
            while True:
                at = region.find(mark, start)
                if at < 0:
                    break
                if base + at >= self.scanned:
                    hits.append((base + at, kind))
                start = at + 1
        start = 0
        while True:
            at = region.find(self.autosave_mark, start)
            if at < 0:
                break
            if base + at >= self.scanned:
                hits.append((base + at, "autosave"))
            start = at + 1
        for _, kind in sorted(hits, key=lambda h: h[0]):
            if kind == "autosave":
                self.autosaves += 1
            elif kind == HORK:
                self.hork_bouts += 1
                self.kind = HORK + self.hork_bouts - 1
            else:
                self.kind = kind
        self.scanned = upto

    def chapter(self):
        return self.start_chapter + self.autosaves

    def _last_hp(self, before):
        with self.game._lock:
            at = self.game._data.rfind(self.hp_mark, 0, before)
            if at < 0:
                return None
            m = re.match(rb"-?\d+", bytes(self.game._data[at + len(self.hp_mark):at + 40]))
        return int(m.group(0)) if m else None

    def poll(self):
        """The answer the game waits for now, or None."""
        if not self.game.running():
            self._follow_texts()
            return None
        self._follow_texts()
        size = self.game.size()
        step = self.pending_step()
        if isinstance(step, Answer):
            if self.game.tail(len(step.prompt)) == step.prompt and \
                    size - len(step.prompt) >= self.cursor and size > self.answered:
                return Action("answer", step.reply.encode(self.enc.codec) + b"\n", size)
        if size > self.answered:
            tail = self.game.tail(min(700, size - self.answered))
            if self.coloured:
                tail = SGR_RE.sub(b"", tail)
            if self.zone_re.search(tail):
                self._scan(size)
                zone = BEST_ZONE[self.kind]
                return Action("zone", b"%d\n" % zone, size, info=self.kind)
            m = self.offer_re.search(tail)
            if m:
                self._scan(size)
                new_call = self.game.find(self.extra_list_mark, self.heal_end) >= 0
                calls = self.calls_in_chapter.get(self.chapter(), 0)
                ctx = OfferContext(self.chapter(), calls - (0 if new_call else 1),
                                   0 if new_call else self.heals_in_call,
                                   self._last_hp(size), int(m.group(1)))
                reply = self.healing.decide(ctx)
                return Action("offer", reply.encode() + b"\n", size, info=new_call)
            if self.more_re.search(tail):
                self._scan(size)
                calls = self.calls_in_chapter.get(self.chapter(), 0)
                ctx = OfferContext(self.chapter(), calls - 1, self.heals_in_call,
                                   self._last_hp(size), None)
                reply = self.healing.decide(ctx)
                return Action("more", reply.encode() + b"\n", size)
        if self.game.in_key_read() and self.game.quiet_for() >= KEY_SETTLE and \
                self.game.drained():
            return Action("key", b"k", size)
        return None

    def commit(self, action):
        self.sent.append((action.kind, action.data))
        if action.kind == "key":
            self._press_key(action)
            return
        if action.kind == "answer":
            self.cursor = action.size
            self.step += 1
        elif action.kind == "offer":
            if action.info:  # a new offer: the extra inventory was listed before it
                ch = self.chapter()
                self.calls_in_chapter[ch] = self.calls_in_chapter.get(ch, 0) + 1
                self.heals_in_call = 0
            if action.data.startswith(b"y"):
                self.heals_in_call += 1
            self.heal_end = action.size
        elif action.kind == "more":
            self.heal_end = action.size
        self.answered = action.size
        self.game.send(action.data)

    def _press_key(self, action):
        tail = SGR_RE.sub(b"", self.game.tail(200)) if self.coloured else self.game.tail(200)
        at_checkpoint = tail.endswith(self.autosave_mark)
        self.game.send(action.data)
        # The game takes the key and prints on; after a checkpoint's key the
        # colour comes first, then the files are written, then the next text.
        deadline = time.monotonic() + HANG_GUARD
        while True:
            new = self.game.tail(max(0, self.game.size() - action.size))
            if SGR_RE.sub(b"", new):
                break
            if not self.game.running() or time.monotonic() > deadline:
                if at_checkpoint:
                    break
                if not self.game.running():
                    return
                raise AssertionError("%s: nothing after a key press; tail: %r"
                                     % (self.name, self.game.tail(600)))
            time.sleep(0.002)
        if at_checkpoint and self.folder is not None:
            self.checkpoint_files.append(snapshot(self.folder))

    def describe(self):
        return "%s waits for %r; it printed (tail): %r" % (
            self.name, self.pending_step(), self.game.tail(900))


def _first_difference(outputs):
    a, b = outputs[0], outputs[1]
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    start = max(0, a.rfind(b"\n", 0, max(0, at - 150)))
    return "first: %r; second: %r" % (a[start:at + 80], b[start:at + 80])


def play(players, clock, lockstep=False, whole_guard=900.0, stop_when_done=False):
    """Plays the games to their ends (or, with `stop_when_done`, until their
    routes are done). `clock` is the FixedClock the games were started on: it
    moves one second before every round of answers, while every game waits,
    so no throw ever falls on the moment it moves. With `lockstep`, every
    answer goes to all games at once and their outputs are compared at each
    answer."""
    started = time.monotonic()
    progress = started
    sizes = None
    synced = 0
    while True:
        now = time.monotonic()
        current = [p.game.size() for p in players]
        if current != sizes:
            sizes, progress = current, now
        running = [p.game.running() for p in players]
        if stop_when_done:
            for p in players:
                p._follow_texts()
            if all(p.finished_route() for p in players):
                return
        if not any(running):
            for p in players:
                p.game.wait_exit()
                p._follow_texts()
            break
        actions = [p.poll() if r else None for p, r in zip(players, running)]
        if all(a is not None for a in actions):
            if lockstep and len(players) > 1:
                first = actions[0]
                outputs = [p.game.tail(p.game.size() - synced) for p in players]
                if any(not a.same_as(first) for a in actions) or \
                        any(o != outputs[0] for o in outputs) or \
                        any(p.game.size() != players[0].game.size() for p in players):
                    raise Diverged("the games no longer agree after %d bytes: %s; %s"
                                   % (synced, " / ".join(map(repr, actions)),
                                      _first_difference(outputs)))
                synced = players[0].game.size()
            clock.advance()
            for p, a in zip(players, actions):
                p.commit(a)
            progress = time.monotonic()
            continue
        if lockstep and len(players) > 1 and not all(running) and any(running):
            if now - progress > HANG_GUARD:
                raise Diverged("one game ended and another did not: %s"
                               % " / ".join(p.describe() for p in players))
        if now - progress > HANG_GUARD:
            raise AssertionError("no progress: " + " / ".join(p.describe() for p in players))
        if now - started > whole_guard:
            raise AssertionError("the run as a whole takes too long: "
                                 + " / ".join(p.describe() for p in players))
        time.sleep(0.003)
    for p in players:
        if not p.finished_route():
            text = p.game.output()
            if p.enc(battle("hero_dies")) in text:
                raise HeroDied("%s: the hero died in battle before %r"
                               % (p.name, p.pending_step()))
            raise AssertionError("%s ended before the route was done: %s" % (p.name, p.describe()))


# --- Reading a finished run ---------------------------------------------------------

AUTOSAVE_TEXT = AUTOSAVE + "\n"
EXTRA_LIST_RE = re.compile(re.escape(SLOT + "1") + "(%s|%s)" % (re.escape(POWDER_NAME), re.escape(EMPTY))
                           + re.escape(COUNT) + r"(\d+)\n"
                           + re.escape("".join(SLOT + n + EMPTY + COUNT + "0\n" for n in "23")))
HEAL_RE = re.compile(re.escape(HEALED) + r"(-?\d+)\n" + re.escape(HEAL_MORE_QUESTION) + r"\n")
HERO_HP_RE = re.compile(re.escape(battle("hero_hp")) + r"(-?\d+)")
FULL_HP_TEXT = texts.text("hero_texts", "no_need") + "\n"


class Chapters:
    """The chapters of a run, told apart by the checkpoint messages: chapter
    `start` runs to the first one, the next chapter to the second, and so on."""

    def __init__(self, text, start):
        self.text, self.start = text, start
        self.autosaves = [m.start() for m in re.finditer(re.escape(AUTOSAVE_TEXT), text)]
        bounds = [0] + [a + len(AUTOSAVE_TEXT) for a in self.autosaves] + [len(text)]
        self.spans = {start + i: (bounds[i], bounds[i + 1]) for i in range(len(bounds) - 1)}

    def of(self, chapter):
        a, b = self.spans[chapter]
        return self.text[a:b]

    def chapter_at(self, pos):
        for ch, (a, b) in self.spans.items():
            if a <= pos < b:
                return ch
        return None

    def battles(self, chapter):
        """The enemy kinds fought in a chapter, in order."""
        kinds = []
        hork = 0
        for m in BANNER_RE.finditer(self.of(chapter)):
            kind = KIND_OF_BANNER[m.group(1)]
            if kind == HORK:
                kind = HORK + hork
                hork += 1
            kinds.append(kind)
        return kinds


def powder_offers(chapters, first_chapter, start_powder, gains):
    """Walks the powder offers from `first_chapter` on. `gains` lists, in
    story order, (chapter, text, amount): the powder the story adds, placed at
    a text printed after the previous offer and before the next one. Returns
    [(chapter, shown, expected, what follows the list)] for every offer, and
    the powder there must be at each checkpoint, by chapter number written."""
    text = chapters.text
    begin = chapters.spans[first_chapter][0]
    events = []
    for ch, mark, amount in gains:
        a, b = chapters.spans[ch]
        at = text.find(mark, a, b)
        if at < 0:
            raise AssertionError("chapter %d never printed %r, where powder is added" % (ch, mark))
        events.append((at, "gain", amount))
    for m in HEAL_RE.finditer(text, begin):
        events.append((m.start(), "use", 1))
    for m in EXTRA_LIST_RE.finditer(text, begin):
        events.append((m.start(), "offer", m))
    for i, at in enumerate(chapters.autosaves):
        events.append((at, "checkpoint", chapters.start + i + 1))
    events.sort(key=lambda e: e[0])
    powder = start_powder
    offers, at_checkpoint = [], {}
    for at, what, value in events:
        if what == "gain":
            powder += value
        elif what == "use":
            powder -= 1
        elif what == "offer":
            shown = int(value.group(2)) if value.group(1) == POWDER_NAME else 0
            offers.append((chapters.chapter_at(at), shown, powder,
                           text[value.end():value.end() + 60]))
        else:
            at_checkpoint[value] = powder
    return offers, at_checkpoint


def extra_inventory_file(powder):
    first = b"1 %d\n" % powder if powder > 0 else b"0 0\n"
    return first + b"0 0\n0 0\n"


# The finishing blows that end a battle at once, before the turn's HP line:
# the enemy's attack of that turn has been taken but is not shown. The
# damage that attack can do, by enemy kind.
FINISHING_TEXTS = {
    battle("hobgoblin_finishing"): (1,),
    battle("dinokhrest_finishing"): (3,),
    battle("kaliz_finishing"): (8, 9, 10),
}
UNSEEN_ATTACK = {1: (2, 13), 3: (7, 10), 8: (0, 13), 9: (3, 7), 10: (2, 5)}


class HpRange:
    """What is known of the hero's HP: between `low` and `high`."""

    def __init__(self, low, high=None):
        self.low, self.high = low, low if high is None else high

    def exact(self):
        return self.low == self.high

    def __contains__(self, hp):
        return self.low <= hp <= self.high

    def __repr__(self):
        return str(self.low) if self.exact() else "%d..%d" % (self.low, self.high)


def hp_chain(chapters, first_chapter, start_hp, cap=None, resets=None):
    """Follows the hero's HP through every line that shows it, from
    `first_chapter` on. A battle can only lower it; a heal adds 70, up to the
    cap (for the creator, whose cap is the game's own, up to his first HP);
    a finishing blow that ends a battle at once leaves the last turn's wound
    unseen, so the HP is then known only within the reach of that attack,
    until the powder's offer tells: its line for a hero who needs none is
    said only at the cap.
    `resets` names HP that the story sets (checkpoint number: HP) in the
    chapter before that checkpoint. Returns what is known of the HP at each
    checkpoint, and the faults found."""
    text = chapters.text
    begin = chapters.spans[first_chapter][0]
    resets = resets or {}
    events = [(m.start(), "hp", m) for m in HERO_HP_RE.finditer(text, begin)]
    events += [(m.start(), "banner", m) for m in BANNER_RE.finditer(text, begin)]
    for finishing, kinds in FINISHING_TEXTS.items():
        at = text.find(finishing, begin)
        while at >= 0:
            events.append((at, "finish", kinds))
            at = text.find(finishing, at + 1)
    for i, at in enumerate(chapters.autosaves):
        events.append((at, "checkpoint", chapters.start + i + 1))
    at = text.find(FULL_HP_TEXT, begin)
    while at >= 0:
        events.append((at, "full", None))
        at = text.find(FULL_HP_TEXT, at + 1)
    events.sort(key=lambda e: e[0])
    hp, kind, faults, at_checkpoint = HpRange(start_hp), None, [], {}
    top = cap if cap is not None else 99999
    for at, what, value in events:
        if what == "full":
            if top not in hp:
                faults.append("no powder needed at %d, but the HP is %r, not %d" % (at, hp, top))
            hp = HpRange(top)
        elif what == "checkpoint":
            if value in resets:
                hp = HpRange(resets[value])
            at_checkpoint[value] = hp
        elif what == "banner":
            kind = KIND_OF_BANNER[value.group(1)]
        elif what == "finish":
            if kind not in value:
                faults.append("a finishing text for kinds %s in a battle of kind %s at %d"
                              % (value, kind, at))
                continue
            least, most = UNSEEN_ATTACK[kind]
            hp = HpRange(hp.low - most, hp.high - least)
        else:
            shown = int(value.group(1))
            if text.startswith("\n" + HEAL_MORE_QUESTION + "\n", value.end()):
                if shown == top and hp.high + 70 >= top:
                    pass
                elif not (hp.low + 70 <= shown <= hp.high + 70) or shown > top:
                    faults.append("a heal from %r showed %d at %d" % (hp, shown, at))
            elif shown > hp.high:
                faults.append("HP rose from %r to %d outside a heal at %d" % (hp, shown, at))
            hp = HpRange(shown)
    return at_checkpoint, faults


PUNK = "-" * 80


def mask_dice(text):
    """The text with what the dice decide taken out: every battle from its
    banner to the separator, list or banner after it becomes one marker, and
    the HP a heal reaches is masked (how many units are taken is not)."""
    text = text.replace(PUNK, PUNK + "\n")
    out, in_battle = [], False
    for line in text.split("\n"):
        if BANNER_RE.match(line + "\n"):
            out.append(line)
            out.append("<battle>")
            in_battle = True
            continue
        if in_battle:
            if line.startswith(PUNK) or line.startswith(SLOT):
                in_battle = False
            else:
                continue
        out.append(re.sub("(" + re.escape(HEAL_OFFER) + r"\d+\)\?\(y/n\):" + re.escape(HEALED) + r")-?\d+",
                          r"\1<hp>", line))
    return "\n".join(out)


def files_in(folder):
    return snapshot(Path(folder))
