"""The routes that the in-process tests (tests/app) and the end-to-end tests
both play, read from their one copy: tests/data/routes/<route>.txt. The
format is described in tests/data/routes/README.md; the C++ reader is
tests/support/route_fixture.cpp.

Only the Python standard library is used.
"""

import re
from pathlib import Path

from tests import constants, texts

ROUTES = Path(__file__).resolve().parent.parent / "data" / "routes"

STEP_KINDS = ("say", "ask", "ask-cyan", "ask-plain", "prompt", "answer", "autosave")
OP_KINDS = ("fight", "brawl", "heal", "reset", "powder")
MARK_RE = re.compile(r"\{([^{}]*)\}")
COLOUR_RE = re.compile(r"(\d+)(?:/(\d+))?$")


def console_sgr(fg, bg=0):
    """The SGR sequence the POSIX console writes for console colour fg on bg
    (bit 0 blue, 1 green, 2 red, 3 bright)."""
    def ansi(c):
        return ((c >> 2) & 1) | (c & 2) | ((c & 1) << 2)
    fg_code = 30 + ansi(fg) + (60 if fg & 8 else 0)
    bg_code = 40 + ansi(bg) + (60 if bg & 8 else 0)
    return b"\x1b[0;%d;%dm" % (fg_code, bg_code)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def segments(text, name):
    """The pieces of a text with marks: ("text", str), ("colour", fg, bg) and
    ("key",). {name} is the hero's name, {dashes} the separator's 80 dashes,
    {blank} one blank, {autosave} the checkpoint's line in yellow, {pause}
    the closing pause's message."""
    pieces = []
    at = 0
    for m in MARK_RE.finditer(text):
        if m.start() > at:
            pieces.append(("text", unescape(text[at:m.start()])))
        mark = m.group(1)
        colour = COLOUR_RE.match(mark)
        if colour:
            pieces.append(("colour", int(colour.group(1)), int(colour.group(2) or 0)))
        elif mark == "key":
            pieces.append(("key",))
        elif mark == "name":
            pieces.append(("text", name))
        elif mark == "dashes":
            pieces.append(("text", "-" * 80))
        elif mark == "blank":
            pieces.append(("text", " "))
        elif mark == "autosave":
            pieces += [("colour", 14, 0), ("text", constants.AUTOSAVE + "\n")]
        elif mark == "pause":
            pieces.append(("text", constants.PAUSE_MESSAGE))
        else:
            raise ValueError("unknown mark {%s} in %r" % (mark, text))
        at = m.end()
    if at < len(text):
        pieces.append(("text", unescape(text[at:])))
    # Texts that follow one another are one text.
    joined = []
    for p in pieces:
        if p[0] == "text" and joined and joined[-1][0] == "text":
            joined[-1] = ("text", joined[-1][1] + p[1])
        else:
            joined.append(p)
    return joined


class Step:
    """What the game shows (say), or a question and its answer (ask: in dark
    cyan, then white and the reader's blank; ask-cyan: the blank still in
    cyan; ask-plain: uncoloured, no blank; prompt: the text as it stands up
    to the read), or an answer whose question the route does not check."""

    def __init__(self, kind, text, reply, chapter, name):
        self.kind, self.text, self.reply, self.chapter = kind, text, reply, chapter
        self.name = name

    def pieces(self):
        if self.kind == "autosave":
            return segments("{autosave}", self.name)
        body = segments(self.text, self.name)
        if self.kind == "ask":
            return [("colour", 3, 0)] + body + [("colour", 15, 0), ("text", " ")]
        if self.kind == "ask-cyan":
            return [("colour", 3, 0)] + body + [("text", " ")]
        return body

    def plain(self):
        return "".join(p[1] for p in self.pieces() if p[0] == "text")

    def as_bytes(self, encoding, coloured):
        """The bytes a build prints for it, with colours in a terminal."""
        out = b""
        for p in self.pieces():
            if p[0] == "text":
                out += encoding(p[1])
            elif p[0] == "colour" and coloured:
                out += console_sgr(p[1], p[2])
        return out


class Chapter:
    def __init__(self, number):
        self.number = number
        self.fights = []      # enemy kinds in order; "drunk" for the brawl
        self.powder = []      # (units, the text printed after the addition)
        self.backpack = None  # the backpack's ids at this chapter's checkpoint
        self.draws = []       # the coin tosses of the in-process runs
        self.coins = []       # (name, text): a text the story's coin prints, or not
        self.fights_if = []   # (coin name, kinds): the battles that text brings
        self.absent = []      # texts the chapter must not print on this route


