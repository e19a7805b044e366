#!/usr/bin/env python3
"""Plants one fault at a time in the chapter scripts, the script verbs and
the save files and their store, and tells which test catches it: the unit
suite (the golden routes, the whole-game routes, the save tests...) or,
failing it, the route explorer.

Works on a copy of the committed tree in a scratch folder (the checkout is
never touched) with an unsanitised build; takes a few minutes. Prints one row per
planted fault and exits with status 1 if any fault got through.

    tools/plant_faults.py [scratch folder]
"""
import os
import re
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, REPO)
from tests import texts as named_texts  # noqa: E402


def route_text(route, chapter, index):
    """A text the route fixture tests/data/routes/<route>.txt expects in a
    chapter (its index-th "say" line there, with the named texts it takes
    put in, marks and the last line end dropped), as the chapter's source
    writes it: the fixture's copy is the tests' one copy of it."""
    path = os.path.join(REPO, "tests", "data", "routes", route + ".txt")
    texts, current = [], None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("chapter "):
                current = int(line.split()[1])
            elif line.startswith("say ") and current == chapter:
                line = re.sub(r"\{=([^{}:]*):([^{}]*)\}", lambda m: named_texts.raw(m.group(1), m.group(2)), line)
                text = re.sub(r"\{[^{}]*\}", "", line[4:]).replace("\\t", "\t")
                texts.append(text[:-2] if text.endswith("\\n") else text)
    return texts[index]


NECK_WRUNG = route_text("rogue_takes_horks_place", 5, 0)
NORDOST = named_texts.text("chapter14_texts", "nordost")
TO_THE_HUNTER = named_texts.text("chapter01_texts", "to_the_hunter")
CONFERRED = named_texts.text("chapter02_texts", "conferred")
TRY_AGAIN = named_texts.text("chapter01_texts", "try_again")

