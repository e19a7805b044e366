#include "app/chapters.h"
#include "app/script.h"

void chapter4(GameState& state) { checkpoint(state, 5); }
