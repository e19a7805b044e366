#!/usr/bin/env python3
"""Checks the downloads that tools/package.sh leaves in a dist folder.

    tools/check_packages.py [DIST]        DIST defaults to $TQ_DIST_DIR or dist/
    tools/check_packages.py --self-check [DIST]

Expects two archives there, and the web one where it is, all named with
the version of project(textquest VERSION ...) in CMakeLists.txt:

  textquest-<version>-windows.zip          textquest-x64.exe (PE32+, x86-64),
                                           textquest-x86.exe (PE32, i386), README.txt
  textquest-<version>-linux-x86_64.tar.gz  textquest (x86-64 ELF, executable),
                                           README.txt
  textquest-<version>-web.zip              index.html, page.js, textquest.js,
                                           textquest.wasm, xterm.js, xterm.css,
                                           fflate.js, manifest.webmanifest, sw.js,
                                           icon-192.png, icon-512.png

each with one top folder named like the archive and nothing else in it. The
guide (README.txt) must have a Russian and an English part, each naming the
version and every save file of src/save/save_files.h; the Windows copy is
UTF-8 with a byte order mark and CR LF line ends, the Linux copy plain UTF-8
with LF, and both say the same. The Linux program is unpacked into a
temporary folder and started there with its input closed and no terminal:
it must end with status 0 within a few seconds.

Prints what each archive holds and exits with status 1 on any fault.
--self-check also makes broken copies of the archives (a member missing, a
wrong version, a program of the wrong kind, no executable bit) and fails
unless each of them is caught.
"""

import io
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO))
from tests import texts  # noqa: E402  (the game's texts, written once among the tests)

GUIDE = "README.txt"
RUN_SECONDS = 10
BOM = b"\xef\xbb\xbf"


def project_version():
    text = (REPO / "CMakeLists.txt").read_text(encoding="utf-8")
    m = re.search(r"project\s*\(\s*textquest\b[^)]*?\bVERSION\s+([0-9][0-9.]*)", text)
    if not m:
        sys.exit("check_packages: no project(textquest VERSION ...) in CMakeLists.txt")
    return m.group(1)


def save_files():
    """The names in all_save_files of src/save/save_files.h."""
    text = (REPO / "src/save/save_files.h").read_text(encoding="utf-8")
    constants = dict(re.findall(r'constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*"([^"]+)"', text))
    m = re.search(r"all_save_files\s*=\s*\{([^}]*)\}", text)
    if not m:
        sys.exit("check_packages: no all_save_files in src/save/save_files.h")
    names = []
    for ident in re.findall(r"\w+", m.group(1)):
        if ident not in constants:
            sys.exit("check_packages: %s of all_save_files has no name in save_files.h" % ident)
        names.append(constants[ident])
    if len(names) != 7:
        sys.exit("check_packages: expected the seven save files in save_files.h, found %d" % len(names))
    return names


# --- Program headers ------------------------------------------------------

# Machine, optional header magic and the word for each Windows program.
PE_KINDS = {
    "textquest-x64.exe": (0x8664, 0x20B, "PE32+ x86-64"),
    "textquest-x86.exe": (0x014C, 0x10B, "PE32 i386"),
}
PE_CONSOLE = 3  # IMAGE_SUBSYSTEM_WINDOWS_CUI


def pe_problems(name, data):
    machine, magic, kind = PE_KINDS[name]
    if data[:2] != b"MZ" or len(data) < 0x40:
        return ["%s is not a Windows program (no MZ header)" % name]
    (pe_at,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_at:pe_at + 4] != b"PE\0\0" or len(data) < pe_at + 24 + 70:
        return ["%s has no PE header" % name]
    (got_machine,) = struct.unpack_from("<H", data, pe_at + 4)
    (got_magic,) = struct.unpack_from("<H", data, pe_at + 24)
    (subsystem,) = struct.unpack_from("<H", data, pe_at + 24 + 68)
    problems = []
    if (got_machine, got_magic) != (machine, magic):
        problems.append("%s should be %s, but its header says machine 0x%04x, optional header 0x%03x"
                        % (name, kind, got_machine, got_magic))
    if subsystem != PE_CONSOLE:
        problems.append("%s is not a console program (subsystem %d)" % (name, subsystem))
    return problems


