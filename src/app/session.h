#pragma once
// One run of the game: everything it owns. main, the tests, the fuzz targets
// and the route explorer all make their sessions here and nowhere else.

#include <cstdint>
#include <optional>

#include "app/game_state.h"
#include "app/observer.h"
#include "combat/battlefield.h"
#include "combat/dice.h"
#include "console/console.h"
#include "save/save_store.h"

struct Session final : Battlefield {
    Session(Platform& platform, DiceSource& dice, SaveStore& store);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What the battles take from the run (see combat/battlefield.h).
    Console& battle_console() override { return con; }
    DiceSource& battle_dice() override { return dice; }
    void count_a_death() override;
    [[noreturn]] void end_the_game(const GameEnd& why) override;

    // A fresh run: the state as at start-up, no deaths counted in memory.
    void reset();

    Console con;
    DiceSource& dice;
    SaveStore& store;

    GameState state;
    // The death counter of the whole run (and of every run before it, once
    // loaded from its file).
    std::int32_t dead_count = 0;
    // Why a save cut off in an earlier run could not be settled at start-up.
    std::optional<SaveFailure> unsettled_save;
    // The tool watching this run, if any (see app/observer.h).
    StoryObserver* observer = nullptr;
};

// One more death: the counter is raised and written.
void count_death(Session& s);

// Ends the game for the reason given; never returns.
[[noreturn]] void end_game(Session& s, const GameEnd& why);
