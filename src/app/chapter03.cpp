#include "app/chapters.h"
#include "app/script.h"

void chapter3(GameState& state) { checkpoint(state, 4); }
