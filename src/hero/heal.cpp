#include "hero/heal.h"

#include <iostream>
#include <string>

#include "console/input.h"
#include "hero/hero.h"
#include "hero/hp_math.h"
#include "hero/items.h"

std::int32_t heal_cap(std::int32_t hero_class) {
    switch (hero_class) {
    case Rogue: return 220;
    case Swordsman: return 240;
    case Fishman: return 250;
    case Creator: return 99999;
    default: return 10;
    }
}

std::int32_t dop_inventar::hill(Hero hero, std::int32_t hp) {
    show_dop_invent();
    const std::int32_t cap = heal_cap(hero.hero_class);
    if (hp == cap) {
        std::cout << "Вам не нужен порошок!\n";
        return hp;
    }
    if (hp > cap) return hp;

    for (;;) {
        if (find(Powder) == 0) {
            std::cout << "Порошок кончился!\n";
            break;
        }
        std::cout << "Желаете отхилить 70 HP Р`льехом(" << find(Powder) << ")?(y/n):";
        const std::string answer = read_char();
        if (answer == "y") {
            delete_item(Powder);
            hp = hp_add(hp, powder_heal);
            if (hp >= cap) hp = cap;
            std::cout << "HP героя:" << hp << '\n';
            std::cout << "Пополнить ещё хп?(y/n):\n";
            if (read_char() == "n") break;
            continue;
        }
        if (answer == "n") break;
    }
    return hp;
}
