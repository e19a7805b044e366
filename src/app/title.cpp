#include <iostream>

#include "app/game.h"
#include "console/colors.h"
#include "console/logo.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "save/save_files.h"

void title_screen(GameState& state) {
    std::cout << '\n';
    Wolf();
    std::cout << '\n';
    SetColor(DarkRed, Black);
    tabulation3();
    std::cout << "        ~Drakmoor~\n";
    SetColor(White, Black);
    std::cout << '\n';
    key_wait();

    SetColor(DarkCyan, Black);
    tabulation3();
    std::cout << "Желаете начать новую игру(y/n):";
    SetColor(White, Black);
    state.last_answer = Valid_y_n();
    if (state.last_answer == 'y') {
        state.chapter = 1;
        NewGame();
        return;
    }

    SetColor(DarkCyan, Black);
    tabulation3();
    std::cout << "Желаете загрузить сохранение(y/n):";
    SetColor(White, Black);
    state.last_answer = Valid_y_n();
    if (state.last_answer == 'y') load_game(state);
}
