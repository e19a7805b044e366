// What every fuzz target shares. A run keeps nothing on disk and touches no
// stream of the process: the keyboard is the scripted console's input, the
// screen its list of events, the save files a MemoryStore. After a run the
// text the console received is checked to be whole UTF-8 (all the game
// prints here is its own Russian text, kept in UTF-8 on Linux).

#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>


namespace {

// Length of the whole UTF-8 character at the start of `s`, or 0 when there
// is none: a continuation byte, a character cut short, an overlong form, a
// surrogate or a code point beyond U+10FFFF.
std::size_t whole_char(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t len = 0;
    unsigned char second_lo = 0x80;
    unsigned char second_hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) second_lo = 0xA0;
        if (lead == 0xED) second_hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) second_lo = 0x90;
        if (lead == 0xF4) second_hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    if (at(1) < second_lo || at(1) > second_hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    return len;
}

// Where the first byte that is not part of a whole character is, or npos.
std::size_t first_broken(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t len = whole_char(s.substr(pos));
        if (len == 0) return pos;
        pos += len;
    }
    return std::string_view::npos;
}

}  // namespace

FuzzRun::FuzzRun(std::string_view typed, SaveFiles files) : store(std::move(files)) {
    console.type(std::string(typed));
}

void FuzzRun::check_screen() const {
    // Each text event is checked on its own: a character split by a colour
    // change or a key wait is as broken on the screen as a cut one. Whole
    // events make the whole text whole.
    for (std::size_t i = 0; i < console.events.size(); ++i) {
        const ConsoleEvent& e = console.events[i];
        if (e.kind != ConsoleEvent::Kind::Text) continue;
        const std::size_t at = first_broken(e.text);
        if (at == std::string_view::npos) continue;
        std::fprintf(stderr,
                     "the game printed text that is not whole UTF-8: event %zu of %zu, byte %zu "
                     "of %zu:",
                     i, console.events.size(), at, e.text.size());
        const std::size_t from = at >= 8 ? at - 8 : 0;
        const std::size_t to = std::min(e.text.size(), at + 8);
        for (std::size_t b = from; b < to; ++b)
            std::fprintf(stderr, "%s%02x", b == at ? " [" : " ",
                         static_cast<unsigned>(static_cast<unsigned char>(e.text[b])));
        std::fprintf(stderr, "\n");
        std::abort();
    }
}

void FuzzRun::check_input_end(const GameEnd& end) const {
    if (end.kind != EndKind::InputClosed) return;
    const std::string rest = console.unread();
    if (!rest.empty())
        fail("the game ended for lack of input with input left (bytes left, read)",
             static_cast<long long>(rest.size()), static_cast<long long>(console.input_pos));
}

void fail(const char* what, long long a, long long b) {
    std::fprintf(stderr, "check failed: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

void fail_end(const char* routine, const GameEnd& end) {
    std::fprintf(stderr, "check failed: %s ended the game with \"%s\" (scene \"%s\")\n", routine,
                 end_kind_name(end.kind), end.scene != nullptr ? end.scene : "");
    std::abort();
}

void expect_end_among(const char* routine, const GameEnd& end,
                      std::initializer_list<EndKind> allowed) {
    if (std::find(allowed.begin(), allowed.end(), end.kind) == allowed.end())
        fail_end(routine, end);
}

void expect_no_trace(const FuzzRun& run, const char* routine) {
    if (run.session.dead_count != 0) {
        std::fprintf(stderr, "check failed: %s changed the death counter to %d\n", routine,
                     static_cast<int>(run.session.dead_count));
        std::abort();
    }
    if (!run.store.writes.empty()) {
        std::fprintf(stderr, "check failed: %s wrote %zu save file set(s), the first with:",
                     routine, run.store.writes.size());
        for (const auto& [name, content] : run.store.writes.front())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        std::abort();
    }
}
