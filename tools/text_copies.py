#!/usr/bin/env python3
"""Lists the game's texts that are written in more than one test file.

Every string literal of the game's sources (src/, web/) that holds Russian
letters is looked for in the tests (tests/, and the tools and benches that
check the game's texts): a test's string, or a line of a route fixture or a
file of named texts, that holds six characters or more of it counts as a
copy. A text changed in the game should need a change in one test file at
most, so each should be found in one file at most; tests/data/texts/ is
where a text that several tests show is written once.

    tools/text_copies.py [--all] [source-substring...]

prints each text found in two files or more, with the files, and a last
line with their number; with source substrings, only those sources'. It
exits with 1 when it found any. --all lists every text found in a test.
Only the Python standard library is used.
"""

import re
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RUSSIAN = re.compile("[А-Яа-яЁё]")
C_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
PY_STRING = re.compile(r'''"((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)\'''')
# What splits a test's string into the pieces looked for: the fixtures'
# marks and the escapes.
PIECE_SPLIT = re.compile(r"\{[^}]*\}|\\n|\\t|\\\"|\\'|\\\\|\\x[0-9a-fA-F]{2}")
# A piece counts when it is a whole line of a game's text (four characters
# or more: "Шаг...") or a part of one of ten or more ("Сынов Марса"), so
# that a word the tests happen to share with the story ("дальше") does not.
SHORTEST_LINE = 4
SHORTEST_PART = 10
# The files of named texts and the sources whose texts each holds. A piece of
# such a file that its own sources print is theirs alone, even where another
# source prints the same words ("HP героя:" after a dose and in a battle).
OWN_SOURCES = {
    "battle_texts": ("src/combat/",),
    "hero_texts": ("src/hero/",),
    "endings_texts": ("src/app/narration_endings.h",),
    "game_texts": ("src/app/title", "src/app/loading", "src/app/script", "src/app/save_failure_line",
                   "src/console/", "src/platform/", "web/"),
}
# The words that open a line of a route fixture or a file of named texts,
# before the text: "say <text>", "ask <reply> <text>", "text <name> <text>"...
FIXTURE_WORDS = re.compile(r"^(?:(?:say|absent) |(?:ask|ask-cyan|ask-plain|prompt|powder|coin|text) \S+ )")


def game_texts():
    sources = sorted(p for p in (ROOT / "src").rglob("*") if p.suffix in (".cpp", ".h"))
    sources += sorted((ROOT / "web").glob("*.js")) + sorted((ROOT / "web").glob("*.html"))
    for source in sources:
        for m in C_STRING.finditer(source.read_text(encoding="utf-8")):
            if RUSSIAN.search(m.group(1)):
                yield source.relative_to(ROOT).as_posix(), m.group(1)


def test_files():
    for folder in ("tests", "tools", "bench"):
        for path in sorted((ROOT / folder).rglob("*")):
            if (path.is_file() and path.suffix in (".cpp", ".h", ".c", ".py", ".txt", ".js")
                    and path.name != Path(__file__).name and "node_modules" not in path.parts):
                yield path


def pieces(path):
    body = path.read_text(encoding="utf-8", errors="replace")
    if path.suffix == ".txt":
        strings = [FIXTURE_WORDS.sub("", line) for line in body.splitlines()]
    elif path.suffix == ".py":
        strings = [m.group(1) if m.group(1) is not None else m.group(2) for m in PY_STRING.finditer(body)]
    else:
        strings = [m.group(1) for m in C_STRING.finditer(body)]
    for s in strings:
        for piece in PIECE_SPLIT.split(s):
            piece = piece.strip()
            if len(piece) >= SHORTEST_LINE and RUSSIAN.search(piece):
                yield piece


def own_sources(test_file):
    """The sources a file of named texts holds the texts of; None for a test."""
    if not test_file.startswith("tests/data/texts/"):
        return None
    name = Path(test_file).stem
    chapter = re.fullmatch(r"chapter(\d\d)_texts", name)
    if chapter:
        return ("src/app/chapter%s.cpp" % chapter.group(1),)
    return OWN_SOURCES.get(name, ())


def is_copy(piece, text):
    if len(piece) >= SHORTEST_PART:
        return piece in text
    return any(piece == line.strip() for line in PIECE_SPLIT.split(text))


def main(argv):
    show_all = "--all" in argv
    only = [a for a in argv if a != "--all"]
    all_texts = list(game_texts())
    wanted = {t for t in all_texts if not only or any(o in t[0] for o in only)}
    found = defaultdict(set)
    for path in test_files():
        name = path.relative_to(ROOT).as_posix()
        own = own_sources(name)
        for piece in set(pieces(path)):
            matches = [(source, text) for source, text in all_texts if is_copy(piece, text)]
            if own is not None and any(source.startswith(own) for source, _ in matches):
                matches = [(source, text) for source, text in matches if source.startswith(own)]
            for source, text in matches:
                if (source, text) in wanted:
                    found[(source, text)].add(name)
    copies = 0
    for (source, text), files in sorted(found.items()):
        if len(files) > 1 or show_all:
            copies += len(files) > 1
            print("%s: %s" % (source, text if len(text) <= 90 else text[:87] + "..."))
            for f in sorted(files):
                print("    " + f)
    print("%d texts of the game written in more than one test file" % copies)
    return 1 if copies else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