class Route:
    def __init__(self, name):
        self.name = name
        self.hero_class = None
        self.hero_name = None
        self.load = None      # the checkpoint the route starts from, or None
        self.chapters = {}
        self.steps = []
        self.ending = None

    def steps_of(self, chapter):
        return [s for s in self.steps if s.chapter == chapter]

    def powder_gains(self):
        """(chapter, text, units) for every addition placed at a text."""
        return [(n, text, units) for n, ch in sorted(self.chapters.items())
                for units, text in ch.powder if text]

    def coins_met(self, number, text):
        """The names of the coin's texts that the chapter printed."""
        return [name for name, coin in self.chapters[number].coins if coin in text]

    def battles(self, number, text):
        """The enemy kinds the chapter fights, in order, given what it printed."""
        chapter = self.chapters[number]
        met = self.coins_met(number, text)
        return chapter.fights + [k for name, kinds in chapter.fights_if if name in met for k in kinds]

    def backpacks(self):
        """The backpack at each checkpoint, by the chapter the checkpoint names."""
        return {n + 1: tuple(ch.backpack) for n, ch in self.chapters.items()
                if ch.backpack is not None}


def parse_load(words):
    fields = dict(w.split("=", 1) for w in words)
    numbers = lambda key: tuple(int(v) for v in fields[key].split(","))  # noqa: E731
    return dict(chapter=int(fields["chapter"]), hp=int(fields["hp"]),
                reading_mode=int(fields["reading"]), dead=int(fields["deaths"]),
                backpack=numbers("backpack"), equipment=numbers("equipment"),
                powder=int(fields["powder"]))


SHARED_RE = re.compile(r"\{=([^{}:]*):([^{}]*)\}")


def shared_text(name, key):
    """The text named key in the file of named texts <name>.txt."""
    return texts.raw(name, key)


def fixture_lines(name, depth=0):
    """(where, line) for every line of the fixture, with those of every file
    it includes in place ("include <file>")."""
    if depth > 4:
        raise ValueError("%s.txt: included too deep" % name)
    lines = (ROUTES / (name + ".txt")).read_text(encoding="utf-8").splitlines()
    for number, line in enumerate(lines, 1):
        if line.startswith("include "):
            yield from fixture_lines(line[len("include "):], depth + 1)
        else:
            yield "%s.txt:%d" % (name, number), SHARED_RE.sub(
                lambda m: shared_text(m.group(1), m.group(2)), line)


def read_route(name):
    """The route of tests/data/routes/<name>.txt."""
    route = Route(name)
    chapter = None
    for where, line in fixture_lines(name):
        if not line.strip() or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        try:
            if word == "hero":
                hero_class, hero_name = rest.split(" ", 1)
                route.hero_class, route.hero_name = int(hero_class), hero_name
            elif word == "load":
                route.load = parse_load(rest.split())
            elif word == "chapter":
                chapter = Chapter(int(rest))
                route.chapters[chapter.number] = chapter
            elif word == "ending":
                route.ending = rest
            elif word in STEP_KINDS:
                if word == "say":
                    reply, text = None, rest
                elif word in ("answer", "autosave"):
                    reply, text = rest or None, ""
                else:
                    reply, text = rest.split(" ", 1)
                if reply == "{name}":
                    reply = route.hero_name
                route.steps.append(Step(word, text, reply, chapter.number, route.hero_name))
            elif word == "fight":
                chapter.fights += [int(k) for k in rest.split()]
            elif word == "brawl":
                chapter.fights.append("drunk")
            elif word == "powder":
                units, _, text = rest.partition(" ")
                chapter.powder.append((int(units), unescape(text)))
            elif word in ("heal", "reset"):
                pass  # what the in-process runs reckon the HP with
            elif word == "coin":
                coin, text = rest.split(" ", 1)
                chapter.coins.append((coin, unescape(text)))
            elif word == "fight-if":
                coin, kinds = rest.split(" ", 1)
                chapter.fights_if.append((coin, [int(k) for k in kinds.split()]))
            elif word == "absent":
                chapter.absent.append(unescape(rest))
            elif word == "draws":
                chapter.draws += [int(v) for v in rest.split()]
            elif word == "backpack":
                chapter.backpack = [int(v) for v in rest.split()]
            else:
                raise ValueError("unknown line")
        except (ValueError, KeyError, AttributeError) as e:
            raise ValueError("%s: %s: %r" % (where, e, line)) from None
    return route
