#include "hero/heal.h"

#include <string>

#include "console/console.h"
#include "console/input.h"
#include "hero/hero.h"
#include "hero/hero_classes.h"
#include "hero/hp_math.h"
#include "hero/items.h"

std::int32_t heal_cap(std::int32_t hero_class) { return class_row(hero_class).hp; }

std::int32_t ExtraInventory::hill(Console& con, const Hero& hero, std::int32_t hp) {
    show_dop_invent(con);
    const std::int32_t cap = heal_cap(hero.hero_class);
    if (hp == cap) {
        con << "Вам не нужен порошок!\n";
        return hp;
    }
    if (hp > cap) return hp;

    for (;;) {
        if (find(Powder) == 0) {
            con << "Порошок кончился!\n";
            break;
        }
        con << "Желаете отхилить 70 HP Р`льехом(" << find(Powder) << ")?(y/n):";
        const std::string answer = read_char(con, ReadKind::HealChar);
        if (answer == "y") {
            delete_item(Powder);
            hp = hp_add(hp, powder_heal);
            if (hp >= cap) hp = cap;
            con << "HP героя:" << hp << '\n';
            con << "Пополнить ещё хп?(y/n):\n";
            if (read_char(con, ReadKind::HealChar) == "n") break;
            continue;
        }
        if (answer == "n") break;
    }
    return hp;
}
