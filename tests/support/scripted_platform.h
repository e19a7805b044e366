#pragma once
// A console backend for tests, fuzz targets and the route explorer. The
// keyboard is a script, key waits press themselves, and everything the game
// does to the console is recorded as an ordered list of events: text,
// colour, key wait, screen clear, pause and each read with its kind. Sleeps
// are recorded and not slept, the clock is whatever the caller says, and the
// end of the game is the GameOver that Platform::end_game throws.

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/dice.h"
#include "console/platform.h"

struct ConsoleEvent {
    enum class Kind { Text, Colour, Key, Clear, Pause, Read };
    Kind kind;
    std::string text;   // Text: the bytes written
    int attribute = 0;  // Colour: text colour + 16 * background
    ReadKind read = ReadKind::None;  // Read: what the reader waits for

    bool operator==(const ConsoleEvent&) const = default;
};

// What the route explorer keeps of the events: only those since the read
// before the last one (from that read's event on). The events before them
// go a few hundred at a time, their text searched for one watched text on
// the way out, so that a battle of thousands of rounds holds no more than a
// few hundred events. They are held here as marks into one text, in
// buffers that only grow; close() hands them on as events. Writing is the
// explorer's commonest step, so it is kept to a few plain stores.
class EventWindow {
public:
    void open(std::string watched);
    bool is_open() const { return open_; }
    void write(const char* bytes, std::size_t size) {
        if (marks_used_ == 0 || marks_[marks_used_ - 1].kind != ConsoleEvent::Kind::Text)
            mark(ConsoleEvent::Kind::Text);
        if (text_used_ + size > text_.size()) grow_text(size);
        char* to = text_.data() + text_used_;
        if (size <= 4) {
            for (std::size_t i = 0; i < size; ++i) to[i] = bytes[i];
        } else {
            std::memcpy(to, bytes, size);
        }
        text_used_ += size;
    }
    void mark(ConsoleEvent::Kind kind, int attribute = 0, ReadKind read = ReadKind::None) {
        if (marks_used_ == marks_.size()) grow_marks();
        Mark& m = marks_[marks_used_++];
        m.kind = kind;
        m.attribute = attribute;
        m.read = read;
        m.begin = text_used_;
    }
    void mark_read(ReadKind kind);
    // Appends the events kept to `events`, finishes the search and closes.
    void close(std::vector<ConsoleEvent>& events);
    void clear();

    // The watched text was written somewhere while the window was open.
    bool watched_seen() const { return watched_seen_; }
    // Some events were let go.
    bool let_go() const { return let_go_; }

private:
    // An event: its text, if it is a text event, runs from `begin` in text_
    // to the next mark's `begin` (or to the end of the text).
    struct Mark {
        ConsoleEvent::Kind kind = ConsoleEvent::Kind::Text;
        int attribute = 0;
        ReadKind read = ReadKind::None;
        std::size_t begin = 0;
    };
    void grow_text(std::size_t more);
    void grow_marks();
    void search(std::size_t end);

    bool open_ = false;
    std::vector<Mark> marks_;
    std::size_t marks_used_ = 0;
    std::vector<char> text_;
    std::size_t text_used_ = 0;
    // Where the last read and the one before it stand in marks_.
    std::size_t last_read_ = 0;
    std::size_t read_before_ = 0;
    int reads_ = 0;
    std::string watched_;
    bool watched_seen_ = false;
    bool let_go_ = false;
};

class ScriptedPlatform final : public Platform {
public:
    void write(std::string_view bytes) override;
    void set_attribute(int attribute) override;
    void wait_key() override;
    void clear_screen() override;
    void pause() override;
    int peek_byte() override;
    int get_byte() override;
    void reading(ReadKind kind) override;
    void sleep_us(std::int64_t us) override;
    void watch_keys(bool on) override;
    bool sleep_or_key(std::int64_t us) override;
    int columns() override { return screen_columns; }
    bool typing_echoed() override { return echo_typing; }
    std::int64_t steady_us() override;
    std::int64_t clock_seconds() override;

    // Called when a reader finds nothing more typed; it may type more (and
    // return true) or let the input end.
    std::function<bool(ScriptedPlatform&)> on_input_end;

    // What the player types (appended to what is still unread).
    void type(const std::string& typed) { input += typed; }
    std::string unread() const { return input.substr(input_pos); }
    void drop_input() {
        input.clear();
        input_pos = 0;
    }

    // The events in order (consecutive text is one event).
    std::vector<ConsoleEvent> events;
    // The route explorer's window (see EventWindow): while it is open, the
    // events go there; close_window puts what it kept at the end of `events`.
    void open_window(std::string watched) { window.open(std::move(watched)); }
    void close_window() { window.close(events); }
    EventWindow window;
    // Everything written, without anything else.
    std::string plain() const;
    // The events as one string with markers: {T/B} a colour, {key} a key
    // wait, {cls} a screen clear; the pause shows as its message and {key};
    // reads are not shown.
    std::string transcript() const;
    void clear_events() {
        events.clear();
        window.clear();
    }

    // The kind of the reader waiting now, or the last one that waited.
    ReadKind last_read = ReadKind::None;
    bool read_pending = false;

    std::string input;
    std::size_t input_pos = 0;

    // Calendar seconds handed out one per call, then `seconds` for good.
    std::deque<std::int64_t> second_queue;
    std::int64_t seconds = 1000;
    int clock_reads = 0;

    int keys = 0;
    // The window is closed at this key wait (1 = the first); 0 never.
    int close_at_key = 0;
    std::vector<std::int64_t> sleeps;  // microseconds, in order
    bool keep_sleeps = true;           // off: only now_us moves on
    std::int64_t now_us = 0;

    std::int64_t total_sleep_us() const;

    // The window: its width in columns (0: the output is not a terminal), and
    // whether typed answers are echoed on it.
    int screen_columns = 0;
    bool echo_typing = false;
    // The moments (on the scripted clock, in microseconds) at which the
    // player presses a key while text is printed, in order. A press is taken
    // by the first watched pacing wait that it falls into or that begins
    // after it, together with every other press made by then.
    std::deque<std::int64_t> presses_at;
    int presses_taken = 0;       // watched waits that a press ended
    bool watching = false;       // the keyboard is watched now
    int watch_starts = 0;        // how often watching began

private:
    void record(ConsoleEvent::Kind kind);
    bool more_input();
    void start_text(std::string_view bytes);
    void append_text(std::string_view bytes);
};

// Dice for tests: the values given, in order, one per throw; once they are
// used up, `source` if there is one, else the game's own dice on the
// scripted clock.
class ScriptedDice final : public DiceSource {
public:
    explicit ScriptedDice(Platform& clock) : clock_dice_(clock) {}
    int next_value(Draw draw) override;

    std::deque<int> values;
    std::function<int(Draw)> source;
    int throws = 0;
    // The kinds of the throws, in order (while keep_draws is on).
    std::vector<Draw> draws;
    bool keep_draws = true;

private:
    ClockDice clock_dice_;
};
