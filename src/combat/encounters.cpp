#include "combat/encounters.h"

#include <iterator>
#include <optional>

#include "app/session.h"
#include "combat/battle_rules.h"
#include "combat/dice.h"
#include "console/colors.h"
#include "console/input.h"
#include "console/tabs.h"
#include "hero/hero_classes.h"
#include "hero/hp_math.h"

namespace {

// A plain number; anything else is no move, with the rest of its line dropped.
int read_move(Session& s, ReadKind kind = ReadKind::Zone) {
    return read_number_or_drop_line(s.con, kind).value_or(0);
}

int lose_damage(Session& s, int type) {
    switch (type) {
    case 1: return random(s.dice, 10, 20);
    case 2: return random(s.dice, 20, 40);
    case 3: return random(s.dice, 10, 30);
    case 4: {
        const int first = random(s.dice, 20, 30);
        return first + random(s.dice, 1, 15);
    }
    case 5: return random(s.dice, 1, 15);
    default: return 0;
    }
}

int lose_dead_damage(Session& s, int type) {
    switch (type) {
    case 1: return random(s.dice, 10, 15);
    case 2: return random(s.dice, 20, 40);
    case 3: return random(s.dice, 10, 30);
    case 4: return random(s.dice, 20, 30);
    case 5: return random(s.dice, 1, 15);
    case 6: return random(s.dice, 15, 20);
    default: return 0;
    }
}

struct StoneMove {
    int loss;
    const char* line;
    const char* damage;
};

constexpr StoneMove stone_moves[] = {
    {50, "Камень неплохо так треснул вас по голове ", "Урон телу:50"},
    {40, "Ударом об камень вы раздираете спину ", "Урон телу:40"},
    {20, "Упс, руку в обратную строну вывернулась ", "Урон телу:20"},
    {30, "Ну зато не прийдёться расказывать что случтлось с задом ", "Урон телу:30"},
};

static_assert(std::size(stone_moves) == 4, "four ways to hit the stones, answered 1 to 4");

// The drunk's HP in a brawl of type 1; any other type starts him at 0, so
// that brawl ends after its first turn.
constexpr int drunk_hp = 90;

}  // namespace

void fight_lose(Session& s, const Hero& /*hero*/, int type) {
    int pool = hopeless_fight_pool;
    for (int turn = 0; turn < 5; ++turn) {
        SetColor(s.con, LightRed, Black);
        s.con << "Куда бить(1-в голову/2-в тело):";
        SetColor(s.con, White, Black);
        read_move(s);
        pool -= lose_damage(s, type);
        tabulation7(s.con);
        if (pool < 0) {
            s.con << '\n';
            SetColor(s.con, Black, LightRed);
            s.con << "Герой теряет сознание.";
            SetColor(s.con, White, Black);
            return;
        }
        s.con << "HP героя:" << pool << '\n';
    }
}

void fight_lose_dead(Session& s, const Hero& /*hero*/, int type) {
    int pool = hopeless_fight_pool;
    for (int turn = 0; turn < 5; ++turn) {
        SetColor(s.con, LightRed, Black);
        s.con << "Куда бить(1-по голове/2-по телу/3-по ногам):";
        SetColor(s.con, White, Black);
        read_move(s);
        if (type == 6) {
            tabulation4(s.con);
            s.con << "Битва с Волками!\n";
        }
        pool -= lose_dead_damage(s, type);
        tabulation7(s.con);
        if (pool < 0) {
            s.con << '\n';
            SetColor(s.con, Black, LightRed);
            s.con << "Герой Мёртв." << "Попробуй снова.\n";
            SetColor(s.con, White, Black);
            return;
        }
        s.con << "HP героя:" << pool << '\n';
    }
}

void fight_with_stone(Session& s, const Hero& hero, EndKind on_death) {
    int pool = class_row(hero.hero_class).stone_pool;
    for (;;) {
        SetColor(s.con, DarkRed, Black);
        s.con << "Герой бьётся о камни(1-головой/2-спиной/3-конечностями/4-ягодицами):";
        SetColor(s.con, White, Black);
        const int answer = read_move(s, ReadKind::StoneMove);
        if (answer >= 1 && answer <= static_cast<int>(std::size(stone_moves))) {
            const StoneMove& move = stone_moves[answer - 1];
            pool -= move.loss;
            s.con << move.line << '\n';
            tabulation7(s.con);
            SetColor(s.con, White, LightRed);
            s.con << move.damage;
            SetColor(s.con, White, Black);
        }
        if (pool < 0) {
            tabulation7(s.con);
            s.con << '\n';
            SetColor(s.con, Black, LightRed);
            s.con << "В бою Вы смертельно ранили самого себя…" << "Попробуй снова.\n";
            SetColor(s.con, White, Black);
            end_game(s, GameEnd{on_death, "the fall on the stones"});
        }
        tabulation2(s.con);
        tabulation3(s.con);
        tabulation4(s.con);
        s.con << "HP героя:" << pool << '\n';
        if (pool <= 0) return;
    }
}

int fight_with_human(Session& s, const Hero& /*hero*/, int type, int hp) {
    int hero_hp = hp;
    int opponent = type == 1 ? drunk_hp : 0;
    SetColor(s.con, DarkCyan, Black);
    tabulation4(s.con);
    s.con << "БИТВА С БУХИМ УРОДОМ\n";
    SetColor(s.con, White, Black);
    for (;;) {
        const bool critical = critical_throw(s.dice);
        SetColor(s.con, LightRed, Black);
        s.con << "Куда бить(1-в голову/2-в тело/3-в ноги):";
        SetColor(s.con, White, Black);
        const int answer = read_move(s);
        if (critical) {
            opponent -= critical_damage;
            show_critical_blow(s.con);
        } else if (answer == 1) {
            opponent -= 30;
        } else if (answer == 2) {
            if (random_miss(s.dice) == 1)
                opponent -= random(s.dice, 1, 20);
            else
                s.con << "Промах\n";
        } else if (answer == 3) {
            opponent -= 10;
        }

        hero_hp = hp_sub(hero_hp, random(s.dice, 1, 10));

        if (hero_hp < 0) {
            tabulation7(s.con);
            SetColor(s.con, DarkRed, Black);
            s.con << "HP героя:0|Герой мёртв!\n" << "Попробуй снова.\n";
            end_game(s, GameEnd{EndKind::UncountedDeath, "the brawl"});
        }
        tabulation7(s.con);
        s.con << "HP героя:" << hero_hp << '\n';
        if (opponent <= 0) {
            tabulation7(s.con);
            SetColor(s.con, LightRed, Black);
            s.con << "Бухая скотина мертва!\n";
            SetColor(s.con, White, Black);
        } else {
            tabulation7(s.con);
            s.con << "HP Человека: " << opponent << '\n';
        }
        if (opponent <= 0) return hero_hp;
    }
}