def elf_problems(name, data):
    if data[:4] != b"\x7fELF":
        return ["%s is not an ELF program" % name]
    if len(data) < 20 or data[4] != 2 or data[5] != 1:
        return ["%s is not a 64-bit little-endian ELF" % name]
    e_type, e_machine = struct.unpack_from("<HH", data, 16)
    problems = []
    if e_machine != 62:
        problems.append("%s is not for x86-64 (machine %d)" % (name, e_machine))
    if e_type not in (2, 3):
        problems.append("%s is not an executable (ELF type %d)" % (name, e_type))
    return problems


# --- The guide ------------------------------------------------------------

CYRILLIC = re.compile(r"[А-Яа-яЁё]")
LATIN = re.compile(r"[A-Za-z]")


def guide_problems(where, data, windows, version, saves):
    """Problems of one copy of the guide, and its text with LF line ends."""
    problems = []
    if windows:
        if not data.startswith(BOM):
            problems.append("%s: the Windows guide does not start with the UTF-8 byte order mark" % where)
        body = data[len(BOM):] if data.startswith(BOM) else data
        if re.search(rb"(?<!\r)\n", body) or re.search(rb"\r(?!\n)", body):
            problems.append("%s: the Windows guide has line ends other than CR LF" % where)
    else:
        if data.startswith(BOM):
            problems.append("%s: the Linux guide starts with a byte order mark" % where)
        if b"\r" in data:
            problems.append("%s: the Linux guide has CR characters" % where)
        body = data
    try:
        text = body.decode("utf-8").replace("\r\n", "\n")
    except UnicodeDecodeError as e:
        return problems + ["%s: the guide is not UTF-8 (%s)" % (where, e)], None
    # The English part starts at its heading; what comes before is Russian.
    m = re.search(r"^English\n=+\n", text, re.M)
    if not m:
        return problems + ["%s: the guide has no English part (a heading 'English')" % where], text
    parts = {"Russian": text[:m.start()], "English": text[m.start():]}
    for language, part in parts.items():
        cyrillic, latin = len(CYRILLIC.findall(part)), len(LATIN.findall(part))
        # Save names, program names and quoted prompts are in the other
        # script; the prose of each part is in its own.
        russian = cyrillic > 2 * latin
        english = latin > 4 * cyrillic
        if len(part) < 800 or (language == "Russian" and not russian) or (
                language == "English" and not english):
            problems.append("%s: the %s part of the guide is missing or not in %s" % (where, language, language))
        for name in saves:
            if not re.search(r"(?<![\w.])%s(?![\w.])" % re.escape(name), part):
                problems.append("%s: the %s part of the guide does not name the save file %s"
                                % (where, language, name))
        for program in ("textquest-x64.exe", "textquest-x86.exe", "./textquest"):
            if program not in part:
                problems.append("%s: the %s part of the guide does not say how to start %s"
                                % (where, language, program))
    if not text.startswith("textquest %s\n" % version):
        problems.append("%s: the guide's first line is not 'textquest %s'" % (where, version))
    if re.search(r"@\w+@", text):
        problems.append("%s: the guide has an unreplaced @...@ in it" % where)
    return problems, text


# --- Archives -------------------------------------------------------------

