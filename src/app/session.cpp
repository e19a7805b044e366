#include "app/session.h"

#include "app/save_failure_line.h"
#include "hero/hp_math.h"
#include "save/save_files.h"

Session::Session(Platform& platform_in, DiceSource& dice_in, SaveStore& store_in)
    : con(platform_in), dice(dice_in), store(store_in) {
    reset();
    // A save that waits on another game says so, on its own line.
    store.on_lock_wait([this] {
        con << lock_wait_line << '\n';
        con.flush();
    });
}

void Session::reset() {
    state = GameState();
    dead_count = 0;
}

void end_game(Session& s, const GameEnd& why) { s.con.end(why); }

void count_death(Session& s) {
    s.dead_count = hp_add(s.dead_count, 1);
    // Written at once, before the caller can end the game.
    Save_dead(s.store, s.dead_count);
}

void Session::count_a_death() { count_death(*this); }

void Session::end_the_game(const GameEnd& why) { end_game(*this, why); }
