#pragma once
// The four scripted fights whose outcome the story fixes.

#include "combat/encounter_kind.h"
#include "console/game_end.h"
#include "hero/hero.h"

class Battlefield;

// A hopeless fight: the hero ends unconscious (or, rarely, just beaten).
void fight_lose(Battlefield& s, const Hero& hero, LostFight kind);
// A fight the hero cannot survive; the caller ends the game.
void fight_lose_dead(Battlefield& s, const Hero& hero, DeadlyFight kind);
// The fall on the stones: only a hero who ends on exactly 0 HP lives. The
// fall itself counts no death; a caller that has counted one already says
// so, and the end of the game then reports a counted death.
void fight_with_stone(Battlefield& s, const Hero& hero, EndKind on_death = EndKind::UncountedDeath);
// The brawl with a drunk; returns the hero's HP.
int fight_with_human(Battlefield& s, const Hero& hero, Brawl kind, int hp);
