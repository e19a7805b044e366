#include "console/input.h"

#include <climits>
#include <iostream>

#include "console/platform.h"
#include "console/utf8.h"

namespace {

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// While a reader waits, the player sees what he types.
class TypedLine {
public:
    TypedLine() { platform().reading_line(true); }
    ~TypedLine() { platform().reading_line(false); }
    TypedLine(const TypedLine&) = delete;
    TypedLine& operator=(const TypedLine&) = delete;
};

// Skips blanks and line ends; ends the game when the input is closed.
void skip_blanks() {
    std::cout.flush();
    for (;;) {
        const int c = std::cin.peek();
        if (c == std::char_traits<char>::eof()) input_ended();
        if (!is_blank(c)) return;
        std::cin.get();
    }
}

}  // namespace

void input_ended() {
    std::cout.flush();
    end_process(0);
}

std::string read_char() {
    const TypedLine typing;
    skip_blanks();
    std::string ch(1, static_cast<char>(std::cin.get()));
    const std::size_t len = char_length(static_cast<unsigned char>(ch[0]));
    for (std::size_t i = 1; i < len; ++i) {
        const int c = std::cin.peek();
        if (c == std::char_traits<char>::eof() || (c & 0xC0) != 0x80) break;
        ch.push_back(static_cast<char>(std::cin.get()));
    }
    return ch;
}

std::string read_word() {
    const TypedLine typing;
    skip_blanks();
    std::string word;
    for (;;) {
        const int c = std::cin.peek();
        if (c == std::char_traits<char>::eof() || is_blank(c)) break;
        word.push_back(static_cast<char>(std::cin.get()));
    }
    return word;
}

std::optional<int> read_number() {
    const TypedLine typing;
    skip_blanks();
    bool negative = false;
    int c = std::cin.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        std::cin.get();
    }
    long long value = 0;
    bool any = false;
    for (;;) {
        c = std::cin.peek();
        if (c < '0' || c > '9') break;
        std::cin.get();
        any = true;
        if (value <= INT_MAX) value = value * 10 + (c - '0');
    }
    if (!any) return std::nullopt;
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

void discard_line() {
    const TypedLine typing;
    for (;;) {
        const int c = std::cin.get();
        if (c == std::char_traits<char>::eof() || c == '\n') return;
    }
}

std::optional<int> read_number_or_drop_line() {
    std::optional<int> n = read_number();
    if (!n) discard_line();
    return n;
}
