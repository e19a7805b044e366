#pragma once
// The rules every battle and scripted fight shares: the critical blow, the
// finishing blow and the hopeless fights' pool.

class Console;
class DiceSource;

// The critical blow: a throw random(first, end) at the start of each turn,
// before the zone is asked; on `critical_throw_hit` the blow takes
// `critical_damage` from the enemy in place of the zone's strike.
inline constexpr int critical_throw_first = 1;
inline constexpr int critical_throw_end = 15;  // exclusive
inline constexpr int critical_throw_hit = 6;
inline constexpr int critical_damage = 90;
static_assert(critical_throw_first <= critical_throw_hit && critical_throw_hit < critical_throw_end,
              "the critical throw can land");

// The turn's critical throw; true when it lands.
bool critical_throw(DiceSource& dice);
// "Критический удар!" after seven tabs, black on light red, then a line end.
void show_critical_blow(Console& con);

// The finishing blow is tried once the enemy has this much HP or less, and
// takes this much more.
inline constexpr int finishing_threshold = 20;
inline constexpr int finishing_damage = 20;

// The HP the hopeless fights count down from, whatever the hero has.
inline constexpr int hopeless_fight_pool = 50;
