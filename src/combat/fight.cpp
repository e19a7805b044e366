#include "combat/fight.h"

#include "combat/battlefield.h"
#include "console/console.h"
#include "combat/battle_rules.h"
#include "combat/dice.h"
#include "combat/enemy_table.h"
#include "console/colors.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "hero/hp_math.h"

namespace {

// Kept as a pair because an effect may hit either side: a strike can hurt the hero, and the
// Rabbits' attack can cost the enemy 7.
struct Sides {
    int hero;
    int enemy;
};

void apply(Battlefield& s, const Effect& e, Sides& hp) {
    if (e.who != Target::Nobody) {
        // Throws only for a real range; a fixed amount uses no throw. With mult 2 and a range of
        // 10 to 15, a throw of 12 gives 24.
        const int damage = e.hi > e.lo ? e.mult * random(s.battle_dice(), e.lo, e.hi) + e.add : e.fixed;
        if (e.who == Target::Enemy)
            hp.enemy = hp_sub(hp.enemy, damage);
        else
            hp.hero = hp_sub(hp.hero, damage);
    }
    if (e.line1) s.battle_console() << e.line1 << '\n';
    if (e.line2) s.battle_console() << e.line2 << '\n';
}

// The chance throw comes after the damage throws of first and second.
void apply(Battlefield& s, const Outcome& o, Sides& hp) {
    apply(s, o.first, hp);
    apply(s, o.second, hp);
    if (o.chance) apply(s, random_miss(s.battle_dice()) == 1 ? o.on_even : o.otherwise, hp);
}

// Гарри is only being taught a lesson for his cowardice: he comes round
// afterwards and walks on, so whichever generic blow the draw names, his
// finishing blow neither kills nor maims. The draw is made all the same, so
// the dice fall as they would for any other generic finishing blow.
constexpr const char* harry_finishing_text = "ДАЛИ ГАРРИ ТАКОГО ПИНКА, ЧТО ОН УЛЕТЕЛ ОБРАТНО В КУСТЫ!!!";

const char* generic_finishing_text(EnemyKind kind, int draw) {
    if (kind == EnemyKind::Harry) return harry_finishing_text;
    return generic_finishing_texts[draw - finishing_draw_first];
}

void finishing_line(Battlefield& s, const char* text) {
    SetColor(s.battle_console(), DarkRed, Black);
    s.battle_console() << text;
    SetColor(s.battle_console(), White, Black);
    s.battle_console() << '\n';
}

}  // namespace

int fight(Battlefield& s, const Hero& /*hero*/, EnemyKind kind, int hp, const ExtraInventory& /*extra*/) {
    return fight(s, enemy_row(kind), hp);
}

int fight(Battlefield& s, const EnemyRow& row, int hp) {
    Sides sides{hp, row.hp};

    SetColor(s.battle_console(), DarkCyan, Black);
    tabulation4(s.battle_console());
    s.battle_console() << row.banner << '\n';
    SetColor(s.battle_console(), White, Black);

    for (;;) {
        const bool critical = critical_throw(s.battle_dice());
        SetColor(s.battle_console(), LightRed, Black);
        s.battle_console() << row.zone_prompt;
        SetColor(s.battle_console(), White, Black);
        const int zone = Valid_123(s.battle_console(), ReadKind::Zone);

        if (critical && row.critical_blow) {
            sides.enemy = hp_sub(sides.enemy, critical_damage);
            show_critical_blow(s.battle_console());
        } else {
            apply(s, row.zones[zone - 1], sides);
        }

        apply(s, row.attack, sides);

        if (row.finish != Finish::None && sides.enemy <= finishing_threshold && random_miss(s.battle_dice()) == 1) {
            sides.enemy = hp_sub(sides.enemy, finishing_damage);
            if (row.finish == Finish::Generic) {
                const int draw = random(s.battle_dice(), finishing_draw_first, finishing_draw_end);
                finishing_line(s, generic_finishing_text(row.kind, draw));
            } else {
                finishing_line(s, row.finish_text);
                return sides.hero;
            }
        }

        if (sides.hero < 0) {
            tabulation7(s.battle_console());
            SetColor(s.battle_console(), DarkRed, Black);
            s.battle_console() << "HP героя:0|Герой мёртв!\n";
            s.count_a_death();
            s.end_the_game(GameEnd{EndKind::CountedDeath, "battle"});
        }

        tabulation7(s.battle_console());
        s.battle_console() << "HP героя:" << sides.hero << '\n';

        if (sides.enemy < 0) {
            if (row.death.text) {
                for (int i = 0; i < row.death.indent; ++i) tabulation(s.battle_console());
                SetColor(s.battle_console(), row.death.text_colour, row.death.background);
                s.battle_console() << row.death.text;
                SetColor(s.battle_console(), White, Black);
                s.battle_console() << '\n';
            }
        } else {
            tabulation7(s.battle_console());
            s.battle_console() << row.hp_label << sides.enemy << '\n';
        }

        if (sides.enemy <= 0) return sides.hero;
    }
}
