#pragma once
// A console backend for tests: the keyboard is a script, key waits press
// themselves, colours and clears become markers in the transcript, sleeps
// are recorded and not slept, the clock is whatever the test says, and the
// end of the process becomes an exception the test can catch.

#include <cstdint>
#include <deque>
#include <vector>

#include "console/platform.h"

// Thrown instead of ending the process.
struct ScriptedExit {
    int status;
};

class ScriptedPlatform final : public Platform {
public:
    // Transcript markers:
    //   {T/B}  a colour change, text colour T on background B
    //   {key}  a key wait (pressed at once)
    //   {cls}  a screen clear
    void set_attribute(int attribute) override;
    void wait_key() override;
    void clear_screen() override;
    void sleep_us(std::int64_t us) override;
    std::int64_t steady_us() override;
    std::int64_t clock_seconds() override;
    [[noreturn]] void exit_process(int status) override;

    // Calendar seconds handed out one per call, then `seconds` for good.
    std::deque<std::int64_t> second_queue;
    std::int64_t seconds = 1000;
    int clock_reads = 0;

    int keys = 0;
    // The window is closed at this key wait (1 = the first); 0 never.
    int close_at_key = 0;
    std::vector<std::int64_t> sleeps;  // microseconds, in order
    std::int64_t now_us = 0;

    std::int64_t total_sleep_us() const;
};
