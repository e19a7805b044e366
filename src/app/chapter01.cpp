#include "app/chapters.h"
#include "app/script.h"

void chapter1(GameState& state) { checkpoint(state, 2); }
