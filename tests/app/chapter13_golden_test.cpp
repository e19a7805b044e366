// Golden routes of chapter 13: the kumars' cave (run, fight or neither),
// the two passages, the narrator's aside and the stranger in Hörk's shop,
// whose answer sets the ending flag. Every event from the first paragraph
// to the checkpoint of chapter 14, or to the death among the robbers.
//
// The dice give 5 at every throw and the zone answer is 2: a critical blow
// (90) every turn; the robber hits for 20, the kumar for random(1, 5) = 2.

#include <gtest/gtest.h>

#include <algorithm>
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

const std::string hero_name = "Святогор";

RoutePlan chapter13(int hero_class, int hp, int powder, std::deque<std::string> answers, int deaths = 0) {
    RoutePlan plan = plan_from_checkpoint({.chapter = 13, .hero_class = hero_class, .hp = hp, .name = hero_name,
                                           .backpack = {20, 0, 0, 0, 0, 0}, .equipment = dagger_or_sword(hero_class),
                                           .powder = powder, .deaths = deaths},
                                          {.every_throw = 5, .zone_answer = 2, .heal_answers = "yn"});
    plan.answers = std::move(answers);
    return plan;
}

// A battle of two critical blows: the enemy left with `left` after the
// first, below 0 after the second, then its death line (no tabs, 12 on 0);
// the title and the death line by their names in battle_texts.txt.
Route two_turns(int& hp, const std::string& title, int left, int blow, const std::string& death) {
    const Route r = battle_banner(title) + ask_zone() + critical() + hp_lines(hp - blow, left) + ask_zone() +
                    critical() + hero_hp(hp - 2 * blow) + enemy_dies_at_margin(battle_text(death));
    hp -= 2 * blow;
    return r;
}
// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter13_texts", name); }

// The robber, 150: 60, then -30.
Route robber(int& hp) { return two_turns(hp, "robber", 60, 20, "robber_dies"); }
// The kumar, 100: 10, then -80.
Route kumar(int& hp) { return two_turns(hp, "kumar", 10, 2, "kumar_dies"); }

// The runes, the corridor and the kumars, up to the first question.
Route to_the_first_question() {
    return Route{paras(4), text(hero_name + " " + told("corridor")), paras(9),
                 colour(3), text(told("run_or_fight")), colour(15), text(" "),
                 read(ReadKind::Menu)};
}


TEST(Chapter13Golden, RunningBackMeansTheRobbersAndTheCrossbows) {
    const RoutePlan plan = chapter13(1, 220, 1, {"1"}, 2);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // The robbers leave 220 - 120 = 100; one dose, 170: and still the
    // crossbows.
    int hp = 220;
    Route route = to_the_first_question() + paras(3) + punk();
    route = route + robber(hp);
    route = route + robber(hp);
    route = route + robber(hp);
    route = route + punk() + heal_one(1, 170) + colour(4) +
            para("Бой был напряжен,но герой справился.Но тут вышло ещё 5 ублюдков с арбалетами и откыли огонь по "
                 "герою.") +
            para("Вы попытались добежать до главаря,но на 4-м выстреле Вы пали,умерев так глупо и нелепо...") +
            para("Труп Ваш обыскали, Мол поймали и куда-то уволокли...") + colour(15);
    const std::vector<ConsoleEvent> events = after_last_clear(r.events);
    EXPECT_EQ(mismatch(events, route), "");
    // The death is counted and written; the checkpoint stays where it was.
    EXPECT_EQ(r.dead_count, 3);
    EXPECT_EQ(r.files_after.at(death_file), "3");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "13 1 220");
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes.back(), (SaveFiles{{death_file, "3"}}));

    // The hero's answer at the runes ends with its dash-word and a blank;
    // the name opens the next line and the corridor's first paragraph runs
    // on after it.
    EXPECT_TRUE(before_key(events, 4).ends_with("-ответил ")) << before_key(events, 4);
    EXPECT_TRUE(before_key(events, 5).starts_with(hero_name + " " + told("corridor")))
        << before_key(events, 5);
    EXPECT_GT(before_key(events, 5).size(),
              (hero_name + " " + told("corridor")).size());
    std::string runes;
    for (int k = 1; k <= 4; ++k) runes += before_key(events, k);
    EXPECT_NE(runes.find("Кумары"), std::string::npos);
}

