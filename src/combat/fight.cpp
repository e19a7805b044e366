#include "combat/fight.h"

#include <iostream>

#include "combat/dice.h"
#include "combat/enemy_table.h"
#include "console/colors.h"
#include "console/platform.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "hero/hp_math.h"
#include "save/save_files.h"

namespace {

struct Sides {
    int hero;
    int enemy;
};

void apply(const Effect& e, Sides& s) {
    if (e.who != Target::Nobody) {
        const int damage = e.hi > e.lo ? e.mult * random(e.lo, e.hi) + e.add : e.fixed;
        if (e.who == Target::Enemy)
            s.enemy = hp_sub(s.enemy, damage);
        else
            s.hero = hp_sub(s.hero, damage);
    }
    if (e.line1) std::cout << e.line1 << '\n';
    if (e.line2) std::cout << e.line2 << '\n';
}

void apply(const Outcome& o, Sides& s) {
    apply(o.first, s);
    apply(o.second, s);
    if (o.chance) apply(random_miss() == 1 ? o.on_even : o.otherwise, s);
}

void finishing_line(const char* text) {
    SetColor(DarkRed, Black);
    std::cout << text;
    SetColor(White, Black);
    std::cout << '\n';
}

}  // namespace

int fight(Hero /*hero*/, int kind, int hp, dop_inventar /*extra*/) {
    const EnemyKind* row = find_enemy_kind(kind);
    if (!row) return hp;

    Sides s{hp, row->hp};

    SetColor(DarkCyan, Black);
    tabulation4();
    std::cout << row->banner << '\n';
    SetColor(White, Black);

    for (;;) {
        const int critical = random(1, 15);
        SetColor(LightRed, Black);
        std::cout << (kind == 5 ? "Куда бить(1-.../2-.../3-...):"
                                : "Куда бить(1-по голове/2-по телу/3-по ногам):");
        SetColor(White, Black);
        const int zone = Valid_123();

        if (critical == 6 && kind != 7) {
            s.enemy = hp_sub(s.enemy, 90);
            tabulation7();
            SetColor(Black, LightRed);
            std::cout << "Критический удар!";
            SetColor(White, Black);
            std::cout << '\n';
        } else {
            apply(row->zones[zone - 1], s);
        }

        apply(row->attack, s);

        if (row->finish != Finish::None && s.enemy <= 20 && random_miss() == 1) {
            s.enemy = hp_sub(s.enemy, 20);
            if (row->finish == Finish::Generic) {
                finishing_line(generic_finishing_texts[random(1, 8) - 1]);
            } else {
                finishing_line(row->finish_text);
                return s.hero;
            }
        }

        if (s.hero < 0) {
            tabulation7();
            SetColor(DarkRed, Black);
            std::cout << "HP героя:0|Герой мёртв!\n";
            count_death();
            end_process(0);
        }

        tabulation7();
        std::cout << "HP героя:" << s.hero << '\n';

        if (s.enemy < 0) {
            if (row->death.text) {
                for (int i = 0; i < row->death.indent; ++i) tabulation();
                SetColor(row->death.text_colour, row->death.background);
                std::cout << row->death.text;
                SetColor(White, Black);
                std::cout << '\n';
            }
        } else {
            tabulation7();
            std::cout << row->hp_label << s.enemy << '\n';
        }

        if (s.enemy <= 0) return s.hero;
    }
}
