#pragma once
// The four scripted fights whose outcome the story fixes.

#include "hero/hero.h"

// A hopeless fight: the hero ends unconscious (or, rarely, just beaten).
void fight_lose(Hero hero, int type);
// A fight the hero cannot survive; the caller ends the game.
void fight_lose_dead(Hero hero, int type);
// The fall on the stones: only a hero who ends on exactly 0 HP lives.
void fight_with_stone(Hero hero);
// The brawl with a drunk; returns the hero's HP.
int fight_with_human(Hero hero, int type, int hp);
