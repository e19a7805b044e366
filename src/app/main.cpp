// textquest: entry point. Installs the console backend and runs the game.

#include "app/game.h"
#include "console/platform.h"

Platform& native_platform();

int main() {
    Platform& backend = native_platform();
    set_platform(&backend);
    run_game();
    backend.exit_process(0);
}
