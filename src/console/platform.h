#pragma once
// The thin layer between the game and the console of the machine it runs on.
// Nothing outside the backends includes a system header; everything the game
// needs from the console goes through this interface.

#include <cstdint>

class Platform {
public:
    virtual ~Platform() = default;

    // Text colour in the low four bits, background in the next four.
    virtual void set_attribute(int attribute) = 0;
    // One key press, unechoed, without Enter; discarded.
    virtual void wait_key() = 0;
    // A reader starts (true) or stops (false) waiting for a typed line;
    // a backend may echo typing only meanwhile.
    virtual void reading_line(bool /*active*/) {}
    // Clears the whole window and homes the cursor.
    virtual void clear_screen() = 0;
    // The closing "press any key" pause.
    virtual void pause();
    // Sleeps for the given number of microseconds.
    virtual void sleep_us(std::int64_t us) = 0;
    // A steady clock for pacing, in microseconds from an arbitrary start.
    virtual std::int64_t steady_us() = 0;
    // Calendar time in whole seconds; seeds the dice.
    virtual std::int64_t clock_seconds() = 0;
    // Restores the console and ends the process.
    [[noreturn]] virtual void exit_process(int status) = 0;
};

// The backend in use. main installs the real one, tests a scripted one.
Platform& platform();
void set_platform(Platform* backend);

// The message of the closing pause.
extern const char* const pause_message;

// Ends the game through the backend (which restores the console first).
[[noreturn]] void end_process(int status);
