// What every fuzz target shares: the scripted console installed once, a
// private working directory for the save files, the keyboard read straight
// from the fuzzer's bytes and the screen thrown away after a check that it
// only ever received whole UTF-8 characters (all the game prints here is
// its own Russian text, kept in UTF-8 on Linux).
//
// The targets declare the three functions below themselves; there is no
// header for them.

#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>
#include <system_error>

#include "save/save_files.h"
#include "support/scripted_platform.h"

namespace {

// The keyboard: the bytes of one input, read in place (so a read past
// their end is a sanitizer report, not a silent zero).
class KeyBytes final : public std::streambuf {
public:
    void reset(const char* data, std::size_t size) {
        char* begin = const_cast<char*>(data);
        setg(begin, begin, begin + size);
    }
};

// The screen: discards what it gets, but looks at every byte, so that text
// printed from a bad pointer or past the end of a buffer is caught by the
// address sanitizer, and a character cut in the middle is caught here.
class CheckedScreen final : public std::streambuf {
public:
    void reset() {
        pending_ = 0;
        bad_ = false;
    }
    // True when everything printed so far is whole UTF-8.
    bool whole() const { return !bad_ && pending_ == 0; }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) take(static_cast<unsigned char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) take(static_cast<unsigned char>(s[i]));
        return n;
    }

private:
    void take(unsigned char b) {
        if (pending_ > 0) {
            if ((b & 0xC0) != 0x80) bad_ = true;
            --pending_;
            return;
        }
        if (b < 0x80) return;
        if (b >= 0xC2 && b <= 0xDF) pending_ = 1;
        else if (b >= 0xE0 && b <= 0xEF) pending_ = 2;
        else if (b >= 0xF0 && b <= 0xF4) pending_ = 3;
        else bad_ = true;
    }

    int pending_ = 0;
    bool bad_ = false;
};

ScriptedPlatform console;
KeyBytes keyboard;
CheckedScreen screen;
std::filesystem::path work_dir;

void remove_work_dir() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
    std::filesystem::remove_all(work_dir, ec);
}

}  // namespace

// Once per process: the console, the streams and a fresh working directory
// (under TMPDIR), which becomes the current directory. Paths given to the
// fuzzer on its command line must therefore be absolute.
void harness_init() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "textquest-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    work_dir = tmpl;
    std::filesystem::current_path(work_dir);
    std::atexit(remove_work_dir);

    set_platform(&console);
    std::cin.rdbuf(&keyboard);
    std::cout.rdbuf(&screen);
}

// Before each input: the keyboard types `keys`, the screen and the console
// counters start afresh, the death counter is zero.
ScriptedPlatform& harness_begin(const char* keys, std::size_t size) {
    keyboard.reset(keys, size);
    std::cin.clear();
    std::cout.clear();
    screen.reset();
    console.second_queue.clear();
    console.seconds = 1000;
    console.clock_reads = 0;
    console.keys = 0;
    console.close_at_key = 0;
    console.sleeps.clear();
    console.now_us = 0;
    dead_count = 0;
    return console;
}

// After each input: the screen must have received whole characters only.
void harness_end() {
    std::cout.flush();
    if (!screen.whole()) {
        std::fprintf(stderr, "the game printed text that is not whole UTF-8\n");
        std::abort();
    }
}

void fail(const char* what, long long a, long long b) {
    std::fprintf(stderr, "check failed: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}
