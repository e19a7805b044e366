#include "combat/encounters.h"

#include <cstddef>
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

// A throw random(lo, hi) of a fight's damage; no throw when `hi` is 0.
struct Throw {
    int lo = 0;
    int hi = 0;
};

// What one turn of a hopeless fight takes from the pool: the first throw,
// then the second; a fight with wolves says so every turn.
template <typename Kind>
struct PoolLoss {
    Kind kind;
    Throw first;
    Throw second{};
    bool wolves = false;
};

constexpr PoolLoss<LostFight> lost_fights[] = {
    {.kind = LostFight::Hobgoblins, .first = {.lo = 10, .hi = 20}},
    {.kind = LostFight::Heavy, .first = {.lo = 20, .hi = 40}},
    {.kind = LostFight::Wild, .first = {.lo = 10, .hi = 30}},
    {.kind = LostFight::TwoBlows, .first = {.lo = 20, .hi = 30}, .second = {.lo = 1, .hi = 15}},
    {.kind = LostFight::Light, .first = {.lo = 1, .hi = 15}},
};

constexpr PoolLoss<DeadlyFight> deadly_fights[] = {
    {.kind = DeadlyFight::Steady, .first = {.lo = 10, .hi = 15}},
    {.kind = DeadlyFight::Heavy, .first = {.lo = 20, .hi = 40}},
    {.kind = DeadlyFight::Dinokhrests, .first = {.lo = 10, .hi = 30}},
    {.kind = DeadlyFight::Hard, .first = {.lo = 20, .hi = 30}},
    {.kind = DeadlyFight::Light, .first = {.lo = 1, .hi = 15}},
    {.kind = DeadlyFight::Wolves, .first = {.lo = 15, .hi = 20}, .wolves = true},
};

// Who the hero fights in a brawl, and with how much HP.
struct Opponent {
    Brawl kind;
    int hp;
};

constexpr Opponent brawl_opponents[] = {
    {.kind = Brawl::Drunk, .hp = 90},
};

// Row n of a table is the kind numbered n + 1.
template <typename Row, std::size_t N>
constexpr bool numbered_in_order(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].kind) != i + 1) return false;
    return true;
}
// Every throw has a range to land in.
template <typename Kind, std::size_t N>
constexpr bool throws_can_land(const PoolLoss<Kind> (&rows)[N]) {
    for (const PoolLoss<Kind>& row : rows) {
        if (!(row.first.lo < row.first.hi)) return false;
        if (row.second.hi != 0 && !(row.second.lo < row.second.hi)) return false;
    }
    return true;
}
static_assert(numbered_in_order(lost_fights) && std::size(lost_fights) == 5, "five lost fights, 1 to 5");
static_assert(numbered_in_order(deadly_fights) && std::size(deadly_fights) == 6, "six deadly fights, 1 to 6");
static_assert(numbered_in_order(brawl_opponents) && std::size(brawl_opponents) == 1, "one brawl, with the drunk");
static_assert(throws_can_land(lost_fights) && throws_can_land(deadly_fights), "every throw has a range");

// The row of the kind; none for a number that names no kind.
template <typename Row, std::size_t N, typename Kind>
const Row* row_of(const Row (&rows)[N], Kind kind) {
    const int number = static_cast<int>(kind);
    return number >= 1 && number <= static_cast<int>(N) ? &rows[number - 1] : nullptr;
}

template <typename Kind>
int pool_loss(Battlefield& s, const PoolLoss<Kind>& row) {
    int loss = random(s.battle_dice(), row.first.lo, row.first.hi);
    if (row.second.hi != 0) loss += random(s.battle_dice(), row.second.lo, row.second.hi);
    return loss;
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

// The two hopeless fights differ in their question, their damage and their
// last line.
struct HopelessFight {
    const char* question;
    const char* last_line;
};

// Up to five turns against the fight's own pool; the fight is over once the
// pool falls below 0.
template <typename Kind>
void hopeless_fight(Battlefield& s, const HopelessFight& fight, const PoolLoss<Kind>* loss) {
    Console& con = s.battle_console();
    int pool = hopeless_fight_pool;
    for (int turn = 0; turn < 5; ++turn) {
        SetColor(con, LightRed, Black);
        con << fight.question;
        SetColor(con, White, Black);
        read_move(s);
        if (loss && loss->wolves) {
            tabulation4(con);
            con << "Битва с Волками!\n";
        }
        if (loss) pool -= pool_loss(s, *loss);
        tabulation7(con);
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

}  // namespace

void fight_lose(Battlefield& s, const Hero& /*hero*/, LostFight kind) {
    hopeless_fight(s, {"Куда бить(1-в голову/2-в тело):", "Герой теряет сознание."},
                   row_of(lost_fights, kind));
}

void fight_lose_dead(Battlefield& s, const Hero& /*hero*/, DeadlyFight kind) {
    hopeless_fight(s, {"Куда бить(1-по голове/2-по телу/3-по ногам):", "Герой Мёртв.Попробуй снова.\n"},
                   row_of(deadly_fights, kind));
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

int fight_with_human(Battlefield& s, const Hero& /*hero*/, Brawl kind, int hp) {
    int hero_hp = hp;
    const Opponent* row = row_of(brawl_opponents, kind);
    int opponent = row ? row->hp : 0;
    SetColor(s.battle_console(), DarkCyan, Black);
    tabulation4(s.battle_console());
    s.battle_console() << "БИТВА С БУХИМ УРОДОМ\n";
    SetColor(s.battle_console(), White, Black);
    for (;;) {
        const bool critical = critical_throw(s.battle_dice());
        SetColor(s.battle_console(), LightRed, Black);
        s.battle_console() << "Куда бить(1-в голову/2-в тело/3-в ноги):";
        SetColor(s.battle_console(), White, Black);
        const int answer = read_move(s);
        if (critical) {
            opponent -= critical_damage;
            show_critical_blow(s.battle_console());
        } else if (answer == 1) {
            opponent -= 30;
        } else if (answer == 2) {
            if (random_miss(s.battle_dice()) == 1)
                opponent -= random(s.battle_dice(), 1, 20);
            else
                s.battle_console() << "Промах\n";
        } else if (answer == 3) {
            opponent -= 10;
        }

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
