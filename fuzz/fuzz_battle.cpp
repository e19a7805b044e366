// Battles driven by arbitrary keyboard input.
//
// Input layout (missing bytes read as zero):
//   byte 0       which battle: 0-3 fight(), 4 fight_lose, 5 fight_lose_dead,
//                6 fight_with_stone, 7 fight_with_human (taken modulo 8)
//   byte 1       its parameter: the enemy kind for fight(), the type for the
//                scripted fights, the hero class for the stones
//   bytes 2-5    the hero's HP, a little-endian 32-bit value (any at all)
//   bytes 6-9    the calendar second of the first throw, little-endian
//   byte 10      how far the clock moves between throws (0: it stands still,
//                so every throw uses the same value, as within one second)
//   the rest     what the player types
//
// The readers end the game when the typed input runs out, and a death ends
// it too; both arrive here as ScriptedExit. A battle that keeps going without
// reading would be a hang, which the fuzzer's -timeout reports.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "combat/encounters.h"
#include "combat/fight.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "harness.h"
#include "support/scripted_platform.h"

namespace {

// Every enemy kind the battle table knows.
constexpr int enemy_kinds[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr std::size_t enemy_kind_count = sizeof enemy_kinds / sizeof enemy_kinds[0];

// How many throws get their own second before the clock stops moving.
constexpr int moving_clock_throws = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Header header(data, size);
    const int battle = header.byte() % 8;
    const std::uint8_t parameter = header.byte();
    const auto hp = static_cast<std::int32_t>(header.u32());
    const std::uint32_t first_second = header.u32();
    const std::uint8_t clock_step = header.byte();

    ScriptedPlatform& console = harness_begin(header.rest(), header.rest_size());
    console.seconds = first_second;
    if (clock_step != 0) {
        for (int i = 0; i < moving_clock_throws; ++i)
            console.second_queue.push_back(static_cast<std::int64_t>(first_second) +
                                           static_cast<std::int64_t>(i) * clock_step);
        console.seconds = static_cast<std::int64_t>(first_second) +
                          static_cast<std::int64_t>(moving_clock_throws) * clock_step;
    }

    Hero hero;
    hero.hp = hp;
    hero.hero_class = parameter % 6;  // the four classes, the tramp and one unknown

    bool returned = false;
    try {
        switch (battle) {
        case 4:
            fight_lose(hero, parameter % 7);
            break;
        case 5:
            fight_lose_dead(hero, parameter % 8);
            break;
        case 6:
            fight_with_stone(hero);
            break;
        case 7: {
            const int left = fight_with_human(hero, parameter % 3, hp);
            // Every round of the brawl costs the hero 1 to 9 HP, and a hero
            // below zero does not come back.
            if (left < 0 || left >= hp) fail("the brawl returned impossible HP", hp, left);
            break;
        }
        default: {
            // fight() takes one record of the extra inventory, as the
            // chapters pass it; obnylenie() would clear a whole array.
            const dop_inventar extra{};
            fight(hero, enemy_kinds[parameter % enemy_kind_count], hp, extra);
            break;
        }
        }
        returned = true;
    } catch (const ScriptedExit& exit) {
        // Every way out of a battle ends the game normally.
        if (exit.status != 0) fail("a battle ended the game with a failure status", exit.status, 0);
    }

    // Only a death is counted, and a hero who dies never comes back.
    if (dead_count < 0 || dead_count > 1) fail("more than one death counted", dead_count, 0);
    if (returned && dead_count != 0) fail("a battle returned after counting a death", dead_count, 0);

    harness_end();
    return 0;
}
