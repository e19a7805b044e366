#!/usr/bin/env python3
"""Plants one fault at a time in the chapter scripts of chapters 1 to 5 and
tells which test catches it: the chapter tests (golden routes included) or,
failing them, the route explorer.

Works on a copy of the committed tree in a scratch folder (the checkout is
never touched) with an unsanitised build; takes a few minutes. Prints one row per
planted fault and exits with status 1 if any fault got through.

    tools/plant_faults.py [scratch folder]
"""
import os
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (file, text to find, what it becomes, the fault). The text must be there
# exactly once.
FAULTS = [
    ("src/app/chapter01.cpp",
     '    para(s, "После недолгих роздумий Герой отправился к знакомому следотыпу...");\n',
     '    para(s, "После недолгих роздумий Герой отправился к знакомому следотыпу...");\n'
     '    para(s, "После недолгих роздумий Герой отправился к знакомому следотыпу...");\n',
     "chapter 1: a paragraph more"),
    ("src/app/chapter01.cpp", "Попробуй снова.", "Попробуй снова!", "chapter 1: a quoted line changed"),
    ("src/app/chapter02.cpp", '    para(s, "Гоблины посовещались и решили...");\n', "",
     "chapter 2: a paragraph less"),
    ("src/app/chapter02.cpp", "checkpoint(s, 3);", "checkpoint(s, 4);", "chapter 2: a wrong checkpoint number"),
    ("src/app/chapter02.cpp", "    heal(s);\n", "", "chapter 2: a missing heal offer"),
    ("src/app/chapter02.cpp", "    count_death(s);\n", "", "chapter 2: a death not counted"),
    ("src/app/chapter02.cpp", "            fight_with_stone(s, s.state.hero);",
     "            fight_with_stone(s, s.state.hero, EndKind::CountedDeath);",
     "chapter 2: the fall on the stones counted"),
    ("src/app/chapter03.cpp", "pack_add(s, Bastard)", "pack_add(s, Sword)", "chapter 3: a wrong item id"),
    ("src/app/chapter03.cpp", "checkpoint(s, 4);", "checkpoint(s, 3);", "chapter 3: a wrong checkpoint number"),
    ("src/app/chapter04.cpp", "    colour(s, DarkCyan);\n", "    colour(s, LightRed);\n", "chapter 4: a colour"),
    ("src/app/chapter04.cpp", "pack_add(s, Epigon);", "pack_add(s, Keys);", "chapter 4: a wrong item id"),
    ("src/app/chapter05.cpp", "И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.", "И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ!",
     "chapter 5: a quoted line changed"),
    ("src/app/chapter05.cpp", "pack_add(s, air_gas);", "pack_add(s, Empty_Flask);", "chapter 5: a wrong item id"),
    ("src/app/chapter05.cpp", "checkpoint(s, 6);", "checkpoint(s, 7);", "chapter 5: a wrong checkpoint number"),
]


# The tests of chapters 1 to 5 (the other chapters' tests cannot see these
# faults, and the explorer runs when these miss one).
TESTS = ":".join(["Chapter0%d*" % n for n in range(1, 6)] + ["Chapter%dGolden*" % n for n in range(1, 6)])


def run(cmd, cwd, quiet=True):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True)


def main():
    scratch = sys.argv[1] if len(sys.argv) > 1 else "/tmp/textquest-plant"
    if os.path.exists(scratch):
        shutil.rmtree(scratch)
    # The committed tree, without whatever is being edited in the checkout.
    os.makedirs(scratch)
    archive = subprocess.run(["git", "-C", REPO, "archive", "HEAD"], stdout=subprocess.PIPE, check=True)
    subprocess.run(["tar", "-x", "-C", scratch], input=archive.stdout, check=True)
    build = os.path.join(scratch, "build", "plant")
    jobs = str(os.cpu_count() or 2)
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
    main()
