#include "console/paced.h"

#include <iostream>

#include "console/platform.h"
#include "console/utf8.h"

Pacer::Pacer(int delay_ms)
    : start_us_(platform().steady_us()), step_us_(static_cast<std::int64_t>(delay_ms) * 1000) {}

void Pacer::tick() {
    ++ticks_;
    const std::int64_t due = start_us_ + ticks_ * step_us_;
    const std::int64_t now = platform().steady_us();
    if (due > now) platform().sleep_us(due - now);
}

void print_paced(std::string_view text, Pacer& pacer) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = char_length_at(text, pos);
        std::cout.write(text.data() + pos, static_cast<std::streamsize>(len));
        std::cout.flush();
        pacer.tick();
        pos += len;
    }
}

void text_izm1(std::string_view text, Pacer& pacer) {
    print_paced(text, pacer);
    std::cout << '\n' << std::flush;
}

void text_izm1(std::string_view text) {
    Pacer pacer(1);
    text_izm1(text, pacer);
}

void Punk() {
    Pacer pacer(30);
    print_paced("--------------------------------------------------------------------------------",
                pacer);
}
