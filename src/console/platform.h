#pragma once
// The thin layer between the game and the machine it runs on. Nothing outside
// the backends includes a system header; everything the game needs from the
// console, the keyboard, the clocks and the process goes through here. There
// is one backend per system (POSIX, Windows) and a scripted one for tests.

#include <cstdint>
#include <string_view>

#include "console/game_end.h"
#include "console/read_kind.h"

class Platform {
public:
    virtual ~Platform() = default;

    // Output. Written bytes must be on the screen once flush() returns.
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() {}
    // Text colour in the low four bits, background in the next four.
    virtual void set_attribute(int attribute) = 0;
    // One key press, unechoed, without Enter; discarded.
    virtual void wait_key() = 0;
    // Clears the whole window and homes the cursor.
    virtual void clear_screen() = 0;
    // The closing "press any key" pause: the message, a key, a line end.
    virtual void pause();

    // Typed input, a byte at a time; -1 once the input has ended.
    virtual int peek_byte() = 0;
    virtual int get_byte() = 0;
    // A reader starts waiting for an answer of this kind, or stops
    // (ReadKind::None). A backend may echo typing only meanwhile.
    virtual void reading(ReadKind /*kind*/) {}

    // Sleeps for the given number of microseconds.
    virtual void sleep_us(std::int64_t us) = 0;
    // A steady clock for pacing, in microseconds from an arbitrary start.
    virtual std::int64_t steady_us() = 0;
    // Calendar time in whole seconds; the dice are seeded from it.
    virtual std::int64_t clock_seconds() = 0;

    // Restores the console and ends the game for the reason given.
    [[noreturn]] virtual void end_game(const GameEnd& end) = 0;
};

// The message of the closing pause.
extern const char* const pause_message;
