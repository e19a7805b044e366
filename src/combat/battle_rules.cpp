/*
 * Throws for the critical blow and prints its banner.
 */
#include "combat/battle_rules.h"

#include "combat/dice.h"
#include "console/colors.h"
#include "console/console.h"
#include "console/tabs.h"

bool critical_throw(DiceSource& dice) {
    // The end is exclusive: the throw gives 1 to 14, and only 6 lands.
    return random(dice, critical_throw_first, critical_throw_end) == critical_throw_hit;
}

void show_critical_blow(Console& con) {
    tabulation7(con);
    SetColor(con, Black, LightRed);
    con << "Критический удар!";
    SetColor(con, White, Black);
    con << '\n';
}
