// Golden routes of chapter 14: back from the narrator's aside, the bhut, the
// study with its chest and cabinets, the offer to kill Moll, the bill for
// meat and the fast way back to Нордост in three stages. Every event from
// the dark green first line to the checkpoint of chapter 15.
//
// The dice give 5 at every throw and the zone answer is 2: a critical blow
// (90) every turn, random_miss() 1 and generic finishing text number 6.
// Every dose is declined, so each heal offer shows how much powder the
// chapter has given by then.

#include <gtest/gtest.h>

#include <deque>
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

std::string told(const char* name) { return fixture::shared_string("chapter14_texts", name); }

const std::string tabs3 = "\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";

// A swordsman's checkpoint of chapter 14, fast reading.
RoutePlan chapter14(int hp, int powder, std::deque<std::string> answers) {
    RoutePlan plan = plan_from_checkpoint({.chapter = 14, .hero_class = 2, .hp = hp, .name = "Ратибор",
                                           .backpack = {20, 3, 22, 0, 0, 0}, .equipment = lines_of({1, 0, 0, 0}),
                                           .powder = powder},
                                          {.every_throw = 5, .zone_answer = 2, .heal_answers = "n"});
    plan.answers = std::move(answers);
    return plan;
}

// The bhut, 110: its own prompt; 20 after the blow, the attack 6, and the
// generic finishing blow leaves exactly 0: the label, no death line.
Route bhut(int& hp) {
    hp -= 6;
    return battle_banner("bhut") + ask_zone(battle_text("zone_bhut")) + critical() + generic_finishing() +
           hp_lines(hp, 0);
}
// Moll, 90: exactly 0 after the blow, the attack random(1, 10) = 6; her own
// label and no finishing blow.
Route moll(int& hp) {
    hp -= 6;
    return battle_banner("moll") + ask_zone() + critical() + hero_hp(hp) + enemy_hp("moll_hp", 0);
}
Route hobgoblin(int& hp) {
    hp -= 8;
    return hobgoblin_felled();
}

struct StudyCase {
    const char* search;  // 1 chest, 2 cabinets, 3 neither
    const char* kill;    // 1 kill Moll, 2 or 3 spare her
};

// The whole chapter for a hero who starts with `hp` and no powder.
Route chapter_route(const StudyCase& c, int hp) {
    int powder = 0;
    Route r = fixture::piece("back_in_the_heros_body") + paras(1);
    r = r + para(told("step_to_door")) + para(told("one_more_step")) + paras(1) +
        Route{colour(14), paras(5), colour(15)} + punk();
    r = r + bhut(hp);
    powder += 2;  // before the offer
    r = r + punk() + heal_refused(powder) + paras(3) +
        Route{colour(3), line(told("chest")), line(told("cabinets")), colour(15),
              text(" "), read(ReadKind::Menu)};
    const std::string search = c.search;
    if (search == "1")
        r = r + paras(2) +
            para(told("chest_opened"));
    if (search == "2") {
        r = r + para(told("wait_here")) + paras(1);
        powder += 1;
    }
    powder += 3;  // whatever was searched
    r = r + Route{colour(3), line(told("kill_her")), colour(15), text(" "),
                  read(ReadKind::Menu)};
    if (std::string(c.kill) == "1") {
        r = r + punk();
        r = r + moll(hp);
        r = r + punk() + heal_refused(powder);
    }
    // The bill and the hunter's note, then the way out: over Moll's body,
    // or leading her out.
    r = r + paras(2);
    if (std::string(c.kill) == "1")
        r = r +
            para("Герой выругался про себя так, что у последнего гоблина завяли бы уши, перешагнул через тело Мол и "
                 "поспешил к выходу из гор.") +
            para("Спотыкаясь и падая в темноте, он кое-как выбрался наружу и помчался обратно в город, чтобы "
                 "разобраться со всем самому.");
    else
        r = r +
            para("Герой выругался про себя так, что у последнего гоблина завяли бы уши, подхватил под руку "
                 "побледневшую Мол и поспешил к выходу из гор.") +
            para("Спотыкаясь и падая в темноте, он кое-как вывел Мол наружу и, почти неся её на себе, поспешил "
                 "обратно в город, чтобы разобраться со всем самому.");
    r = r + Route{colour(14), text(tabs3), line(told("fast_way")), line(told("stage1")), colour(15), punk()};
    r = r + hydroponi(hp, 6);
    r = r + punk() + heal_refused(powder) + Route{colour(14), line(told("stage2")), colour(15), punk()};
    r = r + wolf(hp, 12);
    r = r + wolf(hp, 12);
    r = r + punk() + heal_refused(powder) + line(told("on_the_way"));
    powder += 2;
    r = r + Route{colour(14), line(told("stage3")), colour(15), punk()};
    r = r + hobgoblin(hp);
    r = r + hobgoblin(hp);
    r = r + hobgoblin(hp);
    return r + punk() + heal_refused(powder) +
           Route{colour(14), text(tabs3), line(told("nordost")), colour(15)} + checkpoint();
}

class Chapter14Choices : public ::testing::TestWithParam<StudyCase> {};

TEST_P(Chapter14Choices, StudyAndMoll) {
    const StudyCase& c = GetParam();
    const RoutePlan plan = chapter14(240, 0, {c.search, c.kill});
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    EXPECT_EQ(mismatch(after_last_clear(r.events), chapter_route(c, 240)), "");

    // 240 less the bhut 6, Moll 6 if killed, the hydroponi 18, two wolves
    // 48 and three hobgoblins 24; powder 2 + 3 + 2, and 1 more for the
    // cabinets. Killing Moll is written nowhere.
    const bool killed = std::string(c.kill) == "1";
    const bool cabinets = std::string(c.search) == "2";
    EXPECT_EQ(r.files_after.at(checkpoint_file), "15 2 " + std::to_string(killed ? 138 : 144));
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(cabinets ? 8 : 7));
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 3, 22, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Chapter14Golden, Chapter14Choices,
                         ::testing::Values(StudyCase{"1", "2"}, StudyCase{"2", "1"}, StudyCase{"3", "3"}),
                         [](const ::testing::TestParamInfo<StudyCase>& param) {
                             return std::string("search") + param.param.search + "_kill" + param.param.kill;
                         });

TEST(Chapter14Golden, PowderFromTheStudyHealsOnTheWay) {
    // A rogue at the cap: the bhut leaves 214, the first dose 220; then one
    // dose after every stage, the powder counted down from 2 + 3 (chest).
    RoutePlan plan = chapter14(220, 0, {"1", "2"});
    plan.files[checkpoint_file] = "14 1 220";
    plan.files[equipment_file] = lines_of({2, 0, 0, 0});
    plan.heal_answers = "yn";
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // Bhut 214 -> 220 (1 left), +3 = 4; hydroponi 202 -> 220 (3); wolves
    // 172 -> 220 (2); +2 = 4; hobgoblins 196 -> 220 (3).
    EXPECT_EQ(r.files_after.at(checkpoint_file), "15 1 220");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(3));
    const std::string plain = r.plain();
    for (const char* offer : {"Р`льехом(2)?(y/n):", "Р`льехом(4)?(y/n):", "Р`льехом(3)?(y/n):"})
        EXPECT_NE(plain.find(offer), std::string::npos) << offer;
}

}  // namespace