struct ShopCase {
    const char* first;    // run, fight or neither
    const char* passage;  // left, right or neither
    const char* shop;     // help here, the other room, refuse
    bool flag;
    int hp_after;
};

class Chapter13Choices : public ::testing::TestWithParam<ShopCase> {};

TEST_P(Chapter13Choices, PassageAndShopAnswer) {
    const ShopCase& c = GetParam();
    const RoutePlan plan = chapter13(2, 240, 0, {c.first, c.passage, c.shop});
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());

    Route route = to_the_first_question();
    if (std::string(c.first) == "2") {
        // Three kumars, 4 each, and no powder at the offer.
        int hp = 240;
        route = route + punk();
        route = route + kumar(hp);
        route = route + kumar(hp);
        route = route + kumar(hp);
        route = route + punk() + heal_none();
    }
    route = route + paras(14) + newline() + paras(10) +
            Route{colour(3), line(told("left_or_right")), text(" "), read(ReadKind::Menu), colour(15)};
    const std::string passage = c.passage;
    if (passage == "1") route = route + paras(6);
    if (passage == "2") route = route + paras(2);
    route = route +
            Route{colour(2), text(told("aside")), some_text(), colour(15), punk(), paras(3), colour(3),
                  line(told("help_here")),
                  line(told("other_room")),
                  line(told("refuse")), colour(15), text(" "), read(ReadKind::Menu)};
    const std::string shop = c.shop;
    if (shop == "1")
        route = route + paras(1) +
                para(told("fifty")) + paras(1);
    if (shop == "2") route = route + paras(1) + para(told("agreed"));
    if (shop == "3")
        route = route + para(told("guards")) +
                para(told("charged")) +
                para(told("sentence"));
    route = route + checkpoint();

    const std::vector<ConsoleEvent> events = after_last_clear(r.events);
    EXPECT_EQ(mismatch(events, route), "");
    EXPECT_EQ(r.state.ending_flag, c.flag);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "14 2 " + std::to_string(c.hp_after));
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(0));
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 0, 0, 0, 0, 0}));

    // The gallery: its 13th paragraph (the 26th of the chapter) ends with a
    // comma, and the 14th finishes the sentence.
    EXPECT_TRUE(before_key(events, 26).ends_with(",")) << before_key(events, 26);
    EXPECT_FALSE(before_key(events, 27).ends_with(",")) << before_key(events, 27);
    // The aside: three prints on one line, in dark green, and its line end.
    const std::string aside = event_with(events, told("aside"));
    EXPECT_TRUE(aside.starts_with(told("aside"))) << aside;
    EXPECT_TRUE(aside.ends_with("\n")) << aside;
    EXPECT_EQ(std::count(aside.begin(), aside.end(), '\n'), 1) << aside;
    EXPECT_GT(aside.size(), told("aside").size() + 1);
}

// Each first answer, each passage and each shop answer once; only the
// refusal gets Hörk arrested.
INSTANTIATE_TEST_SUITE_P(Chapter13Golden, Chapter13Choices,
                         ::testing::Values(ShopCase{"2", "1", "1", false, 228}, ShopCase{"3", "2", "2", false, 240},
                                           ShopCase{"2", "3", "3", true, 228}, ShopCase{"3", "1", "3", true, 240}),
                         [](const ::testing::TestParamInfo<ShopCase>& param) {
                             return std::string("first") + param.param.first + "_passage" + param.param.passage +
                                    "_shop" + param.param.shop;
                         });

}  // namespace