# (file, text to find, what it becomes, the fault). The text must be there
# exactly once.
FAULTS = [
    ("src/app/chapter01.cpp",
     '    para(s, "%s");\n' % TO_THE_HUNTER,
     ('    para(s, "%s");\n' % TO_THE_HUNTER) * 2,
     "chapter 1: a paragraph more"),
    ("src/app/chapter01.cpp", TRY_AGAIN, TRY_AGAIN[:-1] + "!", "chapter 1: a quoted line changed"),
    ("src/app/chapter02.cpp", '    para(s, "%s");\n' % CONFERRED, "",
     "chapter 2: a paragraph less"),
    ("src/app/chapter02.cpp", "checkpoint(s, 3);", "checkpoint(s, 4);", "chapter 2: a wrong checkpoint number"),
    ("src/app/chapter02.cpp", "    heal(s);\n", "", "chapter 2: a missing heal offer"),
    ("src/app/chapter02.cpp", "    count_death_only(s);\n", "", "chapter 2: a death not counted"),
    ("src/app/chapter02.cpp", "            fall_on_the_stones(s);",
     "            fall_on_the_stones(s, EndKind::CountedDeath);",
     "chapter 2: the fall on the stones counted"),
    ("src/app/chapter03.cpp", "pack_add(s, Bastard)", "pack_add(s, Sword)", "chapter 3: a wrong item id"),
    ("src/app/chapter03.cpp", "checkpoint(s, 4);", "checkpoint(s, 3);", "chapter 3: a wrong checkpoint number"),
    ("src/app/chapter04.cpp", "    in_colour(s, DarkCyan, [&] {", "    in_colour(s, LightRed, [&] {",
     "chapter 4: a colour"),
    ("src/app/chapter04.cpp", "pack_add(s, Epigon);", "pack_add(s, Keys);", "chapter 4: a wrong item id"),
    ("src/app/chapter05.cpp", NECK_WRUNG, NECK_WRUNG[:-1] + "!", "chapter 5: a quoted line changed"),
    ("src/app/chapter05.cpp", "pack_add(s, air_gas);", "pack_add(s, Empty_Flask);", "chapter 5: a wrong item id"),
    ("src/app/chapter05.cpp", "checkpoint(s, 6);", "checkpoint(s, 7);", "chapter 5: a wrong checkpoint number"),
    ("src/app/chapter01.cpp", '    death_banner(s, "%s");\n' % TRY_AGAIN,
     '    coloured_line(s, LightRed, "%s");\n' % TRY_AGAIN, "chapter 1: the death banner's colour"),
    ("src/app/chapter01.cpp", "    equip(s, Dagger);", "    pack_add(s, Dagger);",
     "chapter 1: the rogue's dagger into the backpack"),
    ("src/app/chapter01.cpp", "answer_number(s, ReadKind::ReadingMode) == 1;",
     "answer_number(s, ReadKind::ReadingMode) != 0;", "chapter 1: any number but 0 reads fast"),
    ("src/app/chapter02.cpp", "if (keys_held(s) != 1) waiting_at_the_door(s);",
     "if (keys_held(s) == 0) waiting_at_the_door(s);", "chapter 2: two keys open the rusty door"),
    ("src/app/chapter02.cpp", "    if (place == 1 || place == 2) para(",
     "    if (place == 1) para(", "chapter 2: no steps heard from the bushes"),
    ("src/app/chapter02.cpp", "        if (looks == 2) {", "        if (looks == 3) {",
     "chapter 2: three looks before the wardrobe is seen"),
    ("src/app/chapter03.cpp", "    show_backpack(s);\n", "", "chapter 3: the backpack not shown"),
    ("src/app/chapter04.cpp", "    pack_remove(s, Sword);\n", "", "chapter 4: the sword in the backpack kept"),
    ("src/app/chapter05.cpp", "    if (choice == 1)\n", "    if (choice != 2)\n",
     "chapter 5: menu answer 3 wrings the neck too"),
    ("src/app/script.cpp", "        in_colour(s, DarkCyan, [&] { print(s, question); });\n        answer = read();",
     "        in_colour(s, DarkCyan, [&] { print(s, question); answer = read(); });",
     "script: the cyan of a question ends after the answer"),
    ("src/app/script.cpp", "    in_colour(s, Black, LightRed, [&] { print(s, words); });",
     "    in_colour(s, LightRed, Black, [&] { print(s, words); });", "script: the unended banner's colours swapped"),
    ("src/app/chapter06.cpp", "    pack_remove(s, air_gas);\n", "", "chapter 6: the flask kept after handing it over"),
    ("src/combat/encounters.cpp", "{.kind = Brawl::Drunk, .hp = 90}", "{.kind = Brawl::Drunk, .hp = 0}",
     "chapter 6: a drunk with no HP in the brawl"),
    ("src/app/chapter06.cpp", "checkpoint(s, 7);", "checkpoint(s, 8);", "chapter 6: a wrong checkpoint number"),
    ("src/app/chapter07.cpp", "        count_death_only(s);\n", "", "chapter 7: the second wave's death not counted"),
    ("src/app/chapter07.cpp", "        s.state.hero.hp = class_row(Rogue).hp;", "        s.state.hero.hp = class_row(Swordsman).hp;",
     "chapter 7: the rogue set off with the swordsman's HP"),
    ("src/app/chapter08.cpp", '        death(s, "torn apart by the pack leader");',
     '        uncounted_death(s, "torn apart by the pack leader");', "chapter 8: a death not counted"),
    ("src/app/chapter08.cpp", "checkpoint(s, 9);", "checkpoint(s, 10);", "chapter 8: a wrong checkpoint number"),
    ("src/app/chapter09.cpp", "    powder(s, 3);", "    powder(s, 2);", "chapter 9: too little powder"),
    ("src/app/chapter10.cpp", "    if (coin(s) == 1) {", "    if (coin(s) == 0) {", "chapter 10: a coin toss read the other way"),
    ("src/app/chapter10.cpp", "    battle_block(s, {EnemyKind::ElderKaliz});", "    battle_block(s, {EnemyKind::MiddleKaliz});",
     "chapter 10: the wrong kaliz"),
    ("src/app/chapter11.cpp", "    powder(s, 3);", "    powder(s, 4);", "chapter 11: too much powder"),
    ("src/app/chapter12.cpp", "    battle_block(s, {EnemyKind::Bear});", "    battle(s, EnemyKind::Bear);",
     "chapter 12: the bear's block without dashes and heal offer"),
    ("src/app/chapter12.cpp", "checkpoint(s, 13);", "checkpoint(s, 12);", "chapter 12: a wrong checkpoint number"),
    ("src/app/chapter13.cpp", "    s.state.ending_flag = true;", "    s.state.ending_flag = false;",
     "chapter 13: the shop's answer forgotten"),
    ("src/app/chapter13.cpp", '    death(s, "shot by the robbers\' crossbows");',
     '    uncounted_death(s, "shot by the robbers\' crossbows");', "chapter 13: a death not counted"),
    ("src/app/chapter14.cpp", "    powder(s, 1);", "    powder(s, 2);", "chapter 14: too much powder"),
    ("src/app/chapter14.cpp", '    title3(s, "%s");' % NORDOST, '    line(s, "%s");' % NORDOST,
     "chapter 14: the city's title without its colour and tabs"),
    ("src/app/chapter15.cpp", "    if (s.state.ending_flag)", "    if (!s.state.ending_flag)",
     "chapter 15: the endings swapped"),
    ("src/app/chapter15.cpp", "    powder(s, 2);", "    powder(s, 1);", "chapter 15: too little powder"),
    ("src/save/save_files.cpp", "        dop += std::to_string(slot.id) + ' ' + std::to_string(slot.count) + '\\n';",
     "        dop += std::to_string(slot.count) + ' ' + std::to_string(slot.id) + '\\n';",
     "save files: the extra inventory's count and id swapped"),
    ("src/save/save_files.cpp", "' ' + std::to_string(hp));", "' ' + std::to_string(hp + 1));",
     "save files: the HP written one too high"),
    ("src/save/save_store.cpp", "            if (io.is_plain_file(left)) io.remove(left);\n",
     "            if (io.is_plain_file(left) && left == e.tmp) io.remove(left);\n",
     "save store: the copies left after a save"),
    ("src/save/save_store.cpp", "    io.remove(marker);\n    io.sync_folder(folders.front());\n",
     "    io.sync_folder(folders.front());\n", "save store: the marker left after a save"),
    ("src/save/save_store.cpp", "        const bool via_link = e.linked && through_links;\n",
     "        const bool via_link = false;\n",
     "save store: a linked file's copy put back over the link instead of through it"),
    ("src/save/save_store.cpp", "        if (now.before) continue;\n",
     "        if (now.before || now.after) continue;\n",
     "save store: a file renamed over not undone when a later one fails"),
    ("src/save/save_store.cpp", "    s.before = e.before && *e.before == d;\n    s.after = e.after == d;\n",
     "    (void)d;\n    s.before = io.is_plain_file(e.tmp);\n    s.after = !s.before;\n",
     "save store: a file's state told by its temporary alone"),
    ("src/save/save_store.cpp", "            if (!now.after) continue;\n", "",
     "save store: an undo that removes a file the set did not make"),
    ("src/save/save_store.cpp", "        if (r.unreadable()) return failure(r.error, e.name);\n", "",
     "save store: a file that cannot be read replaced all the same"),
    ("src/app/loading.cpp", "    if (files.unread) {", "    if (false) {",
     "load: a save file that cannot be read taken as missing"),
]


