#!/usr/bin/env python3
"""Plants one fault at a time in what only the Windows builds run (the code
page's character counting, the Windows console backend) and tells which
Windows test catches it: the unit suite of the x64 build under Wine, or the
x64 game in a real Wine console inside tmux (tests/e2e/test_windows_console.py).

Works on a copy of the working tree in a scratch folder (the checkout is never
touched); each fault costs a cross build, so it takes a few minutes. Prints
one row per fault and exits with status 1 if any got through.

    tools/plant_windows_faults.py [--only unit|console] [scratch folder]

The console faults run the end-to-end test with TQ_BUILD_DIR pointing at a
build root whose win64 folder holds the faulty program; the other builds that
test's module looks for (and its console probe, from win64-test) are taken
from the repository's build/ folder, so build the presets linux, win32,
win64 and win64-test first.
"""
import os
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLCHAIN = os.path.join("cmake", "mingw-w64-x86_64.cmake")

# (file, text to find, what it becomes, the fault, which test must catch it).
# The text must be there exactly once.
FAULTS = [
    ("src/console/utf8.h", "    if (!text_is_utf8) return 1;\n",
     "    if (!text_is_utf8) return lead >= 0xC0 ? 2 : 1;\n",
     "a Cyrillic letter of the code page counted as two bytes (char_length)", "unit"),
    ("src/console/utf8.h", "#if defined(_WIN32)\ninline constexpr bool text_is_utf8 = false;",
     "#if defined(_WIN32)\ninline constexpr bool text_is_utf8 = true;",
     "the Windows text taken for UTF-8", "unit"),
    ("src/platform/windows/platform_windows.cpp", "        SetConsoleOutputCP(1251);\n        SetConsoleCP(1251);\n",
     "", "the console's code pages never set to 1251", "console"),
    ("src/platform/windows/platform_windows.cpp",
     "    if (console.original_output_cp) SetConsoleOutputCP(console.original_output_cp);\n"
     "    if (console.original_input_cp) SetConsoleCP(console.original_input_cp);\n",
     "", "the code pages not given back at the end", "console"),
    ("src/platform/windows/platform_windows.cpp",
     "        return e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown &&\n",
     "        return e.EventType == KEY_EVENT &&\n",
     "a key going up taken as a second press", "console"),
]


def run(cmd, cwd, env=None, quiet=True):
    return subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True, errors="replace")


def tracked_files():
    out = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         cwd=REPO, stdout=subprocess.PIPE, check=True).stdout
    return [f for f in out.decode().split("\0") if f]


def copy_tree(dest):
    for f in tracked_files():
        src = os.path.join(REPO, f)
        if not os.path.isfile(src):
            continue
        target = os.path.join(dest, f)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(src, target)


def wine_env():
    env = dict(os.environ)
    env.update(WINEPREFIX=os.environ.get("TQ_WINEPREFIX", os.path.join(REPO, "build", "wine-e2e")),
               WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    return env


def build(src, build_dir, tests):
    args = ["cmake", "-S", src, "-B", build_dir, "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(src, TOOLCHAIN),
            "-DTQ_WERROR=ON"]
    if tests:
        args += ["-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O1", "-DTQ_TESTS=ON"]
    else:
        args += ["-DCMAKE_BUILD_TYPE=Release", "-DTQ_TESTS=OFF"]
    if run(args, src).returncode != 0:
        return False
    jobs = os.environ.get("TQ_JOBS") or str(len(os.sched_getaffinity(0)))
    return run(["cmake", "--build", build_dir, "-j" + jobs], src).returncode == 0


def unit_suite_fails(build_dir):
    r = run(["wine", os.path.join(build_dir, "tests", "textquest_tests.exe"), "--gtest_brief=1",
             "--gtest_color=no"], build_dir, env=wine_env())
    failed = set()
    for line in r.stdout.splitlines():
        if line.startswith("[  FAILED  ]"):
            name = line.split("]", 1)[1].strip().split(" ")[0].rstrip(",")
            if name and name[0].isalpha():
                failed.add(name)
    # Caught only by a test that ran and failed, not by a suite that broke.
    return bool(failed), sorted(failed)


def console_test_fails(root):
    env = dict(os.environ, TQ_BUILD_DIR=root, TQ_REQUIRE_WINE="1",
               TQ_WINEPREFIX=wine_env()["WINEPREFIX"])
    r = run([sys.executable, "-m", "unittest", "-v", "tests.e2e.test_windows_console"], REPO, env=env)
    failed = [line.split(" ... ")[0] for line in r.stdout.splitlines()
              if line.endswith("... FAIL") or line.endswith("... ERROR")]
    return bool(failed), failed


def main():
    args = sys.argv[1:]
    only = None
    if args[:1] == ["--only"] and len(args) > 1:
        only, args = args[1], args[2:]
    scratch = args[0] if args else "/tmp/textquest-plant-windows"
    if os.path.exists(scratch):
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    missed = 0
    for n, (path, find, becomes, what, check) in enumerate(FAULTS, 1):
        if only and check != only:
            continue
        src = os.path.join(scratch, "src%d" % n)
        copy_tree(src)
        target = os.path.join(src, path)
        with open(target, encoding="utf-8") as f:
            text = f.read()
        if text.count(find) != 1:
            print("%-72s  NOT PLANTED (the text is not there exactly once)" % what)
            missed += 1
            continue
        with open(target, "w", encoding="utf-8") as f:
            f.write(text.replace(find, becomes))
        root = os.path.join(scratch, "build%d" % n)
        win64 = os.path.join(root, "win64")
        if not build(src, win64, tests=check == "unit"):
            print("%-72s  does not build (caught by the compiler)" % what)
            continue
        if check == "unit":
            caught, failed = unit_suite_fails(win64)
        else:
            for other in ("linux", "win32", "win64-test"):
                os.symlink(os.path.join(REPO, "build", other), os.path.join(root, other))
            caught, failed = console_test_fails(root)
        print("%-72s  %s" % (what, ("caught by " + ", ".join(failed[:6]) + (" …" if len(failed) > 6 else ""))
                             if caught else "NOT CAUGHT"))
        missed += 0 if caught else 1
        sys.stdout.flush()
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
