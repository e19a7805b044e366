/*
 * Turns values from a dice source into ranged draws and coin tosses by remainder.
 */
#include "combat/dice.h"

#include <cstdlib>

#include "console/platform.h"

// Reseeding on each call makes the value depend on the second alone, so draws within one second
// share it.
int first_value_of_second(std::int64_t second) {
    std::srand(static_cast<unsigned>(second));
    return std::rand();
}

int ClockDice::next_value(Draw /*draw*/) { return first_value_of_second(platform_.clock_seconds()); }

int random(DiceSource& dice, int a, int b, Draw draw) {
    const int value = dice.next_value(draw);
    if (b <= a) return a;  // no range to draw from
    // With a 1 and b 15, a value of 20 gives 1 + 20 % 14 = 7.
    return a + value % (b - a);
}

int random_miss(DiceSource& dice, Draw draw) { return dice.next_value(draw) % 2; }
