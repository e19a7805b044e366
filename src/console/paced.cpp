#include "console/paced.h"

#include "console/console.h"
#include "console/utf8.h"

Pacer::Pacer(Console& con, int delay_ms)
    : con_(con), start_us_(con.steady_us()), step_us_(static_cast<std::int64_t>(delay_ms) * 1000) {}

void Pacer::tick() {
    ++ticks_;
    const std::int64_t due = start_us_ + ticks_ * step_us_;
    const std::int64_t now = con_.steady_us();
    if (due > now) con_.sleep_us(due - now);
}

void print_paced(Console& con, std::string_view text, Pacer& pacer) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = char_length_at(text, pos);
        con.write(text.substr(pos, len));
        con.flush();
        pacer.tick();
        pos += len;
    }
}

void text_izm1(Console& con, std::string_view text, Pacer& pacer) {
    print_paced(con, text, pacer);
    con << '\n';
    con.flush();
}

void text_izm1(Console& con, std::string_view text) {
    Pacer pacer(con, 1);
    text_izm1(con, text, pacer);
}

void Punk(Console& con) {
    Pacer pacer(con, 30);
    print_paced(con,
                "--------------------------------------------------------------------------------",
                pacer);
}
