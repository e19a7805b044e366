#pragma once
// The top-level flow: title, new game or load, the chapters, the end.

#include <array>

#include "app/game_state.h"

using Chapter = void (*)(GameState&);

// The chapter scripts by number (index 0 is chapter 1); a chapter that is
// not part of the game yet is empty and is passed over.
extern const std::array<Chapter, 15> chapters;

// Title screen; returns after the new game, the load, or neither.
void title_screen(GameState& state);
// The load sequence, with the loading screen and its tip.
void load_game(GameState& state);
// One of the eleven loading tips, drawn by the dice.
void loading_tip();
// Runs chapters from the current number through 15.
void dispatch(GameState& state);
// The whole program after start-up: title, chapters, the closing pause.
void run_game();
