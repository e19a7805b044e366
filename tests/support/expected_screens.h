#pragma once
// The screens of the title and the loading sequence as they must look in a
// transcript of the scripted console, written out independently of the game.

#include <string>

#include "expected_logo.h"
#include "support/route_fixture.h"

namespace expected {

// The logo: dark red, its rows (tests/data/logo.txt) behind one tab and
// seven spaces, then white.
inline std::string logo() {
    std::string s = "{4/0}";
    for (const char* row : expected_logo_rows) s += std::string("\t       ") + row + "\n";
    return s + "{15/0}";
}

// One of the game's own lines (tests/data/texts/game_texts.txt).
inline std::string game_text(const std::string& name) { return fixture::shared_string("game_texts", name); }

// Everything up to and including the key wait of the title.
inline std::string title() {
    return "\n" + logo() + "\n" + "{4/0}\t\t\t        " + game_text("title") + "\n{15/0}" + "\n" + "{key}";
}

inline const std::string new_game_question = "{3/0}\t\t\t" + game_text("new_game") + "{15/0} ";
inline const std::string load_question = "{3/0}\t\t\t" + game_text("load") + "{15/0} ";

// The loading screen, yellow, with tip n (1 to 11) behind its tabs.
inline std::string loading_screen(int n) {
    return "{cls}\n\t\t\t\t{14/0}" + game_text("loading") + "\n{15/0}" + logo() + "{14/0}" +
           game_text("tip" + std::to_string(n)) + "\n{key}{15/0}{cls}";
}

}  // namespace expected
