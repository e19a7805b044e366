// The console backend for Linux and other POSIX terminals.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>

#include "console/sgr.h"
#include "console/utf8.h"
#include "platform/posix/signals.h"
#include "platform/stdio/platform_stdio.h"

namespace {

// What must be put back however the game ends.
struct TerminalState {
    bool out_is_tty = false;
    volatile sig_atomic_t coloured = 0;  // a colour has been written
    int tty = -1;               // controlling terminal for key waits
    bool saved = false;
    struct termios original {};
    volatile sig_atomic_t changed = 0;  // the terminal is not in its own mode
    volatile sig_atomic_t attribute = -1;  // the colour last set, to set again after a stop
    // What the game wrote last on the terminal did not end its line.
    volatile sig_atomic_t mid_line = 0;
};

TerminalState term;

void write_all(int fd, const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// Only async-signal-safe calls: this also runs from the signal handlers.
void restore_terminal() {
    if (term.changed && term.saved) {
        ::tcsetattr(term.tty, TCSANOW, &term.original);
        term.changed = 0;
    }
    if (term.coloured) {
        static const char reset[] = "\x1b[0m";
        write_all(STDOUT_FILENO, reset, sizeof reset - 1);
        term.coloured = 0;
    }
}

// The game's last line is ended, so that the shell's prompt that comes after
// it starts a row of its own. Async-signal-safe.
void end_last_line() {
    if (term.out_is_tty && term.mid_line) {
        write_all(STDOUT_FILENO, "\n", 1);
        term.mid_line = 0;
    }
}

void on_signal(int sig) {
    restore_terminal();
    end_last_line();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void at_exit() {
    std::cout.flush();
    restore_terminal();
    end_last_line();
}

// Ctrl-Z gives the terminal back in its own mode and colours while the game
// is stopped; when it goes on in the foreground (fg), the game's mode and
// colour are set again, and the row it was at is drawn again below what the
// shell printed meanwhile, so that the question or the paragraph it waits at
// is on the screen. Only async-signal-safe calls.
struct termios stopped_mode {};
volatile sig_atomic_t stopped_mode_saved = 0;
volatile sig_atomic_t stopped_coloured = 0;
volatile sig_atomic_t stopped_here = 0;  // stopped by Ctrl-Z, not yet redrawn

// What is on the screen of the game's last rows, as it was written (colours
// included): the last row that showed something, the empty rows after it,
// and the row the cursor is on. The game keeps two copies and only ever
// changes the one the signal handler does not read.
struct ShownRows {
    static constexpr int capacity = 2048;
    char bytes[capacity];
    int shown_length = 0;   // the last row that showed something, first in bytes
    int shown_colour = -1;  // the colour it began in
    int empty_rows = 0;     // rows ended since with nothing shown on them
    int row_length = 0;     // the cursor's row, after it in bytes
    int row_colour = -1;
    int row_shows = 0;      // the cursor's row shows something
};
ShownRows shown_rows[2];
volatile sig_atomic_t shown_now = 0;  // the copy the handler reads

void write_colour(int colour) {
    if (colour < 0 || !term.coloured) return;
    char sgr[sgr_size];
    write_all(STDOUT_FILENO, sgr, sgr_for(colour, sgr));
}

// Continued after Ctrl-Z: the cursor is at the start of a row below the
// shell's lines; the game's rows are drawn there again.
void redraw_rows() {
    const ShownRows& r = shown_rows[shown_now];
    write_all(STDOUT_FILENO, "\r", 1);
    if (!r.row_shows && r.shown_length > 0) {
        write_colour(r.shown_colour);
        write_all(STDOUT_FILENO, r.bytes, static_cast<size_t>(r.shown_length));
        for (int i = 0; i <= r.empty_rows && i < 3; ++i) write_all(STDOUT_FILENO, "\n", 1);
    }
    if (r.row_length > 0) {
        write_colour(r.row_colour);
        write_all(STDOUT_FILENO, r.bytes + r.shown_length, static_cast<size_t>(r.row_length));
    }
    write_colour(term.attribute);
}

void on_stop_continue(int sig);

void catch_stop_continue(int sig) {
    struct sigaction sa {};
    sa.sa_handler = on_stop_continue;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;  // a key wait or a read goes on where it was
    ::sigaction(sig, &sa, nullptr);
}

// Continued in the foreground: the game's mode and colour again. (In the
// background the terminal is not the game's to change; the next fg
// continues it again.)
void resume_terminal() {
    if (term.tty < 0 || ::tcgetpgrp(term.tty) != ::getpgrp()) return;
    if (stopped_mode_saved) {
        ::tcsetattr(term.tty, TCSANOW, &stopped_mode);
        term.changed = 1;
        stopped_mode_saved = 0;
    }
    if (stopped_coloured && term.attribute >= 0) {
        char sgr[sgr_size];
        write_all(STDOUT_FILENO, sgr, sgr_for(term.attribute, sgr));
        term.coloured = 1;
    }
    stopped_coloured = 0;
    if (stopped_here && term.out_is_tty) redraw_rows();
    stopped_here = 0;
}

void on_stop_continue(int sig) {
    const int saved_errno = errno;
    if (sig == SIGTSTP) {
        stopped_mode_saved =
            term.saved && term.changed && ::tcgetattr(term.tty, &stopped_mode) == 0 ? 1 : 0;
        stopped_coloured = term.coloured;
        stopped_here = 1;
        restore_terminal();
        // Stop for real; the handler comes back once the game is continued
        // (or at once, where nobody could continue it and the system does
        // not stop it).
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(SIGTSTP, &dfl, nullptr);
        sigset_t tstp;
        sigemptyset(&tstp);
        sigaddset(&tstp, SIGTSTP);
        ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
        ::raise(SIGTSTP);
        catch_stop_continue(SIGTSTP);
    }
    resume_terminal();
    errno = saved_errno;
}

class PosixPlatform final : public StdioPlatform {
public:
    PosixPlatform() : StdioPlatform(std::cout, std::cin) {
        // There is no locale called "rus" on Linux; the game's text is UTF-8,
        // which the C.UTF-8 locale (or the user's own) shows as it is.
        if (!std::setlocale(LC_ALL, "rus") && !std::setlocale(LC_ALL, "C.UTF-8"))
            std::setlocale(LC_ALL, "");
        term.out_is_tty = ::isatty(STDOUT_FILENO) == 1;
        term.tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (term.tty >= 0 && ::tcgetattr(term.tty, &term.original) == 0) term.saved = true;
        std::atexit(at_exit);
        // Keys pressed while the story is being printed are not echoed into
        // it; the terminal echoes only while the player types an answer.
        set_quiet();
        // Every signal that would end the game puts the terminal back first
        // (a closed pipe, a timer, a CPU limit as much as Ctrl-C); while the
        // save files are renamed, it waits until they are (signals.h).
        posix_signals::catch_ending(on_signal);
        // A save file beyond the file size limit fails, and is told, instead
        // of ending the game.
        std::signal(SIGXFSZ, SIG_IGN);
        struct sigaction tstp {};
        if (term.saved && ::sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler != SIG_IGN) {
            catch_stop_continue(SIGTSTP);
            catch_stop_continue(SIGCONT);
        }
    }

    void write(std::string_view bytes) override {
        StdioPlatform::write(bytes);
        if (!bytes.empty()) term.mid_line = bytes.back() != '\n';
        if (term.out_is_tty) keep_shown(bytes);
    }

    // What was written is on the screen, and what a redraw after Ctrl-Z
    // would draw.
    void flush() override {
        StdioPlatform::flush();
        if (term.out_is_tty) publish_shown();
    }

    void set_attribute(int attribute) override {
        if (!term.out_is_tty) return;
        char sgr[sgr_size];
        const std::size_t n = sgr_for(attribute, sgr);
        std::cout.write(sgr, static_cast<std::streamsize>(n));
        row_.append(sgr, n);
        colour_ = attribute & 0xFF;
        flush();
        term.coloured = 1;
        term.attribute = attribute & 0xFF;
    }

    void wait_key() override {
        flush();
        if (term.tty < 0 || !term.saved) return;  // no terminal: nothing to wait for
        struct termios raw = term.original;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        term.changed = 1;
        ::tcsetattr(term.tty, TCSANOW, &raw);
        unsigned char first = 0;
        const ssize_t got = ::read(term.tty, &first, 1);
        if (got == 1) swallow_rest_of_key(first);
        set_quiet();
        if (got != 1) end_game(GameEnd{EndKind::TerminalGone});
    }

    void wait_key_alone() override {
        wait_key();
        if (term.tty >= 0 && term.saved) ::tcflush(term.tty, TCIFLUSH);
    }

    void reading(ReadKind kind) override {
        if (!term.saved) return;
        if (kind != ReadKind::None) {
            ::tcsetattr(term.tty, TCSANOW, &term.original);
            term.changed = 0;
        } else {
            set_quiet();
            // The answer was echoed with its Enter; an input closed at the
            // question (Ctrl-D) echoes nothing, and the line stays open.
            if (typing_echoed() && !input_closed_) {
                term.mid_line = 0;
                end_shown_row();
                publish_shown();
            }
        }
    }

    int peek_byte() override {
        flush();
        return seen(StdioPlatform::peek_byte());
    }
    int get_byte() override { return seen(StdioPlatform::get_byte()); }

    void clear_screen() override {
        if (!term.out_is_tty) return;
        std::cout << "\x1b[2J\x1b[H";
        shown_.clear();
        empty_rows_ = 0;
        row_.clear();
        row_colour_ = colour_;
        row_shows_ = false;
        flush();
        term.mid_line = 0;
    }

    void sleep_us(std::int64_t us) override {
        if (us <= 0) return;
        struct timespec ts;
        ts.tv_sec = static_cast<time_t>(us / 1000000);
        ts.tv_nsec = static_cast<long>((us % 1000000) * 1000);
        while (::nanosleep(&ts, &ts) != 0) {
        }
    }

    // While paced text is printed, keys come one by one and unechoed, and a
    // read never waits: the terminal is read only once it has a key.
    void watch_keys(bool on) override {
        if (!term.saved) return;
        watching_ = on;
        if (!on) {
            set_quiet();
            return;
        }
        struct termios keys = term.original;
        keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        keys.c_cc[VMIN] = 0;
        keys.c_cc[VTIME] = 0;
        term.changed = 1;
        ::tcsetattr(term.tty, TCSANOW, &keys);
    }

    // The pacing wait listens to the terminal instead of sleeping blind.
    bool sleep_or_key(std::int64_t us) override {
        if (!watching_) {
            sleep_us(us);
            return false;
        }
        const std::int64_t until = steady_us() + us;
        for (;;) {
            const std::int64_t left = until - steady_us();
            if (left <= 0) return false;
            fd_set keys;
            FD_ZERO(&keys);
            FD_SET(term.tty, &keys);
            struct timespec ts;
            ts.tv_sec = static_cast<time_t>(left / 1000000);
            ts.tv_nsec = static_cast<long>((left % 1000000) * 1000);
            const int ready = ::pselect(term.tty + 1, &keys, nullptr, nullptr, &ts, nullptr);
            if (ready == 0) return false;
            if (ready < 0 && errno == EINTR) continue;
            unsigned char first = 0;
            if (ready < 0 || ::read(term.tty, &first, 1) != 1) {
                // Nothing can be read from the terminal: sleep blind from now on.
                watching_ = false;
                sleep_us(until - steady_us());
                return false;
            }
            swallow_rest_of_key(first);
            ::tcflush(term.tty, TCIFLUSH);  // and whatever else was typed meanwhile
            return true;
        }
    }

    int columns() override {
        if (!term.out_is_tty) return 0;
        struct winsize size {};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
        return size.ws_col;
    }

    bool typing_echoed() override {
        return term.saved && (term.original.c_lflag & ECHO) != 0 && ::isatty(STDIN_FILENO) == 1;
    }

    std::int64_t steady_us() override {
        struct timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    // Every end of the game leaves with status 0; a signal is raised again
    // once the terminal is back in its own mode.
    int close(const GameEnd& end) override {
        std::cout.flush();
        restore_terminal();
        end_last_line();
        if (end.kind == EndKind::Signal && end.signal != 0) {
            std::signal(end.signal, SIG_DFL);
            std::raise(end.signal);
        }
        return 0;
    }

private:
    bool watching_ = false;  // paced printing listens for a key
    bool input_closed_ = false;  // the typed input has ended

    int seen(int byte) {
        if (byte < 0) input_closed_ = true;
        return byte;
    }

    // The rows a redraw shows (ShownRows), kept as the text is written.
    std::string shown_;
    int shown_colour_ = -1;
    int empty_rows_ = 0;
    std::string row_;
    int row_colour_ = -1;
    bool row_shows_ = false;
    int colour_ = -1;

    void end_shown_row() {
        if (row_shows_) {
            shown_.swap(row_);
            shown_colour_ = row_colour_;
            empty_rows_ = 0;
        } else if (!shown_.empty()) {
            ++empty_rows_;
        }
        row_.clear();
        row_colour_ = colour_;
        row_shows_ = false;
    }

    void keep_shown(std::string_view bytes) {
        for (const char c : bytes) {
            if (c == '\n') {
                end_shown_row();
                continue;
            }
            row_ += c;
            if (c != ' ' && c != '\t' && c != '\r') row_shows_ = true;
        }
    }

    // Hands the rows to the signal handler: the copy it does not read is
    // written, then it is told to read that one.
    void publish_shown() {
        const int next = 1 - shown_now;
        ShownRows& r = shown_rows[next];
        const std::size_t room = ShownRows::capacity;
        const bool row_fits = row_.size() <= room;
        const bool both_fit = row_fits && shown_.size() + row_.size() <= room;
        r.shown_length = both_fit ? static_cast<int>(shown_.size()) : 0;
        r.shown_colour = shown_colour_;
        r.empty_rows = empty_rows_;
        r.row_length = row_fits ? static_cast<int>(row_.size()) : 0;
        r.row_colour = row_colour_;
        r.row_shows = row_fits && row_shows_;
        if (both_fit) shown_.copy(r.bytes, shown_.size());
        if (row_fits) row_.copy(r.bytes + r.shown_length, row_.size());
        std::atomic_signal_fence(std::memory_order_seq_cst);
        shown_now = next;
    }

    // The terminal's own line mode without the echo.
    void set_quiet() {
        if (!term.saved) return;
        struct termios quiet = term.original;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        term.changed = 1;
        ::tcsetattr(term.tty, TCSANOW, &quiet);
    }

    // The bytes that belong to the same key: the rest of an escape sequence
    // (arrows, function keys) or of a UTF-8 character.
    void swallow_rest_of_key(unsigned char first) {
        // An escape sequence: as many bytes as arrive together; otherwise the
        // rest of a UTF-8 character.
        int more = first == 0x1b ? -1 : static_cast<int>(char_length(first)) - 1;
        while (more != 0) {
            struct pollfd p {term.tty, POLLIN, 0};
            if (::poll(&p, 1, 30) <= 0) return;
            unsigned char b;
            if (::read(term.tty, &b, 1) != 1) return;
            if (more > 0) --more;
        }
    }
};

}  // namespace

Platform& native_platform() {
    static PosixPlatform backend;
    return backend;
}
