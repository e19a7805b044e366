#pragma once
// The thin layer between the game and the machine it runs on. Nothing outside
// the backends (src/platform/) includes a system header; everything the
// game needs from the console, the keyboard, the clocks and the process goes
// through here. There is one backend per system (POSIX, Windows, a web
// browser's page) and a scripted one for tests.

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
    // The same, and every other key typed before it is dropped, so that
    // none reaches the next answer.
    virtual void wait_key_alone() { wait_key(); }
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

    // Paced printing that a key may finish begins (true) or ends (false).
    // Meanwhile typed keys are not echoed and count one by one, so that
    // sleep_or_key notices a single press.
    virtual void watch_keys(bool /*on*/) {}
    // Sleeps for the given number of microseconds, unless a key is pressed
    // while the keyboard is watched: then the sleep ends at once, the key is
    // taken together with everything else typed so far (it answers nothing),
    // and the result is true. A backend that cannot watch just sleeps.
    virtual bool sleep_or_key(std::int64_t us) {
        sleep_us(us);
        return false;
    }

    // The width of the window the output goes to, in columns; 0 when the
    // output is not a terminal or the terminal does not tell.
    virtual int columns() { return 0; }
    // The window goes to the next row by itself as soon as the last column of
    // a row is written (a Windows console), instead of keeping the cursor
    // there until the next character (a Linux terminal).
    virtual bool moves_to_next_row() { return false; }
    // What the player types at a reader is shown on the screen, its Enter
    // included, so that the next output begins a line.
    virtual bool typing_echoed() { return false; }
    // A steady clock for pacing, in microseconds from an arbitrary start.
    virtual std::int64_t steady_us() = 0;
    // Calendar time in whole seconds; the dice are seeded from it.
    virtual std::int64_t clock_seconds() = 0;

    // Ends the game for the reason given: throws it as a GameOver, through
    // the game, to whoever runs it (main, a test); nothing of the console is
    // touched on the way. The same on every backend: what a backend shows
    // at the end it shows in close().
    [[noreturn]] void end_game(const GameEnd& end);
    // Once the game is over: the console back in its own mode and colours,
    // the game's last line ended. Gives the process's exit status; an end
    // by a signal raises the signal again instead. A backend that plays
    // again has shown that the game is over and taken the key that starts
    // the next one, and is as at start-up.
    virtual int close(const GameEnd& /*end*/) { return 0; }
    // Once closed, the game starts again from the title in the same program
    // instead of ending it: a web page, which has no program to end.
    virtual bool plays_again() { return false; }
};

// The message of the closing pause.
extern const char* const pause_message;

// This system's console backend (src/platform/<system>/), made on the first
// call; only main asks for it.
Platform& native_platform();
