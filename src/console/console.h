#pragma once
// The one writer and reader of the game. Every character the game prints and
// every byte it reads passes through here on its way to the platform.
//
// On a terminal that tells its width, the writer also lays the screen out as
// the 80-column console would show it (console/wrap.h): rows of at most 80
// columns, a line end where a full row would go on by itself, lines broken at
// the last blank before the right edge. It knows the column across
// everything printed, and it holds back the last word of a print until the
// word is whole (the next blank or line end, or anything that is not text: a
// flush, a colour, a key wait, a read), so that a word printed in pieces is
// still moved down whole; a line set by tabs is held from its last tab to its
// line end. The width is read again at the start of every line, so a resized
// window is honoured from the next paragraph on. With no width (output
// redirected, or a terminal that does not tell) every byte goes out as it
// was written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/wrap.h"

// Text as it may reach the terminal: control characters (a hero's name may
// hold any, typed or read from a file) shown as ^X, never obeyed. Empty when
// the text has none and goes out as it is.
std::string controls_shown(std::string_view text);
// The text holds a character that controls_shown shows otherwise.
bool has_controls(std::string_view text);

class Console {
public:
    explicit Console(Platform& platform) : platform_(platform) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void write(std::string_view text) {
        if (has_controls(text)) return write_shown(text);
        if (width_ == 0 && !line_start_ && !text.empty()) {
            platform_.write(text);
            line_start_ = text.back() == '\n';
            return;
        }
        write_at_line_start_or_wrapped(text);
    }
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
    void flush() {
        settle();
        platform_.flush();
    }
    // Text colour in the low four bits, background in the next four.
    void attribute(int attribute);
    void key_wait();
    // A key wait that drops every other key typed before it.
    void key_wait_alone();
    void clear_screen();
    void pause();

    void sleep_us(std::int64_t us) { platform_.sleep_us(us); }
    std::int64_t steady_us() { return platform_.steady_us(); }

    // Paced printing. lay_out gives the text as it will stand on the screen
    // from where the line is now: line ends in place of the blanks where its
    // lines break and after full rows; a `whole` text (the separator) is not
    // broken at blanks; a text `as_drawn` (the logo, which cannot be made
    // smaller) and every text when nothing is laid out go as they are. The
    // view stays valid until the next call. write_laid then writes it, in as many
    // pieces as the printer likes, and breaks nothing more.
    std::string_view lay_out(std::string_view text, bool whole, bool as_drawn = false);
    void write_laid(std::string_view laid);
    // While paced printing watches the keyboard (see Platform::watch_keys).
    void watch_keys(bool on) { platform_.watch_keys(on); }
    bool sleep_or_key(std::int64_t us) { return platform_.sleep_or_key(us); }

    // Input, for the readers of console/input.h.
    int peek_byte() {
        settle();
        return platform_.peek_byte();
    }
    int get_byte() {
        settle();
        return platform_.get_byte();
    }
    void reading(ReadKind kind);

    // Ends the game: what was written is flushed, and the platform throws
    // the end through the game to whoever runs it (Platform::end_game).
    [[noreturn]] void end(const GameEnd& why);

    // The width the text is laid out for now; 0 while nothing is wrapped.
    int width() const { return width_; }
    // How many dashes the separator has from here: 80, or a whole row of a
    // narrower window.
    int rule_length();
    // The last character written filled a row, and the line end that begins
    // the next row is still to be written (it is part of the laid text).
    bool row_full() const { return width_ > 0 && pos_.column >= width_; }

private:
    // Writes the text with its control characters shown (controls_shown).
    void write_shown(std::string_view text);
    void write_at_line_start_or_wrapped(std::string_view text);
    // Writes out the held-back word, whole or not.
    void settle() {
        if (!pending_.empty()) settle_pending();
    }
    void settle_pending();
    // Lays out and writes text whose last word is complete.
    void emit(std::string_view text);
    // Writes laid text that starts at `offset` of the text breaks_ belongs to.
    void write_breaking(std::string_view laid, std::size_t offset);
    // The next output begins a line: the width is read again there.
    void now_at_line_start();
    void read_width();

    Platform& platform_;
    int width_ = 0;
    Layout layout_;
    // Nothing has been written on the current line yet.
    bool line_start_ = true;
    // Where the line stands after what has gone out (kept while wrapping).
    LinePosition pos_;
    // Written but held back: at most the last blank of the line and the word
    // after it, which may still grow.
    std::string pending_;
    std::string laid_;
    // The line ends that the layout put into the text being written, and
    // into laid_.
    std::vector<std::size_t> breaks_;
    std::vector<std::size_t> laid_breaks_;
    // laid_ is a separator's row.
    bool laid_whole_ = false;
    // The colour set last (white on black until one is set).
    int attribute_ = 15;
    bool reading_ = false;
};
