// The console backend for Linux and other POSIX terminals.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>

#include "console/platform.h"
#include "console/utf8.h"

namespace {

// What must be put back however the game ends.
struct TerminalState {
    bool out_is_tty = false;
    volatile sig_atomic_t coloured = 0;  // a colour has been written
    int tty = -1;               // controlling terminal for key waits
    bool saved = false;
    struct termios original {};
    volatile sig_atomic_t changed = 0;  // the terminal is not in its own mode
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

void on_signal(int sig) {
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void at_exit() {
    std::cout.flush();
    restore_terminal();
}

// Console colour bits are blue, green, red; ANSI's are red, green, blue.
int ansi_colour(int c) { return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2); }

class PosixPlatform final : public Platform {
public:
    PosixPlatform() {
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
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
    }

    void write(std::string_view bytes) override {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void flush() override { std::cout.flush(); }

    int peek_byte() override {
        std::cout.flush();
        const int c = std::cin.peek();
        return c == std::char_traits<char>::eof() ? -1 : c;
    }

    int get_byte() override {
        const int c = std::cin.get();
        return c == std::char_traits<char>::eof() ? -1 : c;
    }

    void set_attribute(int attribute) override {
        if (!term.out_is_tty) return;
        const int text = attribute & 15;
        const int back = (attribute >> 4) & 15;
        const int fg = (text & 8 ? 90 : 30) + ansi_colour(text);
        const int bg = (back & 8 ? 100 : 40) + ansi_colour(back);
        std::cout << "\x1b[0;" << fg << ';' << bg << 'm' << std::flush;
        term.coloured = 1;
    }

    void wait_key() override {
        std::cout.flush();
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

    void reading(ReadKind kind) override {
        if (!term.saved) return;
        if (kind != ReadKind::None) {
            ::tcsetattr(term.tty, TCSANOW, &term.original);
            term.changed = 0;
        } else {
            set_quiet();
        }
    }

    void clear_screen() override {
        if (!term.out_is_tty) return;
        std::cout << "\x1b[2J\x1b[H" << std::flush;
    }

    void sleep_us(std::int64_t us) override {
        if (us <= 0) return;
        struct timespec ts;
        ts.tv_sec = static_cast<time_t>(us / 1000000);
        ts.tv_nsec = static_cast<long>((us % 1000000) * 1000);
        while (::nanosleep(&ts, &ts) != 0) {
        }
    }

    std::int64_t steady_us() override {
        struct timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    // Every end of the game leaves with status 0; a signal is raised again
    // once the terminal is back in its own mode.
    [[noreturn]] void end_game(const GameEnd& end) override {
        std::cout.flush();
        restore_terminal();
        if (end.kind == EndKind::Signal && end.signal != 0) {
            std::signal(end.signal, SIG_DFL);
            std::raise(end.signal);
        }
        std::exit(0);
    }

private:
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
