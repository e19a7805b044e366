#pragma once
// The battle engine: a turn-based duel with one enemy of a fixed kind.

#include "hero/hero.h"
#include "hero/items.h"

struct Session;

// Returns the hero's HP once the enemy is beaten; a hero who dies does not
// return (the death is counted and the game ends).
int fight(Session& s, Hero hero, int kind, int hp, dop_inventar extra);
