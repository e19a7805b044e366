// textquest: entry point. Makes the session on the native console and the
// save files of the working directory, and runs the game.

#include "app/game.h"
#include "app/session.h"
#include "combat/dice.h"
#include "console/platform.h"
#include "save/save_store.h"

Platform& native_platform();

int main() {
    Platform& backend = native_platform();
    ClockDice dice(backend);
    DirectoryStore store(".");
    Session session(backend, dice, store);
    run_game(session);
}
