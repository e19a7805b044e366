#include "support/battle_pieces.h"

#include <algorithm>

#include "hero/hero_classes.h"
#include "support/route_fixture.h"

namespace golden {

namespace {

const std::string tabs4 = "\t\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";

}  // namespace

Route banner(const std::string& title) { return {colour(3), line(tabs4 + title), colour(15)}; }
Route ask_zone(const std::string& prompt) {
    return {colour(12), text(prompt), colour(15), text(" "), read(ReadKind::Zone)};
}
Route ask_zone_bare(const std::string& prompt) { return {colour(12), text(prompt), colour(15), read(ReadKind::Zone)}; }
Route critical() { return {text(tabs7), colour(0, 12), text("Критический удар!"), colour(15), newline()}; }
Route finishing(const std::string& words) { return {colour(4), text(words), colour(15), newline()}; }
Route generic_finishing() { return finishing("С ПОЛНОГО РАЗМАХУ ГОЛОВА ПРИПАЛА К ПРАХУ!!!"); }
const std::string harry_finishing_words = "ДАЛИ ГАРРИ ТАКОГО ПИНКА, ЧТО ОН УЛЕТЕЛ ОБРАТНО В КУСТЫ!!!";
Route harry_finishing() { return finishing(harry_finishing_words); }
Route hero_hp(int hp) { return {line(tabs7 + "HP героя:" + std::to_string(hp))}; }
Route monster_hp(int hp) { return {line(tabs7 + "HP монстра: " + std::to_string(hp))}; }
Route hp_lines(int hero, int monster) { return hero_hp(hero) + monster_hp(monster); }
Route hero_dies() { return {text(tabs7), colour(4), line("HP героя:0|Герой мёртв!")}; }
Route enemy_dies(const std::string& words, int fg, int bg) {
    return {text(tabs7), colour(fg, bg), text(words), colour(15), newline()};
}
Route enemy_dies_at_margin(const std::string& words) { return {colour(12), text(words), colour(15), newline()}; }

Route hobgoblin_felled() {
    return banner("БИТВА С ХОБГОБЛИНОМ") + ask_zone() + critical() +
           finishing("БЫСТРОЙ ПОДСЕЧКОЙ ПОВАЛИЛИ ГОБЛИНА НА ЗЕМЛЮ И ОТРУБИЛИ ЕМУ ГОЛОВУ!!!");
}
Route dinokhrest_felled() {
    return banner("БИТВА С ДИНОХРЕСТОМ") + ask_zone() + critical() +
           finishing("ОТРУБИВ УШИ ДИНОХРЕСТУ РАЗРУБИЛИ ЕГО НА ПОПОЛАМ!!!");
}

Route rabbits(int& hp) {
    const Route r = banner("БИТВА С СУЧЬИМИ КРОЛИКАМИ") + ask_zone() + hp_lines(hp - 10, 35) + ask_zone() +
                    generic_finishing() + hp_lines(hp - 20, 0);
    hp -= 20;
    return r;
}

Route wolf(int& hp, int bite) {
    const Route r = banner("БИТВА С ВОЛКОМ!") + ask_zone() + critical() + hero_hp(hp - bite) + monster_hp(30) +
                    ask_zone() + critical() + generic_finishing() + hero_hp(hp - 2 * bite) +
                    enemy_dies("Волк мёртв!", 12, 7);
    hp -= 2 * bite;
    return r;
}

Route hydroponi(int& hp, int bite) {
    const Route r = banner("БИТВА С ГИДРОПОНИ!") + ask_zone() + critical() + hero_hp(hp - bite) + monster_hp(190) +
                    ask_zone() + critical() + hero_hp(hp - 2 * bite) + monster_hp(100) + ask_zone() + critical() +
                    generic_finishing() + hero_hp(hp - 3 * bite) + enemy_dies("Эта жуткая тварь мертва!", 2, 6);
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
