#pragma once
// The enemy kinds and what their battles do, as constant data.

#include <array>

#include "combat/enemy_kind.h"

// Who a blow lands on.
enum class Target { Nobody, Enemy, Hero };

// One effect: up to two lines of text and damage to one side. The damage is
// `fixed`, or, when `hi` is set, mult * random(lo, hi) + add.
struct Effect {
    Target who = Target::Nobody;
    int fixed = 0;
    int lo = 0;
    int hi = 0;
    int mult = 1;
    int add = 0;
    const char* line1 = nullptr;
    const char* line2 = nullptr;
};

// What one zone strike (or the enemy's attack) does: `first`, then `second`,
// then, when `chance` is set, `on_even` if random_miss() gives 1 and
// `otherwise` if it gives 0.
struct Outcome {
    Effect first{};
    Effect second{};
    bool chance = false;
    Effect on_even{};
    Effect otherwise{};
};

enum class Finish { None, Generic, Own };

struct DeathLine {
    int indent = 0;  // tabs before the line
    int text_colour = 0;
    int background = 0;
    const char* text = nullptr;  // none for the bouts with Hörk
};

// The zone question of nearly every battle.
inline constexpr const char* standard_zone_prompt = "Куда бить(1-по голове/2-по телу/3-по ногам):";

struct EnemyRow {
    EnemyKind kind;
    const char* banner = nullptr;
    int hp = 0;
    const char* hp_label = nullptr;
    Finish finish = Finish::None;
    const char* finish_text = nullptr;  // for Finish::Own
    DeathLine death{};
    std::array<Outcome, 3> zones{};  // head, body, legs
    Outcome attack{};
    // The zone question of this kind's battles.
    const char* zone_prompt = standard_zone_prompt;
    // Whether the critical blow can land on this kind.
    bool critical_blow = true;
};

// The row of the kind; every kind has one.
const EnemyRow& enemy_row(EnemyKind kind);
