#include "app/chapters.h"
#include "app/script.h"

void chapter2(GameState& state) { checkpoint(state, 3); }
