// The console backend for Windows (both the 32-bit and the 64-bit build).

#include <windows.h>
#include <conio.h>
#include <mmsystem.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>

#include "platform/stdio/platform_stdio.h"
#include "platform/windows/console_events.h"

namespace {

struct ConsoleState {
    HANDLE out = INVALID_HANDLE_VALUE;
    HANDLE in = INVALID_HANDLE_VALUE;
    bool in_is_console = false;  // the keyboard, not a redirected file
    bool have_attributes = false;
    WORD original_attributes = 0;
    UINT original_output_cp = 0;
    UINT original_input_cp = 0;
    UINT timer_period = 0;  // asked of timeBeginPeriod while the game runs; 0: none
    // Set by whichever end comes first: the end of the game, exit, or the
    // console's control handler, which runs on a thread of its own
    // (console_events.h).
    std::atomic<bool> restored{false};
};

ConsoleState console;

void restore_console() {
    if (console.restored.exchange(true)) return;
    std::cout.flush();
    // The game's last line is ended, so that the prompt that comes after it
    // starts a row of its own.
    CONSOLE_SCREEN_BUFFER_INFO where;
    if (GetConsoleScreenBufferInfo(console.out, &where) && where.dwCursorPosition.X != 0) {
        DWORD written = 0;
        WriteFile(console.out, "\n", 1, &written, nullptr);
    }
    if (console.have_attributes) SetConsoleTextAttribute(console.out, console.original_attributes);
    if (console.original_output_cp) SetConsoleOutputCP(console.original_output_cp);
    if (console.original_input_cp) SetConsoleCP(console.original_input_cp);
    if (console.timer_period) timeEndPeriod(console.timer_period);
}

// Windows wakes a sleeping thread only on a tick of its timer, every
// 15.625 ms unless some program asks for finer ticks: a letter due every
// 25 ms would come after one tick or two by turns, and the logo in bursts of
// sixteen. While the game runs it asks for 1 ms ticks, or the finest the
// machine allows if that is coarser; restore_console gives them back.
UINT begin_fine_timer() {
    UINT period = 1;
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR && caps.wPeriodMin > period)
        period = caps.wPeriodMin;
    return timeBeginPeriod(period) == TIMERR_NOERROR ? period : 0;
}

