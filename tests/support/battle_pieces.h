#pragma once
// The pieces of a battle as the golden routes write them out, and the heal
// offer that follows a battle block. Where a battle takes HP from the hero,
// the piece takes the HP he comes in with and leaves what he goes out with.

#include <string>

#include "support/golden.h"

namespace golden {

// --- a battle's lines --------------------------------------------------------

// A line of the battles by its name in tests/data/texts/battle_texts.txt,
// where each is written once.
std::string battle_text(const std::string& name);

// The title of a battle, in cyan after four tabs.
Route banner(const std::string& title);
// The title of the battle named so in battle_texts.txt.
Route battle_banner(const std::string& name);
// The zone question and its answer after a blank; the question of nearly
// every battle unless another is given.
Route ask_zone();
Route ask_zone(const std::string& prompt);
// The zone question of the fights that read a plain number: no blank.
Route ask_zone_bare(const std::string& prompt);
Route critical();
// A finishing blow in dark red.
Route finishing(const std::string& words);
// The generic finishing blow with its sixth text: random(1, 8) is 6 at the
// throws these routes use.
Route generic_finishing();
// Гарри's own finishing blow, which leaves him whole whatever the draw.
Route harry_finishing();
Route hero_hp(int hp);
Route monster_hp(int hp);
Route hp_lines(int hero, int monster);
// The HP line of an enemy with a label of its own (its name in
// battle_texts.txt: guard_hp, harry_hp, moll_hp, drunk_hp).
Route enemy_hp(const std::string& label, int hp);
// How many battle titles, each after its four tabs, the plain text holds.
int banners_in(const std::string& plain);
// The hero's death line in a battle.
Route hero_dies();
// An enemy's death line after seven tabs, in its own colours.
Route enemy_dies(const std::string& words, int fg, int bg = 0);
// An enemy's death line at the margin, in light red.
Route enemy_dies_at_margin(const std::string& words);

// --- battles that come in more than one chapter -------------------------------

// A hobgoblin and a dinokhrest that one critical blow leaves at 20 or less:
// their own finishing blow ends the battle with no HP lines. What they take
// from the hero is the caller's to count.
Route hobgoblin_felled();
Route dinokhrest_felled();
// The rabbits (50) never take a critical blow: 35 after the body, then the
// finishing blow at 20 to exactly 0 (the label shows 0, no death line). They
// take 10 a turn.
Route rabbits(int& hp);
// The wolf (120): 30 after the first critical blow, below 0 after the
// second with the generic finishing blow still; it bites `bite` a turn.
Route wolf(int& hp, int bite);
// The hydroponi (280): 190, 100, then 10 and the generic finishing blow to
// -10; it bites `bite` a turn.
Route hydroponi(int& hp, int bite);

// --- the heal offer -----------------------------------------------------------

// The extra inventory as the offer lists it, with this much powder.
Route extra_list(int powder);
// No powder at all.
Route heal_none();
// The powder offered and refused.
Route heal_refused(int powder);
// One dose taken ("y"), then no more ("n").
Route heal_one(int powder, int hp_after);

// The HP the powder heals the class up to: its starting HP (the creation and
// heal tests hold the figures themselves).
int heal_cap(int hero_class);
// The offer as the game makes it to a hero at `hp` with `powder`: nothing
// asked at the cap or above it, nothing to take without powder; otherwise
// one dose taken (up to the cap) when `one_dose`, none when not.
Route heal_offer(int cap, int& hp, int& powder, bool one_dose);

// The hero as a route goes on, and how he answers the heal offers (one dose
// at every offer, or none).
struct RouteHero {
    int hero_class;
    int hp;
    int powder;
    bool one_dose;
};
Route heal_offer(RouteHero& hero);

}  // namespace golden
