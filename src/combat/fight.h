#pragma once
// The battle engine: a turn-based duel with one enemy of a fixed kind.

#include "combat/enemy_kind.h"
#include "hero/hero.h"
#include "hero/items.h"

class Battlefield;
struct EnemyRow;

// Returns the hero's HP once the enemy is beaten; a hero who dies does not
// return (the death is counted and the game ends). Neither the hero nor the
// extra inventory takes part: only the HP passed in does.
int fight(Battlefield& s, const Hero& hero, EnemyKind kind, int hp, const ExtraInventory& extra);
// The same battle against the enemy the row describes: `fight` plays the
// kind's row of the battle table this way.
int fight(Battlefield& s, const EnemyRow& row, int hp);
