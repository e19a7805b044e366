"""The named texts that several tests show, one copy each among the tests:
tests/data/texts/<file>.txt, one "text <name> <text>" a line, written down
from the story and the game's rules, never from the program's output. The
C++ tests read the same files (fixture::shared in
tests/support/route_fixture.h); the marks are those of the route fixtures
(tests/data/routes/README.md).

Only the Python standard library is used.
"""

import re
from functools import lru_cache
from pathlib import Path

TEXTS = Path(__file__).resolve().parent / "data" / "texts"
_MARK_RE = re.compile(r"\{([^{}]*)\}")
_COLOUR_RE = re.compile(r"\d+(?:/\d+)?$")
_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}


@lru_cache(maxsize=None)
def _file(file):
    texts = {}
    for number, line in enumerate((TEXTS / (file + ".txt")).read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        kind, _, rest = line.partition(" ")
        name, _, text = rest.partition(" ")
        if kind != "text" or not name or name in texts:
            raise ValueError("%s.txt:%d: not a new text <name> <text>: %r" % (file, number, line))
        texts[name] = text
    return texts


def raw(file, name):
    """The text as written in its file: escapes and marks as they stand."""
    try:
        return _file(file)[name]
    except KeyError:
        raise ValueError("%s.txt: no text %s" % (file, name)) from None


def unescape(text):
    return re.sub(r"\\(.)", lambda m: _ESCAPES[m.group(1)], text)


def text(file, name, hero=""):
    """The text as the player reads it, its colours and key waits left out:
    {name} is hero, {dashes} the separator's 80 dashes, {blank} one blank."""
    def mark(m):
        what = m.group(1)
        if _COLOUR_RE.match(what) or what == "key":
            return ""
        if what == "name":
            return hero
        if what == "dashes":
            return "-" * 80
        if what == "blank":
            return " "
        raise ValueError("%s.txt: %s has the mark {%s}, which has no plain text" % (file, name, what))
    source = raw(file, name)
    out, at = [], 0
    for m in _MARK_RE.finditer(source):
        out += [unescape(source[at:m.start()]), mark(m)]
        at = m.end()
    out.append(unescape(source[at:]))
    return "".join(out)
