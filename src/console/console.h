#pragma once
// The one writer and reader of the game. Every character the game prints and
// every byte it reads passes through here on its way to the platform.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/platform.h"

class Console {
public:
    explicit Console(Platform& platform) : platform_(platform) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void write(std::string_view text) { platform_.write(text); }
    Console& operator<<(std::string_view text) {
        write(text);
        return *this;
    }
    Console& operator<<(const char* text) { return *this << std::string_view(text); }
    Console& operator<<(const std::string& text) { return *this << std::string_view(text); }
    Console& operator<<(char c) { return *this << std::string_view(&c, 1); }
    Console& operator<<(int n) { return *this << std::to_string(n); }
    Console& operator<<(long n) { return *this << std::to_string(n); }
    Console& operator<<(long long n) { return *this << std::to_string(n); }

    // Everything written so far is on the screen.
    void flush() { platform_.flush(); }
    // Text colour in the low four bits, background in the next four.
    void attribute(int attribute);
    void key_wait();
    void clear_screen();
    void pause();

    void sleep_us(std::int64_t us) { platform_.sleep_us(us); }
    std::int64_t steady_us() { return platform_.steady_us(); }

    // Input, for the readers of console/input.h.
    int peek_byte() { return platform_.peek_byte(); }
    int get_byte() { return platform_.get_byte(); }
    void reading(ReadKind kind);

    // Ends the game: what was written is flushed, the console restored.
    [[noreturn]] void end(const GameEnd& why);

    Platform& platform() { return platform_; }

private:
    Platform& platform_;
};
