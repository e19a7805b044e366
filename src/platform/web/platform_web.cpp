// The console backend for a web browser: the page (web/page.js) gives the
// game a terminal widget, and Asyncify lets the game sleep and wait for keys
// as it does on a console, while the page goes on drawing.
//
// The page hands over what the player types as keys, one string per key
// press (or per paste). A key wait takes one of them; a reader gets lines
// that this backend edits itself, the way a terminal's line mode does:
// typing is echoed, Backspace takes back a whole character, Enter ends the
// line. The output is the POSIX backend's ANSI colour text.

#include <emscripten.h>

#include <ctime>
#include <string>
#include <string_view>

#include "console/columns.h"
#include "console/platform.h"
#include "console/sgr.h"
#include "console/utf8.h"

namespace {

// What the player sees when the game is over, before it starts again.
constexpr std::string_view game_over_line =
    "Игра окончена. Нажмите любую клавишу, чтобы начать заново.";

// clang-format off
EM_JS(void, tq_write, (const char* bytes, int length), {
    Module.tqWrite(HEAPU8.slice(bytes, bytes + length));
});

EM_JS(int, tq_columns, (), { return Module.tqColumns(); });

// The bytes of the oldest key not yet taken, or -1 when there is none.
EM_JS(int, tq_key_length, (), { return Module.tqKeyLength(); });
// Takes the oldest key into the buffer (tq_key_length bytes).
EM_JS(void, tq_take_key, (char* into), {
    const key = Module.tqTakeKey();
    HEAPU8.set(key, into);
});
// Drops every key not yet taken.
EM_JS(void, tq_drop_keys, (), { Module.tqDropKeys(); });

// Tells the page what the game waits for ("key", or what a reader asks for).
EM_JS(void, tq_waiting, (const char* what), { Module.tqWaiting(UTF8ToString(what)); });

// Sleeps until a key comes, or for at most `ms` milliseconds (none: no limit).
EM_ASYNC_JS(void, tq_wait_key, (double ms), { await Module.tqWaitKey(ms); });

// The next game begins: the page gives it a fresh terminal, as opening the
// page anew would, and drops the keys typed for the last one.
EM_JS(void, tq_new_game, (), { Module.tqNewGame(); });

// The game's stack pointer where main has it. An exception caught the
// JavaScript way puts the stack pointer back to where it was when the call
// that caught it was last entered; Asyncify enters every call anew when a
// sleep ends, deep in the game, so main's catch would leave the pointer
// where the game's last sleep had it, and every game would start that much
// lower. Noted once and put back after each game, from functions of this
// backend that have no frame on that stack.
EM_JS(void, tq_note_stack, (), { Module.tqMainStack = stackSave(); });
EM_JS(void, tq_stack_back, (), { stackRestore(Module.tqMainStack); });
// clang-format on

bool is_enter(char c) { return c == '\r' || c == '\n'; }
bool is_backspace(char c) { return c == '\x7f' || c == '\b'; }

class WebPlatform final : public Platform {
public:
    void write(std::string_view bytes) override {
        out_.append(bytes);
        if (!bytes.empty()) mid_line_ = bytes.back() != '\n';
    }

    void flush() override {
        if (out_.empty()) return;
        tq_write(out_.data(), static_cast<int>(out_.size()));
        out_.clear();
    }

    void set_attribute(int attribute) override {
        char sgr[sgr_size];
        write(std::string_view(sgr, sgr_for(attribute, sgr)));
        flush();
        coloured_ = true;
    }

    void wait_key() override {
        flush();
        while (tq_key_length() < 0) {
            tq_waiting("key");
            tq_wait_key(-1);
        }
        std::string key;
        take_key(key);
    }

    void wait_key_alone() override {
        wait_key();
        tq_drop_keys();
    }

    void clear_screen() override {
        write("\x1b[2J\x1b[H");
        flush();
        mid_line_ = false;
    }

    int peek_byte() override {
        fill_line();
        return static_cast<unsigned char>(lines_[taken_]);
    }

    int get_byte() override {
        fill_line();
        return static_cast<unsigned char>(lines_[taken_++]);
    }

    // What a reader waits for, for the page to tell a driving tool. (The
    // answer's echo ends with its Enter, which write() notes.)
    void reading(ReadKind kind) override { kind_ = kind; }

