/*
 * Plays four console fights turn by turn: ask where to strike, read a number, throw damage from
 * the battle dice, print the HP left. fight_lose and fight_lose_dead only choose the texts and the
 * damage table that hopeless_fight then plays, while the stones and the brawl have loops of their
 * own. HP lives in local counters and the Hero is not changed; the brawl alone hands its result
 * back. A death on the stones or in the brawl goes through end_the_game, which both loops count on
 * not returning.
 */
#include "combat/encounters.h"

#include <iterator>
#include <optional>

#include "combat/battlefield.h"
#include "console/console.h"
#include "combat/battle_rules.h"
#include "combat/dice.h"
#include "console/colors.h"
#include "console/input.h"
#include "console/tabs.h"
#include "hero/hero_classes.h"
#include "hero/hp_math.h"

namespace {

// A plain number; anything else is no move, with the rest of its line dropped.
int read_move(Battlefield& s, ReadKind kind = ReadKind::Zone) {
    // A failed read becomes 0, which no question offers as an answer, so the turn goes on without
    // a chosen move.
    return read_number_or_drop_line(s.battle_console(), kind).value_or(0);
}

// random leaves out its upper bound, so type 1 costs 10 to 19 HP a turn. Type 4 adds two throws,
// 20 to 29 and 1 to 14, for 21 to 43.
int lose_damage(Battlefield& s, int type) {
    switch (type) {
    case 1: return random(s.battle_dice(), 10, 20);
    case 2: return random(s.battle_dice(), 20, 40);
    case 3: return random(s.battle_dice(), 10, 30);
    case 4: {
        // Thrown in a statement of its own because C++ does not fix the order in which the
        // operands of + are evaluated, and a dice source may hand out its values in sequence.
        const int first = random(s.battle_dice(), 20, 30);
        return first + random(s.battle_dice(), 1, 15);
    }
    case 5: return random(s.battle_dice(), 1, 15);
    default: return 0;
    }
}

// Differs from lose_damage in type 1 (10 to 14), in type 4 (one throw, 20 to 29) and in type 6,
// which lose_damage answers with 0.
int lose_dead_damage(Battlefield& s, int type) {
    switch (type) {
    case 1: return random(s.battle_dice(), 10, 15);
    case 2: return random(s.battle_dice(), 20, 40);
    case 3: return random(s.battle_dice(), 10, 30);
    case 4: return random(s.battle_dice(), 20, 30);
    case 5: return random(s.battle_dice(), 1, 15);
    case 6: return random(s.battle_dice(), 15, 20);
    default: return 0;
    }
}

// The number inside the damage text is plain text, not made from loss, so the two must be changed
// together.
struct StoneMove {
    int loss;
    const char* line;
    const char* damage;
};

// The position is the answer: the row at index 0 belongs to answer 1, in the order the question
// lists the moves.
constexpr StoneMove stone_moves[] = {
    {50, "Камень неплохо так треснул вас по голове ", "Урон телу:50"},
    {40, "Ударом об камень вы раздираете спину ", "Урон телу:40"},
    {20, "Упс, руку в обратную строну вывернулась ", "Урон телу:20"},
    {30, "Ну зато не прийдёться расказывать что случтлось с задом ", "Урон телу:30"},
};

static_assert(std::size(stone_moves) == 4, "four ways to hit the stones, answered 1 to 4");

// The two hopeless fights differ in their question, their damage, their
// last line and the wolves' banner.
struct HopelessFight {
    const char* question;
    int (*damage)(Battlefield& s, int type);
    const char* last_line;
    // Type 6 of the deadly fight is a fight with wolves, told every turn.
    bool wolves_of_type_6;
};

// Up to five turns against the fight's own pool; the fight is over once the
// pool falls below 0.
void hopeless_fight(Battlefield& s, const HopelessFight& fight, int type) {
    Console& con = s.battle_console();
    int pool = hopeless_fight_pool;
    for (int turn = 0; turn < 5; ++turn) {
        SetColor(con, LightRed, Black);
        con << fight.question;
        SetColor(con, White, Black);
        // The answer is read only to pace the turn; it has no effect on the damage.
        read_move(s);
        if (fight.wolves_of_type_6 && type == 6) {
            tabulation4(con);
            con << "Битва с Волками!\n";
        }
        pool -= fight.damage(s, type);
        tabulation7(con);
        // A pool of exactly 0 is still shown and fought on with. If five turns do not bring it
        // below 0, the function returns without the last line: type 5 takes 70 at most.
        if (pool < 0) {
            con << '\n';
            SetColor(con, Black, LightRed);
            con << fight.last_line;
            SetColor(con, White, Black);
            return;
        }
        con << "HP героя:" << pool << '\n';
    }
}

// The drunk's HP in a brawl of type 1; any other type starts him at 0, so
// that brawl ends after its first turn.
constexpr int drunk_hp = 90;

}  // namespace

