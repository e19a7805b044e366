#include "console/paced.h"

#include <string>

#include "console/console.h"
#include "console/utf8.h"

namespace {

// The keyboard is watched for as long as a text that a key may finish is
// being printed.
class KeyWatch {
public:
    KeyWatch(Console& con, bool on) : con_(con), on_(on) {
        if (on_) con_.watch_keys(true);
    }
    ~KeyWatch() { stop(); }
    void stop() {
        if (on_) con_.watch_keys(false);
        on_ = false;
    }
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

private:
    Console& con_;
    bool on_;
};

}  // namespace

Pacer::Pacer(Console& con, int delay_ms, Paced kind)
    : Pacer(con, static_cast<std::int64_t>(delay_ms) * 1000, 1, kind) {}

Pacer::Pacer(Console& con, std::int64_t total_us, std::int64_t steps, Paced kind)
    : con_(con),
      start_us_(con.steady_us()),
      total_us_(total_us),
      steps_(steps > 0 ? steps : 1),
      kind_(kind) {}

bool Pacer::tick() {
    if (cut_) return true;
    ++ticks_;
    const std::int64_t due = start_us_ + ticks_ * total_us_ / steps_;
    const std::int64_t now = con_.steady_us();
    if (due <= now) return false;
    if (kind_ == Paced::Picture) {
        con_.sleep_us(due - now);
        return false;
    }
    cut_ = con_.sleep_or_key(due - now);
    return cut_;
}

void print_paced(Console& con, std::string_view text, Pacer& pacer) {
    const std::string_view laid =
        con.lay_out(text, pacer.kind() != Paced::Text, pacer.kind() == Paced::Picture);
    KeyWatch watch(con, pacer.kind() != Paced::Picture && !pacer.cut_short());
    for (std::size_t pos = 0; pos < laid.size();) {
        if (pacer.cut_short()) {
            con.write_laid(laid.substr(pos));
            con.flush();
            return;
        }
        std::size_t len = char_length_at(laid, pos);
        con.write_laid(laid.substr(pos, len));
        // The line end after a full row goes with the row's last character:
        // it stands where the console goes on by itself, and takes no time.
        if (con.row_full() && pos + len < laid.size() && laid[pos + len] == '\n') {
            con.write_laid(laid.substr(pos + len, 1));
            ++len;
        }
        con.flush();
        pos += len;
        // Once a paragraph is whole on the screen, a key is the one its key
        // wait takes. The separator has no key wait of its own: a key in its
        // last delay is still taken, so that it cannot reach an answer.
        if (pos >= laid.size() && pacer.kind() == Paced::Text) watch.stop();
        pacer.tick();
    }
}

void text_izm1(Console& con, std::string_view text, Pacer& pacer) {
    print_paced(con, text, pacer);
    con << '\n';
    con.flush();
}

void Punk(Console& con) {
    // 80 dashes at 30 ms each; a window narrower than 80 columns gets a row of
    // dashes over the same time.
    constexpr std::int64_t separator_us = 80 * 30 * 1000;
    const int dashes = con.rule_length();
    Pacer pacer(con, separator_us, dashes, Paced::Rule);
    print_paced(con, std::string(static_cast<std::size_t>(dashes), '-'), pacer);
}
