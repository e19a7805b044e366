// textquest: entry point. Makes the session on the native console and the
// save files of the working directory, and runs the game. A save that was
// interrupted last time is finished or cleared away before anything is read.
// Every end of the game comes back here as a GameOver: the backend then puts
// the console back, and the game exits with its status. In a web browser
// the game starts again instead, from the title, as if the page were opened
// anew: a fresh session, the save files settled again.

#include "app/game.h"
#include "app/session.h"
#include "combat/dice.h"
#include "console/platform.h"
#include "save/save_files.h"
#include "save/save_store.h"

namespace {

// One game, from start-up to its end, thrown as a GameOver.
[[noreturn]] void play(Platform& backend) {
    ClockDice dice(backend);
    DirectoryStore store(".");
    Session session(backend, dice, store);
    session.unsettled_save = store.recover(all_save_files);
    run_game(session);
}

}  // namespace

int main() {
    Platform& backend = native_platform();
    for (;;) {
        try {
            play(backend);
        } catch (const GameOver& over) {
            const int status = backend.close(over.end);
            if (!backend.plays_again()) return status;
        }
    }
}