class Archive:
    """The members of an archive: name -> (size, mode or None, data)."""

    def __init__(self, path):
        self.path = path
        self.files = {}
        self.dirs = set()
        self.other = []
        if path.name.endswith(".zip"):
            with zipfile.ZipFile(path) as z:
                for info in z.infolist():
                    if info.is_dir():
                        self.dirs.add(info.filename.rstrip("/"))
                    else:
                        self.files[info.filename] = (info.file_size, None, z.read(info))
        else:
            with tarfile.open(path, "r:gz") as t:
                for info in t.getmembers():
                    if info.isdir():
                        self.dirs.add(info.name.rstrip("/"))
                    elif info.isfile():
                        self.files[info.name] = (info.size, info.mode, t.extractfile(info).read())
                    else:
                        self.other.append(info.name)

    def listing(self):
        lines = ["%s:" % self.path.name]
        for d in sorted(self.dirs):
            lines.append("  %10s  %s/" % ("", d))
        for name, (size, mode, _) in sorted(self.files.items()):
            lines.append("  %10d  %s%s" % (size, name, "" if mode is None else "  (mode %04o)" % mode))
        for name in self.other:
            lines.append("  %10s  %s  (not a file)" % ("", name))
        return "\n".join(lines)


WEB_FILES = ["index.html", "page.js", "textquest.js", "textquest.wasm", "xterm.js", "xterm.css",
             "fflate.js", "manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png"]


def member_problems(archive, top, expected):
    problems = []
    for d in archive.dirs:
        if d != top:
            problems.append("%s: unexpected folder %s/" % (archive.path.name, d))
    for name in archive.other:
        problems.append("%s: %s is not a regular file" % (archive.path.name, name))
    want = {"%s/%s" % (top, m) for m in expected}
    for name in sorted(want - archive.files.keys()):
        problems.append("%s: %s is missing" % (archive.path.name, name))
    for name in sorted(archive.files.keys() - want):
        problems.append("%s: unexpected member %s (everything belongs in %s/: %s)"
                        % (archive.path.name, name, top, ", ".join(expected)))
    return problems


def run_linux_program(archive_path, top):
    """Unpacks the Linux archive and starts its program with no input."""
    with tempfile.TemporaryDirectory(prefix="tq-package-") as tmp:
        with tarfile.open(archive_path, "r:gz") as t:
            if hasattr(tarfile, "data_filter"):
                t.extractall(tmp, filter="data")
            else:
                t.extractall(tmp)
        folder = Path(tmp) / top
        program = folder / "textquest"
        try:
            # A session of its own: no controlling terminal to wait for keys on.
            done = subprocess.run([str(program)], cwd=folder, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  start_new_session=True, timeout=RUN_SECONDS)
        except subprocess.TimeoutExpired:
            return ["the packaged Linux program did not end within %d s with its input closed" % RUN_SECONDS]
        except OSError as e:
            return ["the packaged Linux program could not be started: %s" % e]
        if done.returncode != 0:
            return ["the packaged Linux program ended with status %d with its input closed: %s"
                    % (done.returncode, done.stderr.decode("utf-8", "replace").strip()[-300:])]
        if texts.text("game_texts", "new_game").encode("utf-8") not in done.stdout:
            return ["the packaged Linux program did not reach the title screen's question"]
        return []


