#include "support/checkpoint_plans.h"

#include <utility>

#include "save/save_files.h"

namespace golden {

std::string backpack_of(std::vector<int> ids) {
    // Pads with zeros or cuts to exactly six slots: {3, 5} becomes 3, 5, 0, 0, 0, 0.
    ids.resize(6, 0);
    return lines_of(ids);
}

std::string extra_of(int powder) {
    // Powder 3 gives "1 3" in the first line; zero or less gives an empty slot.
    return (powder > 0 ? "1 " + std::to_string(powder) : std::string("0 0")) + "\n0 0\n0 0\n";
}

std::string weapon_of(int hero_class) {
    switch (hero_class) {
    case 1: return lines_of({2, 0, 0, 0});
    case 2:
    case 3: return lines_of({1, 0, 0, 0});
    default: return lines_of({0, 0, 0, 0});
    }
}

std::string dagger_or_sword(int hero_class) { return lines_of({hero_class == 1 ? 2 : 1, 0, 0, 0}); }

SaveFiles checkpoint_files(const SavedHero& hero) {
    return {{checkpoint_file,
             std::to_string(hero.chapter) + " " + std::to_string(hero.hero_class) + " " + std::to_string(hero.hp)},
            {name_file, hero.name},
            {backpack_file, backpack_of(hero.backpack)},
            {equipment_file, hero.equipment},
            {extra_file, extra_of(hero.powder)},
            {death_file, std::to_string(hero.deaths)},
            {setting_file, std::to_string(hero.reading_mode)}};
}

void set_battles(RoutePlan& plan, const BattlePlan& battles) {
    plan.zone_answer = battles.zone_answer;
    plan.heal_answers = battles.heal_answers;
    const int value = battles.every_throw;
    // The lambda holds its own copy of the number, because the plan outlives a BattlePlan passed
    // as a temporary, as road_plan does.
    plan.battle_dice = [value](Draw) { return value; };
}

RoutePlan plan_from_checkpoint(const SavedHero& hero, const BattlePlan& battles) {
    RoutePlan plan;
    plan.files = checkpoint_files(hero);
    plan.typed = "n\ny\n";
    plan.stop_at_checkpoint = hero.chapter + 1;
    set_battles(plan, battles);
    return plan;
}

}  // namespace golden
