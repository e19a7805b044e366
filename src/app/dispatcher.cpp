#include <cstdlib>

#include "app/chapters.h"
#include "app/game.h"
#include "console/platform.h"
#include "console/prompts.h"

const std::array<Chapter, 15> chapters = {
    chapter1, chapter2, chapter3, chapter4, chapter5, nullptr, nullptr, nullptr,
    nullptr,  nullptr,  nullptr,  nullptr,  nullptr,  nullptr, nullptr,
};

void dispatch(GameState& state) {
    if (state.chapter < 1 || state.chapter > 15) return;
    for (int n = state.chapter; n <= 15; ++n) {
        if (chapters[n - 1]) chapters[n - 1](state);
    }
}

void run_game() {
    // Every throw of the dice seeds the generator again; this first seed only
    // keeps the generator from starting the same way in every run.
    std::srand(static_cast<unsigned>(platform().clock_seconds()));
    GameState state;
    title_screen(state);
    dispatch(state);
    pause_game();
}