def check(dist, run=True, quiet=False):
    """Every fault of the archives in DIST, as a list of lines."""
    version = project_version()
    saves = save_files()
    say = (lambda *a: None) if quiet else print
    problems = []
    if not dist.is_dir():
        return ["%s is not a folder" % dist]

    kinds = {
        "windows": (re.compile(r"^textquest-(.+)-windows\.zip$"),
                    ["textquest-x64.exe", "textquest-x86.exe", GUIDE]),
        "linux": (re.compile(r"^textquest-(.+)-linux-x86_64\.tar\.gz$"), ["textquest", GUIDE]),
        # The page's static folder; the checks' own copies of the two
        # downloads come without it.
        "web": (re.compile(r"^textquest-(.+)-web\.zip$"), WEB_FILES),
    }
    found = {k: [] for k in kinds}
    for entry in sorted(dist.iterdir()):
        for kind, (pattern, _) in kinds.items():
            m = pattern.match(entry.name)
            if m:
                found[kind].append((entry, m.group(1)))
                break
        else:
            if entry.name.startswith("textquest"):
                problems.append("%s: not one of the two downloads (textquest-%s-windows.zip, "
                                "textquest-%s-linux-x86_64.tar.gz)" % (entry.name, version, version))

    guides = {}
    for kind, (_, expected) in kinds.items():
        if not found[kind]:
            if kind == "web":
                continue
            problems.append("no %s archive in %s" % (kind, dist))
            continue
        if len(found[kind]) > 1:
            problems.append("more than one %s archive: %s" % (kind, ", ".join(p.name for p, _ in found[kind])))
        for path, got_version in found[kind]:
            if got_version != version:
                problems.append("%s: version %s in the name, but CMakeLists.txt says %s"
                                % (path.name, got_version, version))
            top = path.name[:-len(".zip")] if path.name.endswith(".zip") else path.name[:-len(".tar.gz")]
            try:
                archive = Archive(path)
            except (zipfile.BadZipFile, tarfile.TarError, OSError, EOFError) as e:
                problems.append("%s: cannot be read: %s" % (path.name, e))
                continue
            say(archive.listing())
            problems += member_problems(archive, top, expected)
            files = {name[len(top) + 1:]: v for name, v in archive.files.items()
                     if name.startswith(top + "/")}
            if kind == "windows":
                for program in ("textquest-x64.exe", "textquest-x86.exe"):
                    if program in files:
                        problems += ["%s: %s" % (path.name, p) for p in pe_problems(program, files[program][2])]
            else:
                if "textquest" in files:
                    _, mode, data = files["textquest"]
                    problems += ["%s: %s" % (path.name, p) for p in elf_problems("textquest", data)]
                    if not mode & stat.S_IXUSR:
                        problems.append("%s: textquest is not executable in the archive (mode %04o)"
                                        % (path.name, mode))
                    elif run and not elf_problems("textquest", data):
                        problems += ["%s: %s" % (path.name, p) for p in run_linux_program(path, top)]
            if GUIDE in files:
                p, text = guide_problems("%s: %s" % (path.name, GUIDE), files[GUIDE][2],
                                         kind == "windows", version, saves)
                problems += p
                guides[kind] = text
    if guides.get("windows") is not None and guides.get("linux") is not None and \
            guides["windows"] != guides["linux"]:
        problems.append("the Windows and the Linux guide say different things")
    return problems


# --- Self-check -----------------------------------------------------------

def rewrite_zip(src, dst, top, change):
    """Copies a zip under a new top folder; change(name, data) -> data or None (drop)."""
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
        old_top = src.name[:-len(".zip")]
        for info in zin.infolist():
            if info.is_dir():
                continue
            name = top + info.filename[len(old_top):]
            data = change(name.split("/", 1)[1], zin.read(info))
            if data is not None:
                zout.writestr(name, data)


def rewrite_tar(src, dst, top, change, mode_change=lambda name, mode: mode):
    with tarfile.open(src, "r:gz") as tin, tarfile.open(dst, "w:gz") as tout:
        old_top = src.name[:-len(".tar.gz")]
        for info in tin.getmembers():
            if not info.isfile():
                continue
            data = tin.extractfile(info).read()
            name = top + info.name[len(old_top):]
            data = change(name.split("/", 1)[1], data)
            if data is None:
                continue
            new = tarfile.TarInfo(name)
            new.size = len(data)
            new.mode = mode_change(name.split("/", 1)[1], info.mode)
            new.mtime = info.mtime
            tout.addfile(new, io.BytesIO(data))


