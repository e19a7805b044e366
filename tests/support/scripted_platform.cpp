#include "support/scripted_platform.h"

#include <algorithm>
#include <functional>

void EventWindow::open(std::string watched) {
    clear();
    open_ = true;
    watched_ = std::move(watched);
    watched_seen_ = false;
    let_go_ = false;
    if (marks_.size() < 512) marks_.resize(512);
    if (text_.size() < (1 << 13)) text_.resize(1 << 13);
}

// Resets the fill counts and leaves the buffers at their size. The read positions go stale here,
// which is harmless because mark_read() does not use them until two new reads have been counted.
// The search result and the let-go flag survive, so they can still be asked for after close().
void EventWindow::clear() {
    marks_used_ = 0;
    text_used_ = 0;
    reads_ = 0;
}

// Doubling keeps repeated growth cheap; the other bound covers a write larger than the doubled
// buffer, or a buffer that is still empty.
void EventWindow::grow_text(std::size_t more) {
    text_.resize(std::max(2 * text_.size(), text_used_ + more));
}

void EventWindow::grow_marks() { marks_.resize(std::max<std::size_t>(2 * marks_.size(), 512)); }

void EventWindow::mark_read(ReadKind kind) {
    mark(ConsoleEvent::Kind::Read, 0, kind);
    read_before_ = last_read_;
    last_read_ = marks_used_ - 1;
    if (++reads_ < 2) return;
    // What stands before the read before this one goes, a good deal at a
    // time: its text is searched, all but its last bytes (too few to hold
    // the watched text), which stay to be searched with what follows.
    constexpr std::size_t batch = 256;
    // Everything before this mark goes. With the read before at mark 300 and 310 marks in use,
    // marks 300 to 309 move to 0 to 9 and the last read moves from 309 to 9.
    const std::size_t cut = read_before_;
    if (cut < batch) return;
    const std::size_t text_cut = marks_[cut].begin;
    search(text_cut);
    // One byte less than the watched text, so the kept tail cannot hold a whole match, yet a match
    // that straddles the cut is still found by the next search.
    const std::size_t keep = std::min(text_cut, watched_.empty() ? 0 : watched_.size() - 1);
    const std::size_t dropped = text_cut - keep;
    std::copy(text_.begin() + static_cast<std::ptrdiff_t>(dropped),
              text_.begin() + static_cast<std::ptrdiff_t>(text_used_), text_.begin());
    text_used_ -= dropped;
    std::copy(marks_.begin() + static_cast<std::ptrdiff_t>(cut),
              marks_.begin() + static_cast<std::ptrdiff_t>(marks_used_), marks_.begin());
    marks_used_ -= cut;
    // The offsets must shrink by the bytes dropped, not by the full cut. The first mark then
    // begins just after the kept tail, which keeps that tail out of the events that close()
    // builds.
    for (std::size_t i = 0; i < marks_used_; ++i) marks_[i].begin -= dropped;
    last_read_ -= cut;
    read_before_ = 0;
    let_go_ = true;
}

// Looks at the first `end` bytes, since the buffer beyond the used part holds stale characters.
// Once the text has been seen, later calls return at once.
void EventWindow::search(std::size_t end) {
    if (watched_seen_ || watched_.empty() || end < watched_.size()) return;
    const char* first = text_.data();
    const char* last = first + end;
    const std::boyer_moore_horspool_searcher searcher(watched_.data(), watched_.data() + watched_.size());
    watched_seen_ = std::search(first, last, searcher) != last;
}

void EventWindow::close(std::vector<ConsoleEvent>& events) {
    if (!open_) return;
    search(text_used_);
    events.reserve(events.size() + marks_used_);
    for (std::size_t i = 0; i < marks_used_; ++i) {
        const Mark& m = marks_[i];
        ConsoleEvent e{m.kind, {}};
        e.attribute = m.attribute;
        e.read = m.read;
        if (m.kind == ConsoleEvent::Kind::Text) {
            // Marks without text carry an offset too, so the next mark of whatever kind ends this
            // text. For "ab", a key wait and "cd" the offsets are 0, 2 and 2, and the last text
            // runs to the used length, 4.
            const std::size_t end = i + 1 < marks_used_ ? marks_[i + 1].begin : text_used_;
            e.text.assign(text_.data() + m.begin, end - m.begin);
        }
        events.push_back(std::move(e));
    }
    open_ = false;
    clear();
}

void ScriptedPlatform::record(ConsoleEvent::Kind kind) {
    if (window.is_open()) return window.mark(kind);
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

[[gnu::noinline]] void ScriptedPlatform::append_text(std::string_view bytes) {
    if (!events.empty() && events.back().kind == ConsoleEvent::Kind::Text)
        events.back().text.append(bytes.data(), bytes.size());
    else
        start_text(bytes);
}

void ScriptedPlatform::write(std::string_view bytes) {
    // An empty write must not start a text event, or it would show up as an extra event in
    // comparisons.
    if (bytes.empty()) return;
    if (window.is_open()) return window.write(bytes.data(), bytes.size());
    append_text(bytes);
}

void ScriptedPlatform::set_attribute(int attribute) {
    if (window.is_open()) return window.mark(ConsoleEvent::Kind::Colour, attribute);
    ConsoleEvent e{ConsoleEvent::Kind::Colour, {}};
    e.attribute = attribute;
    events.push_back(e);
}

void ScriptedPlatform::wait_key() {
    ++keys;
    record(ConsoleEvent::Kind::Key);
    // The key wait is counted and recorded before the game ends, so the events include the wait at
    // which the terminal went away.
    if (close_at_key != 0 && keys == close_at_key) end_game(GameEnd{EndKind::TerminalGone});
}

void ScriptedPlatform::clear_screen() { record(ConsoleEvent::Kind::Clear); }

void ScriptedPlatform::pause() {
    record(ConsoleEvent::Kind::Pause);
    Platform::pause();
}

bool ScriptedPlatform::more_input() {
    if (input_pos < input.size()) return true;
    // The callback's word is not enough: unread input must really be there, otherwise the callers
    // would index past the end of the string.
    return on_input_end && on_input_end(*this) && input_pos < input.size();
}

int ScriptedPlatform::peek_byte() {
    // The cast keeps bytes from 0x80 up positive, so that 0xFF reads as 255 and not as the end
    // marker -1.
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
        if (window.is_open()) {
            window.mark_read(kind);
        } else {
            ConsoleEvent e{ConsoleEvent::Kind::Read, {}};
            e.read = kind;
            events.push_back(e);
        }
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
    // A press exactly at the end of the wait still counts. At time 1000 with a wait of 500, a
    // press at 1500 ends it, while one at 1501 leaves the full sleep and stays queued.
    if (!watching || presses_at.empty() || presses_at.front() > now_us + us) {
        sleep_us(us);
        return false;
    }
    // Sleeps just up to the press: from 1000 to a press at 1200 that is 200. A press already in
    // the past ends the wait without any sleep.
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
            // The low four bits are the text colour and the next four the background, so 31 prints
            // as {15/1}.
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

// Adds up the recorded sleeps, so time slept while keep_sleeps is off is missing here although
// now_us includes it.
std::int64_t ScriptedPlatform::total_sleep_us() const {
    std::int64_t total = 0;
    for (std::int64_t s : sleeps) total += s;
    return total;
}

int ScriptedDice::next_value(Draw draw) {
    ++throws;
    if (keep_draws) draws.push_back(draw);
    if (!values.empty()) {
        const int v = values.front();
        values.pop_front();
        return v;
    }
    if (source) return source(draw);
    return clock_dice_.next_value(draw);
}
