// textquest: entry point. Makes the session on the native console and the
// save files of the working directory, and runs the game. A save that was
// interrupted last time is finished or cleared away before anything is read.
// Every end of the game comes back here as a GameOver: the backend then puts
// the console back, and the game exits with its status.

#include "app/game.h"
#include "app/session.h"
#include "combat/dice.h"
#include "console/platform.h"
#include "save/save_files.h"
#include "save/save_store.h"

int main() {
    Platform& backend = native_platform();
    try {
        ClockDice dice(backend);
        DirectoryStore store(".");
        Session session(backend, dice, store);
        session.unsettled_save = store.recover(all_save_files);
        run_game(session);
    } catch (const GameOver& over) {
        return backend.close(over.end);
    }
}
