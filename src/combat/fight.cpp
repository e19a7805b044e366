#include "combat/fight.h"

#include "app/session.h"
#include "combat/battle_rules.h"
#include "combat/dice.h"
#include "combat/enemy_table.h"
#include "console/colors.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "hero/hp_math.h"

namespace {

struct Sides {
    int hero;
    int enemy;
};

void apply(Session& s, const Effect& e, Sides& hp) {
    if (e.who != Target::Nobody) {
        const int damage = e.hi > e.lo ? e.mult * random(s.dice, e.lo, e.hi) + e.add : e.fixed;
        if (e.who == Target::Enemy)
            hp.enemy = hp_sub(hp.enemy, damage);
        else
            hp.hero = hp_sub(hp.hero, damage);
    }
    if (e.line1) s.con << e.line1 << '\n';
    if (e.line2) s.con << e.line2 << '\n';
}

void apply(Session& s, const Outcome& o, Sides& hp) {
    apply(s, o.first, hp);
    apply(s, o.second, hp);
    if (o.chance) apply(s, random_miss(s.dice) == 1 ? o.on_even : o.otherwise, hp);
}

void finishing_line(Session& s, const char* text) {
    SetColor(s.con, DarkRed, Black);
    s.con << text;
    SetColor(s.con, White, Black);
    s.con << '\n';
}

}  // namespace

int fight(Session& s, const Hero& /*hero*/, EnemyKind kind, int hp, const dop_inventar& /*extra*/) {
    const EnemyRow& row = enemy_row(kind);
    Sides sides{hp, row.hp};

    SetColor(s.con, DarkCyan, Black);
    tabulation4(s.con);
    s.con << row.banner << '\n';
    SetColor(s.con, White, Black);

    for (;;) {
        const bool critical = critical_throw(s.dice);
        SetColor(s.con, LightRed, Black);
        s.con << row.zone_prompt;
        SetColor(s.con, White, Black);
        const int zone = Valid_123(s.con, ReadKind::Zone);

        if (critical && row.critical_blow) {
            sides.enemy = hp_sub(sides.enemy, critical_damage);
            show_critical_blow(s.con);
        } else {
            apply(s, row.zones[zone - 1], sides);
        }

        apply(s, row.attack, sides);

        if (row.finish != Finish::None && sides.enemy <= finishing_threshold && random_miss(s.dice) == 1) {
            sides.enemy = hp_sub(sides.enemy, finishing_damage);
            if (row.finish == Finish::Generic) {
                const int draw = random(s.dice, finishing_draw_first, finishing_draw_end);
                finishing_line(s, generic_finishing_texts[draw - finishing_draw_first]);
            } else {
                finishing_line(s, row.finish_text);
                return sides.hero;
            }
        }

        if (sides.hero < 0) {
            tabulation7(s.con);
            SetColor(s.con, DarkRed, Black);
            s.con << "HP героя:0|Герой мёртв!\n";
            count_death(s);
            end_game(s, GameEnd{EndKind::CountedDeath, "battle"});
        }

        tabulation7(s.con);
        s.con << "HP героя:" << sides.hero << '\n';

        if (sides.enemy < 0) {
            if (row.death.text) {
                for (int i = 0; i < row.death.indent; ++i) tabulation(s.con);
                SetColor(s.con, row.death.text_colour, row.death.background);
                s.con << row.death.text;
                SetColor(s.con, White, Black);
                s.con << '\n';
            }
        } else {
            tabulation7(s.con);
            s.con << row.hp_label << sides.enemy << '\n';
        }

        if (sides.enemy <= 0) return sides.hero;
    }
}
