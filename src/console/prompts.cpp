#include "console/prompts.h"

#include <iostream>
#include <optional>

#include "console/input.h"
#include "console/platform.h"
#include "console/tabs.h"

const char* const wrong_input_message = "Неправильный ввод!Введите заново...";

namespace {
void complain() {
    tabulation3();
    std::cout << wrong_input_message << '\n';
}
}  // namespace

char Valid_y_n() {
    for (;;) {
        std::cout << ' ';
        const std::string ch = read_char();
        if (ch == "y" || ch == "n") return ch[0];
        complain();
    }
}

int Valid_123() {
    for (;;) {
        std::cout << ' ';
        const std::optional<int> n = read_number_or_drop_line();
        if (n && *n >= 1 && *n <= 3) return *n;
        complain();
    }
}

void key_wait() {
    std::cout.flush();
    platform().wait_key();
}

void screen_clear() {
    std::cout.flush();
    platform().clear_screen();
}

void pause_game() {
    std::cout.flush();
    platform().pause();
}
