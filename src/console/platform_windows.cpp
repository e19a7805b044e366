// The console backend for Windows (both the 32-bit and the 64-bit build).

#include <windows.h>
#include <conio.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>

#include "console/platform.h"

namespace {

struct ConsoleState {
    HANDLE out = INVALID_HANDLE_VALUE;
    bool have_attributes = false;
    WORD original_attributes = 0;
    UINT original_output_cp = 0;
    UINT original_input_cp = 0;
    bool restored = false;
};

ConsoleState console;

void restore_console() {
    if (console.restored) return;
    console.restored = true;
    std::cout.flush();
    if (console.have_attributes) SetConsoleTextAttribute(console.out, console.original_attributes);
    if (console.original_output_cp) SetConsoleOutputCP(console.original_output_cp);
    if (console.original_input_cp) SetConsoleCP(console.original_input_cp);
}

BOOL WINAPI on_console_event(DWORD) {
    restore_console();
    return FALSE;  // let Windows end the process as usual
}

class WindowsPlatform final : public Platform {
public:
    WindowsPlatform() {
        std::setlocale(LC_ALL, "rus");
        console.out = GetStdHandle(STD_OUTPUT_HANDLE);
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
        SetConsoleCtrlHandler(on_console_event, TRUE);
        std::atexit(restore_console);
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
        std::cout.flush();
        SetConsoleTextAttribute(console.out, static_cast<WORD>(attribute & 0xFF));
    }

    void wait_key() override {
        std::cout.flush();
        const int key = _getch();
        // Arrows and function keys come as a prefix and a code: one press.
        if (key == 0 || key == 0xE0) _getch();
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
        Sleep(static_cast<DWORD>((us + 999) / 1000));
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
    [[noreturn]] void end_game(const GameEnd& /*end*/) override {
        restore_console();
        std::exit(0);
    }
};

}  // namespace

Platform& native_platform() {
    static WindowsPlatform backend;
    return backend;
}
