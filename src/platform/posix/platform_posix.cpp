// The console backend for Linux and other POSIX terminals.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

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
// colour are set again. Only async-signal-safe calls.
struct termios stopped_mode {};
volatile sig_atomic_t stopped_mode_saved = 0;
volatile sig_atomic_t stopped_coloured = 0;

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
}

void on_stop_continue(int sig) {
    const int saved_errno = errno;
    if (sig == SIGTSTP) {
        stopped_mode_saved =
            term.saved && term.changed && ::tcgetattr(term.tty, &stopped_mode) == 0 ? 1 : 0;
        stopped_coloured = term.coloured;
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
    }

    void set_attribute(int attribute) override {
        if (!term.out_is_tty) return;
        char sgr[sgr_size];
        std::cout.write(sgr, static_cast<std::streamsize>(sgr_for(attribute, sgr)));
        std::cout.flush();
        term.coloured = 1;
        term.attribute = attribute & 0xFF;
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
            // The answer was echoed with its Enter.
            if (typing_echoed()) term.mid_line = 0;
        }
    }

    void clear_screen() override {
        if (!term.out_is_tty) return;
        std::cout << "\x1b[2J\x1b[H" << std::flush;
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
