#include "app/game_state.h"

GameState::GameState() {
    backpack.obnylenie();
    equipment.obnylenie();
    extra.obnylenie();
}
