#pragma once
// A console attribute (text colour in the low four bits, background in the
// next four; bits blue, green, red, bright) as the ANSI escape that a
// terminal shows the same colours for. No allocation, so that a signal
// handler may use it too.

#include <cstddef>

// Enough for the longest escape, "\x1b[0;97;107m".
inline constexpr std::size_t sgr_size = 16;

// Writes the escape for `attribute` into `out`; returns its length.
inline std::size_t sgr_for(int attribute, char (&out)[sgr_size]) {
    // Console colour bits are blue, green, red; ANSI's are red, green, blue.
    const auto ansi = [](int c) { return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2); };
    const auto put = [](char*& p, int n) {
        if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
        if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
        *p++ = static_cast<char>('0' + n % 10);
    };
    const int text = attribute & 15;
    const int back = (attribute >> 4) & 15;
    char* p = out;
    for (const char c : {'\x1b', '[', '0', ';'}) *p++ = c;
    put(p, (text & 8 ? 90 : 30) + ansi(text));
    *p++ = ';';
    put(p, (back & 8 ? 100 : 40) + ansi(back));
    *p++ = 'm';
    return static_cast<std::size_t>(p - out);
}
