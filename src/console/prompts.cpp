/*
 * Reads validated answers: a refused one prints the indented complaint and the loop reads again,
 * with no limit on tries. The other functions forward to Console.
 */
#include "console/prompts.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "console/input.h"
#include "console/tabs.h"

const char* const wrong_input_message = "Неправильный ввод!Введите заново...";

namespace {
void complain(Console& con) {
    tabulation3(con);
    con << wrong_input_message << '\n';
}
}  // namespace

char Valid_y_n(Console& con) {
    for (;;) {
        con << ' ';
        const std::string ch = read_char(con, ReadKind::YesNo);
        // The whole string is compared, so "Y" is refused as well.
        if (ch == "y" || ch == "n") return ch[0];
        complain(con);
    }
}

int Valid_123(Console& con, ReadKind kind) {
    for (;;) {
        con << ' ';
        const std::optional<int> n = read_number_or_drop_line(con, kind);
        // An empty result is caught before it is dereferenced; 0 and 4 are refused.
        if (n && *n >= 1 && *n <= 3) return *n;
        complain(con);
    }
}

void key_wait(Console& con) { con.key_wait(); }

void screen_clear(Console& con) { con.clear_screen(); }

void pause_game(Console& con) { con.pause(); }
