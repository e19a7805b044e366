// Golden routes of chapter 5: every event from the lit room to the
// checkpoint of chapter 6 (or the death), written out from the chapter's
// script: the ghash's neck wrung and the flask of fire mixture won, the
// body examined and the hero burnt, the body left alone, and a hero too
// weak for the first battle.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/chapter_cases.h"
#include "support/checkpoint_plans.h"
#include "support/event_views.h"
#include "support/golden.h"
#include "support/route_fixture.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

// Every throw is 5: the critical roll random(1, 15) is 6 (90 off the enemy),
// random_miss is 1, so the finishing blow comes in the first turn. A
// hobgoblin is finished at once and takes random(1, 10) + random(1, 5) =
// 6 + 2 = 8 from the hero; a dinokhrest (left at 20) is finished too and
// takes random(7, 11) = 8. The block costs the hero 4 x 8 = 32.
//
// A line of the chapter that other tests show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter05_texts", name); }

// A checkpoint 5, fast reading.
RoutePlan chapter5(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    return road_plan({.chapter = 5, .hero_class = hero_class, .hp = hp, .name = name, .backpack = std::move(backpack),
                      .equipment = dagger_or_sword(hero_class), .powder = powder},
                     std::move(answers));
}

// The lit room, its battle block (hobgoblin, two
// dinokhrests, hobgoblin), the bodies and the menu over the ghash. Every
// route of chapter 4 comes through the bodies, and on them the hero finds
// the charter and the Epigon that the later chapters count on.
Route to_the_ghash(const Route& heal) {
    return Route{paras(3), punk()} + hobgoblin_felled() + dinokhrest_felled() + dinokhrest_felled() +
           hobgoblin_felled() + Route{punk()} + heal +
           para("Обшаривая тела, Герой вытащил у одного хобгоблина из-за пазухи грамоту Сынов Марса на своё имя, "
                "новенькую, будто только что из-под пера бухалтов, а у другого - потрёпанную книгу «Эпигон Тварей», "
                "точь-в-точь из тех, что переписывали в архиве. Сунув и то и другое в мешок, он подошёл к туше "
                "Г`хаша, которая подозрительно дымилась.") +
           Route{colour(3), line(told("check_alive")), line(told("search_body")), colour(15), text(" "),
                 read(ReadKind::Menu)};
}

Route neck_wrung() {
    return {paras(1),
            colour(2, 12),
            line(told("neck")),
            colour(15),
            line(told("flask"))};
}

Route bitten_and_burnt() { return {colour(4), paras(1), newline(), colour(15), newline()}; }

std::vector<ChapterCase> cases() {
    std::vector<ChapterCase> c;
    {
        // 240 - 32 = 208, one dose back to 240.
        RoutePlan s = chapter5(2, 240, "Иван", {20}, 1, {"1"});
        s.heal_answers = "yn";
        c.push_back({"swordsman wrings the living ghash's neck", s,
                     to_the_ghash(heal_one(1, 240)) + neck_wrung() + checkpoint(), "6 2 240", backpack_of({20, 23}),
                     extra_of(0), ""});
    }
    c.push_back({"rogue leaves the body alone", chapter5(1, 220, "Ратибор", {21, 3}, 0, {"3"}),
                 to_the_ghash(heal_none()) + checkpoint(), "6 1 188", backpack_of({21, 3}), extra_of(0), ""});
    {
        RoutePlan s = chapter5(2, 240, "Иван", {}, 2, {"2"});
        s.files[death_file] = "3";
        c.push_back({"swordsman examines the body", s, to_the_ghash(heal_refused(2)) + bitten_and_burnt(),
                     std::nullopt, "", "", "4"});
    }
    return c;
}

TEST(Chapter5Golden, EveryRoadFromTheLitRoomToItsEnd) {
    for (const ChapterCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expect_road(c, play_route(c.plan)));
    }
}

// A hero with 1 HP meets the first hobgoblin with no critical blow: every
// throw 0 makes the critical roll 1, the head strike random(15, 30) = 15
// (75 left, too many for a finishing blow) and the hobgoblin's attack
// 1 + 1 = 2. The death line comes in dark red and the counter goes up.
TEST(Chapter5Golden, TooWeakForTheFirstHobgoblin) {
    RoutePlan plan = chapter5(1, 1, "Ратибор", {}, 0, {});
    plan.battle_dice = [](Draw) { return 0; };
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
    const Route route = Route{paras(3), punk()} + battle_banner("hobgoblin") + ask_zone() + hero_dies();
    EXPECT_EQ(mismatch(after_loading(r.events), route), "");
    EXPECT_EQ(r.files_after.at(death_file), "1");
    EXPECT_EQ(r.dead_count, 1);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "5 1 1");
    EXPECT_TRUE(route_faults(plan, r).empty());
}

}  // namespace
