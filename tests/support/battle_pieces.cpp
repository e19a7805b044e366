#include "support/battle_pieces.h"

#include <algorithm>

#include "hero/hero_classes.h"
#include "support/route_fixture.h"

namespace golden {

namespace {

const std::string tabs4 = "\t\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";

}  // namespace

std::string battle_text(const std::string& name) { return fixture::shared_string("battle_texts", name); }

Route banner(const std::string& title) { return {colour(3), line(tabs4 + title), colour(15)}; }
Route battle_banner(const std::string& name) { return banner(battle_text(name)); }
Route ask_zone() { return ask_zone(battle_text("zone")); }
Route ask_zone(const std::string& prompt) {
    return {colour(12), text(prompt), colour(15), text(" "), read(ReadKind::Zone)};
}
Route ask_zone_bare(const std::string& prompt) { return {colour(12), text(prompt), colour(15), read(ReadKind::Zone)}; }
Route critical() { return {text(tabs7), colour(0, 12), text(battle_text("critical")), colour(15), newline()}; }
Route finishing(const std::string& words) { return {colour(4), text(words), colour(15), newline()}; }
Route generic_finishing() { return finishing(battle_text("finishing_6")); }
Route harry_finishing() { return finishing(battle_text("harry_finishing")); }
Route hero_hp(int hp) { return {line(tabs7 + battle_text("hero_hp") + std::to_string(hp))}; }
Route monster_hp(int hp) { return {line(tabs7 + battle_text("monster_hp") + std::to_string(hp))}; }
Route hp_lines(int hero, int monster) { return hero_hp(hero) + monster_hp(monster); }
Route enemy_hp(const std::string& label, int hp) { return {line(tabs7 + battle_text(label) + std::to_string(hp))}; }
int banners_in(const std::string& plain) {
    static const char* const titles[] = {"hobgoblin",   "hydroponi",    "dinokhrest",  "bhut",  "bukhalts", "rabbits",
                                         "young_kaliz", "middle_kaliz", "elder_kaliz", "guard", "wolf",     "harry",
                                         "bear",        "kumar",        "robber",      "moll",  "hork",     "drunk"};
    int count = 0;
    for (const char* name : titles) {
        const std::string title = tabs4 + battle_text(name) + "\n";
        for (std::size_t at = plain.find(title); at != std::string::npos; at = plain.find(title, at + 1)) ++count;
    }
    return count;
}
Route hero_dies() { return {text(tabs7), colour(4), line(battle_text("hero_dies"))}; }
Route enemy_dies(const std::string& words, int fg, int bg) {
    return {text(tabs7), colour(fg, bg), text(words), colour(15), newline()};
}
Route enemy_dies_at_margin(const std::string& words) { return {colour(12), text(words), colour(15), newline()}; }

Route hobgoblin_felled() {
    return battle_banner("hobgoblin") + ask_zone() + critical() + finishing(battle_text("hobgoblin_finishing"));
}
Route dinokhrest_felled() {
    return battle_banner("dinokhrest") + ask_zone() + critical() + finishing(battle_text("dinokhrest_finishing"));
}

Route rabbits(int& hp) {
    const Route r = battle_banner("rabbits") + ask_zone() + hp_lines(hp - 10, 35) + ask_zone() +
                    generic_finishing() + hp_lines(hp - 20, 0);
    hp -= 20;
    return r;
}

Route wolf(int& hp, int bite) {
    const Route r = battle_banner("wolf") + ask_zone() + critical() + hero_hp(hp - bite) + monster_hp(30) +
                    ask_zone() + critical() + generic_finishing() + hero_hp(hp - 2 * bite) +
                    enemy_dies(battle_text("wolf_dies"), 12, 7);
    hp -= 2 * bite;
    return r;
}

Route hydroponi(int& hp, int bite) {
    const Route r = battle_banner("hydroponi") + ask_zone() + critical() + hero_hp(hp - bite) + monster_hp(190) +
                    ask_zone() + critical() + hero_hp(hp - 2 * bite) + monster_hp(100) + ask_zone() + critical() +
                    generic_finishing() + hero_hp(hp - 3 * bite) + enemy_dies(battle_text("hydroponi_dies"), 2, 6);
    hp -= 3 * bite;
    return r;
}

// The powder's lines, from their one copy.
static std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }

Route extra_list(int powder) {
    const std::string slot = hero_line("slot"), count = hero_line("count"), empty = hero_line("empty");
    const std::string first = powder > 0 ? hero_line("powder") + count + std::to_string(powder) : empty + count + "0";
    return {line(slot + "1" + first), line(slot + "2" + empty + count + "0"), line(slot + "3" + empty + count + "0")};
}
Route heal_none() { return extra_list(0) + line(hero_line("run_out")); }
Route heal_refused(int powder) {
    return extra_list(powder) + Route{text(hero_line("heal_offer") + std::to_string(powder) + ")?(y/n):"),
                                      read(ReadKind::HealChar)};
}
Route heal_one(int powder, int hp_after) {
    return heal_refused(powder) + Route{line(hero_line("healed") + std::to_string(hp_after)),
                                        line(hero_line("heal_more")), read(ReadKind::HealChar)};
}

int heal_cap(int hero_class) { return class_row(hero_class).hp; }

Route heal_offer(int cap, int& hp, int& powder, bool one_dose) {
    Route r = extra_list(powder);
    if (hp == cap) return r + line(hero_line("no_need"));
    if (hp > cap) return r;
    if (powder == 0) return r + line(hero_line("run_out"));
    if (!one_dose) return heal_refused(powder);
    const int offered = powder;
    --powder;
    hp = std::min(hp + 70, cap);
    return heal_one(offered, hp);
}

Route heal_offer(RouteHero& hero) {
    return heal_offer(heal_cap(hero.hero_class), hero.hp, hero.powder, hero.one_dose);
}

}  // namespace golden
