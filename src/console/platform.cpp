#include "console/platform.h"

const char* const pause_message = "Для продолжения нажмите любую клавишу . . .";

void Platform::pause() {
    write(pause_message);
    flush();
    wait_key();
    write("\n");
    flush();
}

void Platform::end_game(const GameEnd& end) { throw GameOver{end}; }