def self_check(dist):
    """Each broken copy of the good archives must be caught, for its reason."""
    if check(dist, run=False, quiet=True):
        return ["the archives in %s are not good to begin with" % dist]
    version = project_version()
    last_save = save_files()[-1]
    win = dist / ("textquest-%s-windows.zip" % version)
    lin = dist / ("textquest-%s-linux-x86_64.tar.gz" % version)
    win_top, lin_top = win.name[:-len(".zip")], lin.name[:-len(".tar.gz")]
    bad = "0.0.1" if version != "0.0.1" else "0.0.2"
    keep = lambda name, data: data  # noqa: E731

    def drop(member):
        return lambda name, data: None if name == member else data

    def swap_programs(name, data):
        other = {"textquest-x64.exe": "textquest-x86.exe", "textquest-x86.exe": "textquest-x64.exe"}
        if name not in other:
            return data
        with zipfile.ZipFile(win) as z:
            return z.read("%s/%s" % (win_top, other[name]))

    def add_member(d):
        shutil.copy(win, d)
        with zipfile.ZipFile(d / win.name, "a") as z:
            z.writestr("%s/textquest.pdb" % win_top, b"x")

    # (what is broken, how the broken folder is made, words it must be told with)
    cases = [
        ("the guide missing from the zip",
         lambda d: rewrite_zip(win, d / win.name, win_top, drop(GUIDE)), GUIDE + " is missing"),
        ("the x86 program missing from the zip",
         lambda d: rewrite_zip(win, d / win.name, win_top, drop("textquest-x86.exe")),
         "textquest-x86.exe is missing"),
        ("the program missing from the tar",
         lambda d: rewrite_tar(lin, d / lin.name, lin_top, drop("textquest")), "textquest is missing"),
        ("an extra member in the zip", add_member, "unexpected member"),
        ("a wrong version in the zip's name",
         lambda d: rewrite_zip(win, d / ("textquest-%s-windows.zip" % bad), "textquest-%s-windows" % bad, keep),
         "version %s in the name" % bad),
        ("a wrong version in the tar's name",
         lambda d: rewrite_tar(lin, d / ("textquest-%s-linux-x86_64.tar.gz" % bad),
                               "textquest-%s-linux-x86_64" % bad, keep),
         "version %s in the name" % bad),
        ("the two Windows programs swapped",
         lambda d: rewrite_zip(win, d / win.name, win_top, swap_programs), "should be PE32+ x86-64"),
        ("the Linux program not executable",
         lambda d: rewrite_tar(lin, d / lin.name, lin_top, keep,
                               lambda name, mode: mode & ~0o111 if name == "textquest" else mode),
         "not executable"),
        ("a save file not named in the guide",
         lambda d: rewrite_tar(lin, d / lin.name, lin_top,
                               lambda name, data: data.replace(last_save.encode(), b"file.txt")
                               if name == GUIDE else data),
         "does not name the save file " + last_save),
    ]
    failures = []
    with tempfile.TemporaryDirectory(prefix="tq-package-self-") as tmp:
        for n, (what, make, words) in enumerate(cases):
            case = Path(tmp) / str(n)
            case.mkdir()
            make(case)
            # The archive the case leaves alone is copied as it is.
            if not any(case.glob("*.zip")):
                shutil.copy(win, case)
            if not any(case.glob("*.tar.gz")):
                shutil.copy(lin, case)
            found = check(case, run=False, quiet=True)
            if any(words in p for p in found):
                print("self-check: caught %s" % what)
            else:
                failures.append("self-check: %s was not told as '%s' (told: %s)"
                                % (what, words, "; ".join(found) or "nothing"))
    return failures


def main(argv):
    args = [a for a in argv if a != "--self-check"]
    if len(args) > 1 or any(a.startswith("-") for a in args):
        sys.exit("usage: tools/check_packages.py [--self-check] [DIST]")
    dist = Path(args[0] if args else os.environ.get("TQ_DIST_DIR", str(REPO / "dist")))
    problems = check(dist)
    if not problems and "--self-check" in argv:
        problems = self_check(dist)
    if problems:
        print("\nFAILED:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print("\npackages OK: version %s, %s" % (project_version(), dist))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
