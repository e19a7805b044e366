#pragma once
// The screens of the title and the loading sequence as they must look in a
// transcript of the scripted console, written out independently of the game.

#include <string>

#include "expected_logo.h"

namespace expected {

// The logo: dark red, its rows (tests/data/logo.txt) behind one tab and
// seven spaces, then white.
inline std::string logo() {
    std::string s = "{4/0}";
    for (const char* row : expected_logo_rows) s += std::string("\t       ") + row + "\n";
    return s + "{15/0}";
}

// Everything up to and including the key wait of the title.
inline std::string title() {
    return "\n" + logo() + "\n" + "{4/0}\t\t\t        ~Drakmoor~\n{15/0}" + "\n" + "{key}";
}

inline const std::string new_game_question = "{3/0}\t\t\tЖелаете начать новую игру(y/n):{15/0} ";
inline const std::string load_question = "{3/0}\t\t\tЖелаете загрузить сохранение(y/n):{15/0} ";

}  // namespace expected
