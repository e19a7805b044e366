#include "support/scripted_platform.h"

void ScriptedPlatform::record(ConsoleEvent::Kind kind) {
    ConsoleEvent e{kind, {}};
    events.push_back(e);
}

// Most writes are one character that goes on the text already there; the
// rarer start of a new text event is kept out of line, so that the common
// path stays small (the route explorer writes billions of characters, under
// the address sanitizer too).
[[gnu::noinline]] void ScriptedPlatform::start_text(std::string_view bytes) {
    events.push_back(ConsoleEvent{ConsoleEvent::Kind::Text, std::string(bytes)});
}

void ScriptedPlatform::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (!events.empty() && events.back().kind == ConsoleEvent::Kind::Text)
        events.back().text.append(bytes.data(), bytes.size());
    else
        start_text(bytes);
}

void ScriptedPlatform::set_attribute(int attribute) {
    ConsoleEvent e{ConsoleEvent::Kind::Colour, {}};
    e.attribute = attribute;
    events.push_back(e);
}

void ScriptedPlatform::wait_key() {
    ++keys;
    record(ConsoleEvent::Kind::Key);
    if (close_at_key != 0 && keys == close_at_key) end_game(GameEnd{EndKind::TerminalGone});
}

void ScriptedPlatform::clear_screen() { record(ConsoleEvent::Kind::Clear); }

void ScriptedPlatform::pause() {
    record(ConsoleEvent::Kind::Pause);
    Platform::pause();
}

bool ScriptedPlatform::more_input() {
    if (input_pos < input.size()) return true;
    return on_input_end && on_input_end(*this) && input_pos < input.size();
}

int ScriptedPlatform::peek_byte() {
    return more_input() ? static_cast<unsigned char>(input[input_pos]) : -1;
}

int ScriptedPlatform::get_byte() {
    return more_input() ? static_cast<unsigned char>(input[input_pos++]) : -1;
}

void ScriptedPlatform::reading(ReadKind kind) {
    if (kind == ReadKind::None) {
        read_pending = false;
        return;
    }
    // One event per read; a reader that re-announces itself while it drops
    // the rest of a line is still the same read.
    if (!(read_pending && last_read == kind)) {
        ConsoleEvent e{ConsoleEvent::Kind::Read, {}};
        e.read = kind;
        events.push_back(e);
    }
    last_read = kind;
    read_pending = true;
}

void ScriptedPlatform::sleep_us(std::int64_t us) {
    if (keep_sleeps) sleeps.push_back(us);
    now_us += us;
}

void ScriptedPlatform::watch_keys(bool on) {
    if (on && !watching) ++watch_starts;
    watching = on;
}

bool ScriptedPlatform::sleep_or_key(std::int64_t us) {
    if (!watching || presses_at.empty() || presses_at.front() > now_us + us) {
        sleep_us(us);
        return false;
    }
    if (presses_at.front() > now_us) sleep_us(presses_at.front() - now_us);
    while (!presses_at.empty() && presses_at.front() <= now_us) presses_at.pop_front();
    ++presses_taken;
    return true;
}

std::int64_t ScriptedPlatform::steady_us() { return now_us; }

std::int64_t ScriptedPlatform::clock_seconds() {
    ++clock_reads;
    if (!second_queue.empty()) {
        const std::int64_t s = second_queue.front();
        second_queue.pop_front();
        return s;
    }
    return seconds;
}

void ScriptedPlatform::end_game(const GameEnd& end) { throw GameOver{end}; }

std::string ScriptedPlatform::plain() const {
    std::string r;
    for (const ConsoleEvent& e : events)
        if (e.kind == ConsoleEvent::Kind::Text) r += e.text;
    return r;
}

std::string ScriptedPlatform::transcript() const {
    std::string r;
    for (const ConsoleEvent& e : events) {
        switch (e.kind) {
        case ConsoleEvent::Kind::Text: r += e.text; break;
        case ConsoleEvent::Kind::Colour:
            r += '{' + std::to_string(e.attribute & 15) + '/' +
                 std::to_string((e.attribute >> 4) & 15) + '}';
            break;
        case ConsoleEvent::Kind::Key: r += "{key}"; break;
        case ConsoleEvent::Kind::Clear: r += "{cls}"; break;
        case ConsoleEvent::Kind::Pause:
        case ConsoleEvent::Kind::Read: break;
        }
    }
    return r;
}

std::int64_t ScriptedPlatform::total_sleep_us() const {
    std::int64_t total = 0;
    for (std::int64_t s : sleeps) total += s;
    return total;
}

int ScriptedDice::next_value(Draw draw) {
    ++throws;
    draws.push_back(draw);
    if (!values.empty()) {
        const int v = values.front();
        values.pop_front();
        return v;
    }
    if (source) return source(draw);
    return clock_dice_.next_value(draw);
}
