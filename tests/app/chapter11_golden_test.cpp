// Golden routes of chapter 11: the rest below the Vspak mountains, the
// rabbits and the goblins at the camp, the morning. Every event from the
// stage title to the checkpoint of chapter 12, written out from the
// chapter's script.
//
// The dice give 5 at every throw and every zone answer is 2 (the body):
// random(1, 15) is then 6, a critical blow every turn (but against the
// rabbits, who never get one), random_miss() is 1 and the generic finishing
// text is number 6 (random(1, 8) = 6).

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

std::string told(const char* name) { return fixture::shared_string("chapter11_texts", name); }

const std::string hero_name = "Добрыня";

// A checkpoint of chapter 11 with fast reading; `powder` units in slot 1.
RoutePlan chapter11(int hero_class, int hp, int powder) {
    return plan_from_checkpoint({.chapter = 11, .hero_class = hero_class, .hp = hp, .name = hero_name,
                                 .backpack = {20, 21, 0, 0, 0, 0}, .equipment = dagger_or_sword(hero_class),
                                 .powder = powder},
                                // One dose at every offer.
                                {.every_throw = 5, .zone_answer = 2, .heal_answers = "yn"});
}

// The hobgoblin: 90 - 90 = 0, the attack 6 + 2, and the own finishing blow
// ends the battle at once, with no HP lines.
Route hobgoblin(int& hp) {
    hp -= 8;
    return hobgoblin_felled();
}
// The dinokhrest: 110 - 90 = 20, the attack 7 + 5 % 4 = 8, the own
// finishing blow.
Route dinokhrest(int& hp) {
    hp -= 8;
    return dinokhrest_felled();
}

// The chapter from its title to the checkpoint; the two heal offers are
// given by the caller, who knows the powder and the cap.
Route chapter_route(int hp, const Route& heal_after_rabbits, const Route& heal_after_goblins) {
    Route r{colour(14), line("\t\t\t  " + told("stage")), colour(15), paras(5), punk(), paras(7),
            punk(), paras(7), colour(12), line(told("horde")), colour(15), punk()};
    // One battle a statement: each one takes the HP the one before left.
    r = r + rabbits(hp);
    r = r + rabbits(hp);
    r = r + rabbits(hp);
    r = r + punk() + heal_after_rabbits + paras(2) + punk();
    r = r + hobgoblin(hp);
    r = r + dinokhrest(hp);
    r = r + punk() + heal_after_goblins;
    return r + paras(2) + text(told("thought_by") + hero_name + told("lay_down")) + paras(1) +
           punk() + paras(5) + punk() + paras(4) + checkpoint();
}

TEST(Chapter11Golden, SwordsmanWithoutPowderFindsThreeAfterTheRabbits) {
    const RoutePlan plan = chapter11(2, 240, 0);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // 240 less 60 for the rabbits: no powder yet at the first offer; the
    // three units come after it. The goblins take 16: 164, one dose, 234.
    const std::vector<ConsoleEvent> events = after_last_clear(r.events);
    EXPECT_EQ(mismatch(events, chapter_route(240, heal_none(), heal_one(3, 234))), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "12 2 234");
    EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 21, 0, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(name_file), hero_name);

    // The paragraphs whose ends the script fixes: the fifth (the flask held
    // out) ends with a dash; the hero's thought is one line in single
    // quotes; the morning paragraph, which runs on after the name, ends with
    // a colon; the quarrel ends with the hero's order.
    EXPECT_TRUE(before_key(events, 5).ends_with("-")) << before_key(events, 5);
    const std::string thought = before_key(events, 23);
    EXPECT_TRUE(thought.starts_with("'") && thought.ends_with("'")) << thought;
    const std::string morning = before_key(events, 24);
    EXPECT_TRUE(morning.starts_with(told("thought_by") + hero_name + told("lay_down")))
        << morning;
    EXPECT_TRUE(morning.ends_with(":")) << morning;
    EXPECT_TRUE(before_key(events, 29).ends_with(told("enough"))) << before_key(events, 29);
}

TEST(Chapter11Golden, RogueUsesHisLastDoseBeforeTheNewPowder) {
    const RoutePlan plan = chapter11(1, 220, 1);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // 160 after the rabbits, the last dose up to the cap 220; the slot is
    // empty and the three new units go into it; 204 after the goblins, one
    // dose, 220 again, two units left.
    EXPECT_EQ(mismatch(after_last_clear(r.events), chapter_route(220, heal_one(1, 220), heal_one(3, 220))), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "12 1 220");
    EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({2, 0, 0, 0}));
}

TEST(Chapter11Golden, FiveBattlesAndThreePowderWithoutAHeal) {
    // Declining every dose leaves only the chapter's own gain.
    RoutePlan plan = chapter11(2, 240, 2);
    plan.heal_answers = "n";
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    const std::string plain = r.plain();
    EXPECT_EQ(banners_in(plain), 5);
    // 240 - 3 x 20 - 8 - 8.
    EXPECT_EQ(r.files_after.at(checkpoint_file), "12 2 164");
    EXPECT_EQ(r.files_after.at(extra_file), "1 5\n0 0\n0 0\n");
}

}  // namespace