    void sleep_us(std::int64_t us) override {
        flush();
        if (us > 0) emscripten_sleep(static_cast<unsigned>((us + 999) / 1000));
    }

    void watch_keys(bool on) override { watching_ = on; }

    // A key ends the sleep at once, and so does every other one typed so far.
    bool sleep_or_key(std::int64_t us) override {
        flush();
        if (!watching_) {
            sleep_us(us);
            return false;
        }
        const std::int64_t until = steady_us() + us;
        for (;;) {
            if (tq_key_length() >= 0) {
                tq_drop_keys();
                return true;
            }
            const std::int64_t left = until - steady_us();
            if (left <= 0) return false;
            tq_wait_key(static_cast<double>(left) / 1000.0);
        }
    }

    int columns() override { return tq_columns(); }
    bool typing_echoed() override { return true; }

    std::int64_t steady_us() override {
        return static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    // The page has no program to close: the game says it is over and, on a
    // key, starts again from the title (main), on a fresh terminal and with
    // this backend as at start-up, as opening the page anew would.
    int close(const GameEnd& /*end*/) override {
        if (coloured_) write("\x1b[0m");
        if (mid_line_) write("\n");
        write("\n");
        write(game_over_line);
        write("\n");
        wait_key();
        *this = WebPlatform();
        tq_new_game();
        return 0;
    }
    // main asks at its own level, once the game has unwound: the stack is
    // main's again, as at start-up.
    bool plays_again() override {
        tq_stack_back();
        return true;
    }

private:
    std::string out_;      // written, not yet on the page
    bool mid_line_ = false;
    bool coloured_ = false;
    bool watching_ = false;  // paced printing listens for a key
    ReadKind kind_ = ReadKind::None;
    std::string lines_;    // whole typed lines the readers have not taken
    std::size_t taken_ = 0;
    std::string editing_;  // the line being typed

    void take_key(std::string& key) {
        const int length = tq_key_length();
        key.assign(static_cast<std::size_t>(length < 0 ? 0 : length), '\0');
        if (length >= 0) tq_take_key(key.data());
    }

    // Until a whole line is there for the readers, keys are taken and edited.
    void fill_line() {
        if (taken_ < lines_.size()) return;
        lines_.clear();
        taken_ = 0;
        flush();
        while (lines_.empty()) {
            if (tq_key_length() < 0) {
                tq_waiting(read_kind_name(kind_));
                tq_wait_key(-1);
                continue;
            }
            std::string key;
            take_key(key);
            edit(key);
            flush();
        }
    }

    // One key press or paste at a reader. An escape sequence (an arrow, a
    // function key) and other control keys are no text and are dropped.
    void edit(std::string_view key) {
        if (!key.empty() && key[0] == '\x1b') return;
        for (std::size_t pos = 0; pos < key.size();) {
            const char c = key[pos];
            if (is_enter(c)) {
                // A pasted CR LF is one Enter.
                pos += c == '\r' && pos + 1 < key.size() && key[pos + 1] == '\n' ? 2 : 1;
                write("\r\n");
                lines_ += editing_;
                lines_ += '\n';
                editing_.clear();
                continue;
            }
            if (is_backspace(c)) {
                ++pos;
                erase_last();
                continue;
            }
            const std::size_t len = char_length_at(key, pos);
            if (static_cast<unsigned char>(c) < 0x20) {
                pos += len;
                continue;
            }
            editing_.append(key.substr(pos, len));
            write(key.substr(pos, len));
            pos += len;
        }
    }

    // Backspace takes back the last character typed, all its bytes, and
    // blanks the cells it took.
    void erase_last() {
        if (editing_.empty()) return;
        std::size_t start = editing_.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(editing_[start]) & 0xC0) == 0x80) --start;
        const int cells = char_columns_at(editing_, start);
        for (int i = 0; i < cells; ++i) write("\b \b");
        editing_.resize(start);
    }
};

}  // namespace

Platform& native_platform() {
    static WebPlatform backend;
    static bool noted = false;
    if (!noted) {
        // Asked by main, before anything else of the game.
        tq_note_stack();
        noted = true;
    }
    return backend;
}