class WindowsPlatform final : public StdioPlatform {
public:
    WindowsPlatform() : StdioPlatform(std::cout, std::cin) {
        std::setlocale(LC_ALL, "rus");
        console.out = GetStdHandle(STD_OUTPUT_HANDLE);
        console.in = GetStdHandle(STD_INPUT_HANDLE);
        DWORD input_mode = 0;
        console.in_is_console = GetConsoleMode(console.in, &input_mode) != 0;
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(console.out, &info)) {
            console.have_attributes = true;
            console.original_attributes = info.wAttributes;
        }
        console.original_output_cp = GetConsoleOutputCP();
        console.original_input_cp = GetConsoleCP();
        // The game's text is stored in the Cyrillic code page; typed Cyrillic
        // must come back in it too, whatever the user's default.
        SetConsoleOutputCP(1251);
        SetConsoleCP(1251);
        console.timer_period = begin_fine_timer();
        console_events::on_end(restore_console);
        std::atexit(restore_console);
    }

    void set_attribute(int attribute) override {
        std::cout.flush();
        SetConsoleTextAttribute(console.out, static_cast<WORD>(attribute & 0xFF));
    }

    // One key press, read from the console's own events: a key going down
    // that is not a modifier. An arrow is one event, and so is "а", whose
    // code in the Cyrillic code page (0xE0) is the very prefix _getch puts
    // before an arrow. Ctrl-C stays the console's: it ends the game through
    // the control handler instead of counting as a key, which it would be
    // for _getch (that reads with the console's processing off). Keys typed
    // ahead are left for the next waits.
    void wait_key() override {
        std::cout.flush();
        if (!console.in_is_console) {
            // Input redirected: no console events to read.
            const int key = _getch();
            if (key == 0 || key == 0xE0) _getch();
            return;
        }
        for (;;) {
            INPUT_RECORD e;
            DWORD got = 0;
            if (!ReadConsoleInputA(console.in, &e, 1, &got)) end_game(GameEnd{EndKind::TerminalGone});
            if (got == 1 && is_key_press(e)) return;
        }
    }

    void wait_key_alone() override {
        wait_key();
        if (console.in_is_console) FlushConsoleInputBuffer(console.in);
    }

    void clear_screen() override {
        std::cout.flush();
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(console.out, &info)) return;
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        const COORD home = {0, 0};
        DWORD written = 0;
        FillConsoleOutputCharacterA(console.out, ' ', cells, home, &written);
        FillConsoleOutputAttribute(console.out, info.wAttributes, cells, home, &written);
        SetConsoleCursorPosition(console.out, home);
    }

    void sleep_us(std::int64_t us) override {
        if (us <= 0) return;
        sleep_until(steady_us() + us);
    }

    // Typed keys stay in the console input as events until somebody reads
    // them; nobody reads while text is printed, so nothing is echoed.
    void watch_keys(bool on) override { watching_ = on; }

    bool sleep_or_key(std::int64_t us) override {
        if (!watching_ || !console.in_is_console) {
            sleep_us(us);
            return false;
        }
        const std::int64_t until = steady_us() + us;
        for (;;) {
            if (take_key_press()) return true;
            const std::int64_t left = until - steady_us();
            if (left <= 0) return false;
            const DWORD woke = WaitForSingleObject(console.in, whole_ms(left));
            if (woke == WAIT_TIMEOUT && steady_us() >= until) return false;
            if (woke != WAIT_OBJECT_0 && woke != WAIT_TIMEOUT) {
                sleep_until(until);
                return false;
            }
            // Input (perhaps a key) or a wait that ended early: look again.
        }
    }

    int columns() override {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(console.out, &info) || info.dwSize.X < 1) return 0;
        return info.dwSize.X;
    }

    // The console moves the cursor to the next row as soon as the last column
    // of a row is written.
    bool moves_to_next_row() override { return true; }

    bool typing_echoed() override {
        DWORD mode = 0;
        return console.in_is_console && GetConsoleMode(console.in, &mode) &&
               (mode & ENABLE_ECHO_INPUT) != 0;
    }

    std::int64_t steady_us() override {
        LARGE_INTEGER freq, now;
        QueryPerformanceFrequency(&freq);
        QueryPerformanceCounter(&now);
        return static_cast<std::int64_t>(now.QuadPart / freq.QuadPart * 1000000 +
                                         now.QuadPart % freq.QuadPart * 1000000 / freq.QuadPart);
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    // Every end of the game leaves with status 0 once the console is back
    // in its own colours and code pages.
    int close(const GameEnd& /*end*/) override {
        restore_console();
        return 0;
    }

private:
    bool watching_ = false;

    // Windows waits in whole milliseconds: rounded up, so that a wait never
    // ends before its moment for that reason.
    static DWORD whole_ms(std::int64_t us) { return static_cast<DWORD>((us + 999) / 1000); }

    // Sleeps until the steady clock reaches the moment; a sleep that ends
    // before it (Windows may wake a thread within a tick of its time) is taken
    // up again. The pacing sleeps to the moments of a fixed schedule, so what a
    // sleep overshoots is never carried on to the next letter.
    void sleep_until(std::int64_t until) {
        for (std::int64_t left = until - steady_us(); left > 0; left = until - steady_us())
            Sleep(whole_ms(left));
    }

    // Keys that the key wait does not take on their own either.
    static bool is_modifier(WORD key) {
        switch (key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS: return true;
        default: return false;
        }
    }

    static bool is_key_press(const INPUT_RECORD& e) {
        return e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown &&
               !is_modifier(e.Event.KeyEvent.wVirtualKeyCode);
    }

    // True once a key has gone down: then the console input is emptied, the
    // press and whatever else was typed with it. Every other event (a key
    // going up, the mouse, the focus, the window size) is dropped, so that
    // the wait does not wake on it again.
    bool take_key_press() {
        INPUT_RECORD events[32];
        for (;;) {
            DWORD count = 0;
            if (!PeekConsoleInputA(console.in, events, 32, &count) || count == 0) return false;
            for (DWORD i = 0; i < count; ++i) {
                const INPUT_RECORD& e = events[i];
                if (is_key_press(e)) {
                    FlushConsoleInputBuffer(console.in);
                    return true;
                }
            }
            DWORD dropped = 0;
            if (!ReadConsoleInputA(console.in, events, count, &dropped)) return false;
        }
    }
};

}  // namespace

Platform& native_platform() {
    static WindowsPlatform backend;
    return backend;
}