void fight_lose(Battlefield& s, const Hero& /*hero*/, int type) {
    hopeless_fight(s, {"Куда бить(1-в голову/2-в тело):", lose_damage, "Герой теряет сознание.", false},
                   type);
}

void fight_lose_dead(Battlefield& s, const Hero& /*hero*/, int type) {
    hopeless_fight(s,
                   {"Куда бить(1-по голове/2-по телу/3-по ногам):", lose_dead_damage,
                    "Герой Мёртв.Попробуй снова.\n", true},
                   type);
}

void fight_with_stone(Battlefield& s, const Hero& hero, EndKind on_death) {
    // The class decides how much the hero can lose. With a pool of 60, losses of 40 and 20 end on
    // 0 and he lives; 50 and 20 end on -10 and he dies.
    int pool = class_row(hero.hero_class).stone_pool;
    for (;;) {
        SetColor(s.battle_console(), DarkRed, Black);
        s.battle_console() << "Герой бьётся о камни(1-головой/2-спиной/3-конечностями/4-ягодицами):";
        SetColor(s.battle_console(), White, Black);
        const int answer = read_move(s, ReadKind::StoneMove);
        // Keeps the index inside the table. Any other answer costs nothing, and the question comes
        // again with the same pool.
        if (answer >= 1 && answer <= static_cast<int>(std::size(stone_moves))) {
            const StoneMove& move = stone_moves[answer - 1];
            pool -= move.loss;
            s.battle_console() << move.line << '\n';
            tabulation7(s.battle_console());
            SetColor(s.battle_console(), White, LightRed);
            s.battle_console() << move.damage;
            SetColor(s.battle_console(), White, Black);
        }
        if (pool < 0) {
            tabulation7(s.battle_console());
            s.battle_console() << '\n';
            SetColor(s.battle_console(), Black, LightRed);
            s.battle_console() << "В бою Вы смертельно ранили самого себя…" << "Попробуй снова.\n";
            SetColor(s.battle_console(), White, Black);
            s.end_the_game(GameEnd{on_death, "the fall on the stones"});
        }
        tabulation2(s.battle_console());
        tabulation3(s.battle_console());
        tabulation4(s.battle_console());
        s.battle_console() << "HP героя:" << pool << '\n';
        // Only 0 should arrive here, since a pool below 0 has already ended the game.
        if (pool <= 0) return;
    }
}

int fight_with_human(Battlefield& s, const Hero& /*hero*/, int type, int hp) {
    int hero_hp = hp;
    int opponent = type == 1 ? drunk_hp : 0;
    SetColor(s.battle_console(), DarkCyan, Black);
    tabulation4(s.battle_console());
    s.battle_console() << "БИТВА С БУХИМ УРОДОМ\n";
    SetColor(s.battle_console(), White, Black);
    for (;;) {
        // Thrown before the question on each turn, so the player's answer cannot change which
        // throw decides the critical blow.
        const bool critical = critical_throw(s.battle_dice());
        SetColor(s.battle_console(), LightRed, Black);
        s.battle_console() << "Куда бить(1-в голову/2-в тело/3-в ноги):";
        SetColor(s.battle_console(), White, Black);
        const int answer = read_move(s);
        // A critical blow replaces the chosen one, even when the answer was no valid move.
        if (critical) {
            opponent -= critical_damage;
            show_critical_blow(s.battle_console());
        } else if (answer == 1) {
            // Three such blows finish a drunk of 90 HP: 60, 30, 0.
            opponent -= 30;
        } else if (answer == 2) {
            // A hit takes a second throw for 1 to 19 damage; a miss takes none.
            if (random_miss(s.battle_dice()) == 1)
                opponent -= random(s.battle_dice(), 1, 20);
            else
                s.battle_console() << "Промах\n";
        } else if (answer == 3) {
            opponent -= 10;
        }

        // The drunk strikes back for 1 to 9 even when the blow above has finished him, so the hero
        // can still die on the winning turn.
        hero_hp = hp_sub(hero_hp, random(s.battle_dice(), 1, 10));

        if (hero_hp < 0) {
            tabulation7(s.battle_console());
            SetColor(s.battle_console(), DarkRed, Black);
            s.battle_console() << "HP героя:0|Герой мёртв!\n" << "Попробуй снова.\n";
            s.end_the_game(GameEnd{EndKind::UncountedDeath, "the brawl"});
        }
        tabulation7(s.battle_console());
        s.battle_console() << "HP героя:" << hero_hp << '\n';
        if (opponent <= 0) {
            tabulation7(s.battle_console());
            SetColor(s.battle_console(), LightRed, Black);
            s.battle_console() << "Бухая скотина мертва!\n";
            SetColor(s.battle_console(), White, Black);
        } else {
            tabulation7(s.battle_console());
            s.battle_console() << "HP Человека: " << opponent << '\n';
        }
        if (opponent <= 0) return hero_hp;
    }
}
