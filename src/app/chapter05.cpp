#include "app/chapters.h"
#include "app/script.h"

void chapter5(GameState& state) { checkpoint(state, 6); }