# The whole unit suite; the explorer runs when it misses a fault.
TESTS = "*"


def run(cmd, cwd, quiet=True):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True, errors="replace")


# Left in the scratch folder, so that a later run empties only a folder of
# its own making.
SCRATCH_MARK = ".textquest-plant"


def main():
    if len(sys.argv) > 1 and sys.argv[1].startswith("-"):
        print(__doc__.strip())
        return 0 if sys.argv[1] in ("-h", "--help") else 2
    scratch = sys.argv[1] if len(sys.argv) > 1 else "/tmp/textquest-plant"
    if os.path.exists(scratch):
        if os.listdir(scratch) and not os.path.exists(os.path.join(scratch, SCRATCH_MARK)):
            print("%s is not a scratch folder of this tool: give an empty or new folder" % scratch)
            return 2
        shutil.rmtree(scratch)
    # The committed tree, without whatever is being edited in the checkout.
    os.makedirs(scratch)
    open(os.path.join(scratch, SCRATCH_MARK), "w").close()
    archive = subprocess.run(["git", "-C", REPO, "archive", "HEAD"], stdout=subprocess.PIPE, check=True)
    subprocess.run(["tar", "-x", "-C", scratch], input=archive.stdout, check=True)
    build = os.path.join(scratch, "build", "plant")
    jobs = os.environ.get("TQ_JOBS") or str(len(os.sched_getaffinity(0)))
    if run(["cmake", "-S", scratch, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTQ_TESTS=ON"],
           scratch).returncode:
        sys.exit("configure failed")
    targets = ["--target", "textquest_tests", "--target", "textquest_explorer"]
    if run(["cmake", "--build", build, "-j", jobs] + targets, scratch).returncode:
        sys.exit("the unplanted tree does not build")
    tests = os.path.join(build, "tests", "textquest_tests")
    explorer = os.path.join(build, "tests", "textquest_explorer")
    if run([tests, "--gtest_filter=" + TESTS], scratch).returncode:
        sys.exit("the unplanted tree fails its tests")

    missed = 0
    print("| planted fault | caught by |\n|---|---|")
    for path, old, new, what in FAULTS:
        full = os.path.join(scratch, path)
        with open(full, encoding="utf-8") as f:
            original = f.read()
        if original.count(old) != 1:
            print(f"| {what} | (not planted: the text is there {original.count(old)} times) |")
            missed += 1
            continue
        with open(full, "w", encoding="utf-8") as f:
            f.write(original.replace(old, new))
        try:
            if run(["cmake", "--build", build, "-j", jobs] + targets, scratch).returncode:
                caught = "the build"
            else:
                result = run([tests, "--gtest_brief=1", "--gtest_filter=" + TESTS], scratch)
                # "[  FAILED  ] Suite.Name (3 ms)": the suites that failed.
                failed = sorted({line[len("[  FAILED  ] "):].split(".")[0].split("/")[0]
                                 for line in result.stdout.splitlines()
                                 if line.startswith("[  FAILED  ] ") and "." in line})
                if result.returncode:
                    caught = ", ".join(failed) or "the unit tests"
                elif run([explorer], scratch).returncode:
                    caught = "the explorer"
                else:
                    caught = "NOTHING"
                    missed += 1
        finally:
            with open(full, "w", encoding="utf-8") as f:
                f.write(original)
        print(f"| {what} | {caught} |", flush=True)
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    sys.exit(main())
