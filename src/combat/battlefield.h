#pragma once
// What a battle takes from the game it is fought in: the console it is
// shown on, the dice it is thrown with, and the two things only the game can
// do when the hero falls: count the death and end the run. The game's
// session is one; combat knows nothing more of it.

#include "console/game_end.h"

class Console;
class DiceSource;

class Battlefield {
public:
    virtual Console& battle_console() = 0;
    virtual DiceSource& battle_dice() = 0;
    // One more death on the counter, written.
    virtual void count_a_death() = 0;
    // Ends the game for the reason given; never returns.
    [[noreturn]] virtual void end_the_game(const GameEnd& why) = 0;

protected:
    ~Battlefield() = default;
};
