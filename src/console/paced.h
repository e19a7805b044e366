#pragma once
// Letter-by-letter printing. Every character is on the screen before its
// delay starts, and the delays follow a fixed schedule from the first
// character (character i is due at start + i * delay), so the small
// overshoot of each sleep never adds up over a long text.

#include <cstdint>
#include <string_view>

class Console;

class Pacer {
public:
    Pacer(Console& con, int delay_ms);
    // Waits until the next character is due.
    void tick();

private:
    Console& con_;
    std::int64_t start_us_;
    std::int64_t step_us_;
    std::int64_t ticks_ = 0;
};

// Prints the text one character at a time, one tick of the pacer after each.
void print_paced(Console& con, std::string_view text, Pacer& pacer);

// The text at 1 ms per character, then a line end.
void text_izm1(Console& con, std::string_view text);
void text_izm1(Console& con, std::string_view text, Pacer& pacer);

// 80 dashes at 30 ms each; the line is not ended.
void Punk(Console& con);
