#pragma once
#include "app/game_state.h"

void chapter1(GameState& state);
void chapter2(GameState& state);
void chapter3(GameState& state);
void chapter4(GameState& state);
void chapter5(GameState& state);
