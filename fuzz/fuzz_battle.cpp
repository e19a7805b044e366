// Battles driven by arbitrary keyboard input and dice.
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
//   byte 11      how many dice values follow
//   then         that many dice values, one byte each: the first throws
//                take them in order; the throws after them are the game's
//                own, seeded from the clock above
//   the rest     what the player types
//
// The readers end the game when the typed input runs out, and a death ends
// it too; both arrive here as GameOver with their reason. A battle that
// keeps going without reading would be a hang, which the fuzzer's -timeout
// reports.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "combat/encounters.h"
#include "combat/fight.h"
#include "harness.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"

namespace {

// Every enemy kind the battle table knows.
constexpr EnemyKind enemy_kinds[] = {
    EnemyKind::Hobgoblin,     EnemyKind::Hydroponi,      EnemyKind::Dinokhrest,   EnemyKind::Bhut,
    EnemyKind::Bukhalts,      EnemyKind::Rabbits,        EnemyKind::YoungKaliz,   EnemyKind::MiddleKaliz,
    EnemyKind::ElderKaliz,    EnemyKind::Guard,          EnemyKind::Wolf,         EnemyKind::Harry,
    EnemyKind::Bear,          EnemyKind::Kumar,          EnemyKind::Robber,       EnemyKind::Moll,
    EnemyKind::HorkFirstBout, EnemyKind::HorkSecondBout, EnemyKind::HorkThirdBout,
};
constexpr std::size_t enemy_kind_count = sizeof enemy_kinds / sizeof enemy_kinds[0];

// How many clock throws get their own second before the clock stops moving.
constexpr int moving_clock_throws = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Header header(data, size);
    const int battle = header.byte() % 8;
    const std::uint8_t parameter = header.byte();
    const auto hp = static_cast<std::int32_t>(header.u32());
    const std::uint32_t first_second = header.u32();
    const std::uint8_t clock_step = header.byte();
    const int dice_values = header.byte();
    std::deque<int> values;
    for (int i = 0; i < dice_values; ++i) values.push_back(header.byte());

    FuzzRun run(header.rest());
    run.dice.values = std::move(values);
    run.console.seconds = first_second;
    if (clock_step != 0) {
        for (int i = 0; i < moving_clock_throws; ++i)
            run.console.second_queue.push_back(static_cast<std::int64_t>(first_second) +
                                               static_cast<std::int64_t>(i) * clock_step);
        run.console.seconds = static_cast<std::int64_t>(first_second) +
                              static_cast<std::int64_t>(moving_clock_throws) * clock_step;
    }

    Hero hero;
    hero.hp = hp;
    hero.hero_class = parameter % 6;  // the four classes, the tramp and one unknown

    Session& session = run.session;
    const std::int32_t deaths_before = session.dead_count;
    const char* routine = "";
    std::optional<GameEnd> end;
    switch (battle) {
    case 4:
        routine = "fight_lose";
        end = run.run([&] { fight_lose(session, hero, static_cast<LostFight>(parameter % 7)); });
        // Beaten or unconscious, the hero lives on: only the input can end it.
        if (end) expect_end_among(routine, *end, {EndKind::InputClosed});
        break;
    case 5:
        routine = "fight_lose_dead";
        end = run.run([&] { fight_lose_dead(session, hero, static_cast<DeadlyFight>(parameter % 8)); });
        // The caller ends the game after this fight, never the fight itself.
        if (end) expect_end_among(routine, *end, {EndKind::InputClosed});
        break;
    case 6:
        routine = "fight_with_stone";
        end = run.run([&] { fight_with_stone(session, hero); });
        // The fall kills without counting the death.
        if (end) expect_end_among(routine, *end, {EndKind::InputClosed, EndKind::UncountedDeath});
        break;
    case 7: {
        routine = "fight_with_human";
        int left = 0;
        end = run.run([&] { left = fight_with_human(session, hero, static_cast<Brawl>(parameter % 3), hp); });
        if (end) {
            // The brawl kills without counting the death.
            expect_end_among(routine, *end, {EndKind::InputClosed, EndKind::UncountedDeath});
        } else if (left < 0 || left >= hp) {
            // Every round of the brawl costs the hero 1 to 9 HP, and a hero
            // below zero does not come back.
            fail("the brawl returned impossible HP", hp, left);
        }
        break;
    }
    default: {
        routine = "fight";
        // The extra inventory takes no part in a battle.
        const ExtraInventory extra{};
        const EnemyKind kind = enemy_kinds[parameter % enemy_kind_count];
        end = run.run([&] { fight(session, hero, kind, hp, extra); });
        // A death in a battle is counted; the only other end is the input's.
        if (end) expect_end_among(routine, *end, {EndKind::InputClosed, EndKind::CountedDeath});
        break;
    }
    }

    if (end && end->kind == EndKind::CountedDeath) {
        // One death more, written to its file on its own, and nothing else.
        if (session.dead_count != deaths_before + 1)
            fail("a counted death did not raise the counter by one", deaths_before,
                 session.dead_count);
        const SaveFiles death{{death_file, std::to_string(deaths_before + 1)}};
        if (run.store.writes.size() != 1 || run.store.writes.front() != death)
            fail("a counted death wrote other than the death file once (sets written, files)",
                 static_cast<long long>(run.store.writes.size()),
                 run.store.writes.empty() ? 0LL
                                          : static_cast<long long>(run.store.writes.front().size()));
        if (run.store.files != death)
            fail("after a counted death the files are not the death file alone",
                 static_cast<long long>(run.store.files.size()), 1);
    } else {
        // A battle that returned, or was ended by the input or an uncounted
        // death, counted nothing and saved nothing.
        expect_no_trace(run, routine);
    }

    run.check_screen();
    return 0;
}
