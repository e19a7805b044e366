#include <iostream>

#include "app/game.h"
#include "combat/dice.h"
#include "console/colors.h"
#include "console/logo.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "save/save_files.h"

namespace {

struct Tip {
    void (*indent)();
    const char* text;
};

const Tip tips[11] = {
    {tabulation2, "    *Не забывайте хилиться после каждого боя!*"},
    {tabulation2, "    *Хобголины уязвимы для ударов в голову!*"},
    {tabulation3, "    *У динохрестов слабые лапы!*"},
    {tabulation3, "    *Чаще лечись,будь за ЗОЖ!*"},
    {tabulation3, "    *Не спеши с выводами.Думай!*"},
    {tabulation3, "    *Риск не всегда оправдан!*"},
    {tabulation2, "     *Р`льех и правда так хорош,как говорят!*"},
    {tabulation3, "    *Люди-зло и добро одновременно!*"},
    {tabulation3, "    *Читайте между строк!*"},
    {tabulation2, "  *Мог бы и сам подсказку придумать,умник!*"},
    {tabulation3, "    *Гоблинов бей без жалости,они плохие!*"},
};

}  // namespace

void loading_tip() {
    const Tip& tip = tips[random(1, 12) - 1];
    tip.indent();
    std::cout << tip.text << '\n';
    key_wait();
}

void load_game(GameState& state) {
    screen_clear();
    state.hero.reading_mode = Load_text() != 0;
    dead_count = Load_dead();
    state.chapter = Load_et();
    state.hero.hero_class = Load_Class();
    state.hero.hp = Load_hp_hero();
    state.hero.name = Load_name_hero();
    Load_inv_and_eqip(state.backpack, state.equipment, state.extra);

    std::cout << '\n';
    tabulation4();
    SetColor(Yellow, Black);
    std::cout << "Идёт загрузка...\n";
    SetColor(White, Black);
    Wolf();
    SetColor(Yellow, Black);
    loading_tip();
    SetColor(White, Black);
    screen_clear();
}
