#pragma once
// Letter-by-letter printing. Every character is on the screen before its
// delay starts, and the delays follow a fixed schedule from the first
// character (character i is due at start + i * delay), so the small
// overshoot of each sleep never adds up over a long text.
//
// A key pressed while a narration paragraph or the separator is being
// printed prints the rest of it at once; the key is taken and answers
// nothing. Once the last character of a paragraph is out, a key is the one
// its key wait takes; the separator takes a key until its last delay is
// over. The logo is always drawn at its own pace.

#include <cstdint>
#include <string_view>

class Console;

// What is being paced, which decides how it may be cut short and laid out.
enum class Paced {
    Text,     // narration: a key finishes it; lines break at blanks
    Rule,     // the separator: a key finishes it; drawn whole, never broken
    Picture,  // the logo: never cut short, never broken
};

class Pacer {
public:
    Pacer(Console& con, int delay_ms, Paced kind = Paced::Text);
    // `steps` characters spread evenly over `total_us`.
    Pacer(Console& con, std::int64_t total_us, std::int64_t steps, Paced kind);
    // Waits until the next character is due. True when a key has cut the
    // printing short (from then on every tick returns true at once).
    bool tick();

    Paced kind() const { return kind_; }
    bool cut_short() const { return cut_; }

private:
    Console& con_;
    std::int64_t start_us_;
    // Character i is due at start + i * total / steps.
    std::int64_t total_us_;
    std::int64_t steps_;
    std::int64_t ticks_ = 0;
    Paced kind_;
    bool cut_ = false;
};

// Prints the text one character at a time, one tick of the pacer after each;
// once a key cuts the pacer short, the rest comes at once.
void print_paced(Console& con, std::string_view text, Pacer& pacer);

// The text at the pacer's pace, then a line end (the logo's rows, 1 ms per
// character on one schedule for the whole logo).
void text_izm1(Console& con, std::string_view text, Pacer& pacer);

// 80 dashes at 30 ms each; the line is not ended. On a window narrower than
// 80 columns, as many dashes as a row holds, over the same 2.4 s.
void Punk(Console& con);
