// Golden routes of chapter 12: the last miles to the mountains and the bear
// at the cave mouth, told one way for the swordsman, another for the rogue,
// and not at all for the tramp, the fishman and the creator. Every event
// from the first paragraph to the checkpoint of chapter 13.
//
// The dice give 5 at every throw and the zone answer is 2: a critical blow
// (90) every turn, and the bear's attack random(1, 7) = 6.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/checkpoint_plans.h"
#include "support/event_views.h"
#include "support/golden.h"
#include "support/route_fixture.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

std::string told(const char* name) { return fixture::shared_string("chapter12_texts", name); }

RoutePlan chapter12(int hero_class, int hp, int powder) {
    return plan_from_checkpoint({.chapter = 12, .hero_class = hero_class, .hp = hp, .name = "Ратибор",
                                 .backpack = {20, 22, 0, 0, 0, 0}, .equipment = weapon_of(hero_class),
                                 .powder = powder},
                                {.every_throw = 5, .zone_answer = 2, .heal_answers = "yn"});
}

// The bear, 200: 110, 20, then -70 and its death line, with no tabs before
// it. The bear has no finishing blow. The hero loses 6 a turn.
Route bear(int hp) {
    return battle_banner("bear") + ask_zone() + critical() + hp_lines(hp - 6, 110) + ask_zone() + critical() +
           hp_lines(hp - 12, 20) + ask_zone() + critical() + hero_hp(hp - 18) +
           enemy_dies_at_margin(battle_text("bear_dies"));
}

// The four closing paragraphs, told to every class, and the checkpoint.
Route into_the_cave() { return Route{paras(4)} + checkpoint(); }

TEST(Chapter12Golden, SwordsmanPassesTheCarvingAndFightsTheBear) {
    const RoutePlan plan = chapter12(2, 240, 1);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // 240 - 18 = 222; the one dose brings the hero back to 240 and empties
    // the powder's slot.
    const Route route = Route{paras(4)} + para(told("mountains")) + paras(3) + punk() + bear(240) +
                        punk() + heal_one(1, 240) + into_the_cave();
    EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "13 2 240");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(0));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
}

TEST(Chapter12Golden, RogueClimbsForPowderAndThrowsHisDagger) {
    const RoutePlan plan = chapter12(1, 200, 0);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // No battle and no heal offer: three paragraphs in the wood, four at
    // the cave, then the closing four.
    const Route route =
        Route{paras(3)} + para(told("mountains")) + paras(2) +
        fixture::piece("the_rogues_dagger") + key() + newline() +
        into_the_cave();
    const std::vector<ConsoleEvent> events = after_last_clear(r.events);
    EXPECT_EQ(mismatch(events, route), "");
    // The cave sentence is broken after "не ", blank included.
    EXPECT_TRUE(before_key(events, 5).ends_with("не ")) << before_key(events, 5);
    EXPECT_TRUE(before_key(events, 6).starts_with("придётся:")) << before_key(events, 6);
    EXPECT_EQ(banners_in(r.plain()), 0);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "13 1 200");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(2));
    // The dagger is thrown in the story only: the equipment keeps it.
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({2, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 22, 0, 0, 0, 0}));
}

// The tramp, the fishman and the creator see neither the wood nor the bear:
// only the four paragraphs about the bear's place, and nothing changes.
TEST(Chapter12Golden, OtherClassesSkipTheApproachAndTheBear) {
    const struct {
        int hero_class;
        int hp;
    } cases[] = {{0, 10}, {3, 250}, {4, 99999}};
    for (const auto& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.hero_class));
        const RoutePlan plan = chapter12(c.hero_class, c.hp, 1);
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        EXPECT_EQ(mismatch(after_last_clear(r.events), into_the_cave()), "");
        EXPECT_EQ(r.files_after.at(checkpoint_file),
                  "13 " + std::to_string(c.hero_class) + " " + std::to_string(c.hp));
        EXPECT_EQ(r.files_after.at(extra_file), extra_of(1));
        EXPECT_EQ(r.files_after.at(equipment_file), weapon_of(c.hero_class));
    }
}

}  // namespace
