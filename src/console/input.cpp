/*
 * Turns the player's typed bytes into characters, words and numbers. The readers peek at a byte
 * before taking it, so the one that ends an answer stays for the next reader. A Reading guard
 * tells the console what is awaited and withdraws it on return. Input that closes before an answer
 * starts ends the game; later, it just ends the answer.
 */
#include "console/input.h"

#include <climits>

#include "console/console.h"
#include "console/utf8.h"

namespace {

constexpr int end_of_input = -1;

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// While a reader waits, the backend knows what it waits for (and the
// player sees what he types).
class Reading {
public:
    Reading(Console& con, ReadKind kind) : con_(con) { con_.reading(kind); }
    ~Reading() { con_.reading(ReadKind::None); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    Console& con_;
};

// Skips blanks and line ends; ends the game when the input is closed.
void skip_blanks(Console& con) {
    for (;;) {
        const int c = con.peek_byte();
        if (c == end_of_input) input_ended(con);
        if (!is_blank(c)) return;
        con.get_byte();
    }
}

}  // namespace

void input_ended(Console& con) {
    // Reset by hand: end does not return, so the caller's Reading destructor may never run.
    con.reading(ReadKind::None);
    con.end(GameEnd{EndKind::InputClosed});
}

std::string read_char(Console& con, ReadKind kind) {
    const Reading reading(con, kind);
    skip_blanks(con);
    std::string ch(1, static_cast<char>(con.get_byte()));
    const std::size_t len = char_length(static_cast<unsigned char>(ch[0]));
    for (std::size_t i = 1; i < len; ++i) {
        const int c = con.peek_byte();
        // A byte that is not a UTF-8 continuation (10xxxxxx) stays unread, so a truncated
        // character does not swallow the next one.
        if (c == end_of_input || (c & 0xC0) != 0x80) break;
        ch.push_back(static_cast<char>(con.get_byte()));
    }
    return ch;
}

std::string read_word(Console& con, ReadKind kind, std::size_t keep) {
    const Reading reading(con, kind);
    skip_blanks(con);
    std::string word;
    for (;;) {
        const int c = con.peek_byte();
        if (c == end_of_input || is_blank(c)) break;
        const int b = con.get_byte();
        if (word.size() < keep) word.push_back(static_cast<char>(b));
    }
    return word;
}

namespace {

std::optional<int> number(Console& con) {
    skip_blanks(con);
    bool negative = false;
    int c = con.peek_byte();
    if (c == '+' || c == '-') {
        negative = c == '-';
        con.get_byte();
    }
    long long value = 0;
    bool any = false;
    for (;;) {
        c = con.peek_byte();
        if (c < '0' || c > '9') break;
        con.get_byte();
        any = true;
        // Digits past INT_MAX are taken but not added, so value cannot overflow: 99999999999 stops
        // at 9999999999 and is clamped to 2147483647.
        if (value <= INT_MAX) value = value * 10 + (c - '0');
    }
    // A lone sign is no number, though it has been taken.
    if (!any) return std::nullopt;
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

void drop_line(Console& con) {
    for (;;) {
        const int c = con.get_byte();
        if (c == end_of_input || c == '\n') return;
    }
}

}  // namespace

std::optional<int> read_number_or_drop_line(Console& con, ReadKind kind) {
    const Reading reading(con, kind);
    std::optional<int> n = number(con);
    if (!n) drop_line(con);
    return n;
}
