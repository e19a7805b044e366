// Golden routes of chapter 8: the march to the cliff by the sea and the
// wolves. Charging them is five wolf battles and then the pack leader, unless
// the hero is left with exactly 0 HP; waiting for them is three battles; the
// burning stick is none. The heal offer comes after every choice that lives.
//
// The dice give 75 at every throw. Against a wolf (120 HP) random(1, 15) is
// then 6, a critical blow of 90 every turn: 30 after the first turn, -60
// after the second, where random_miss() = 1 adds the generic finishing blow
// (random(1, 8) = 1 + 75 % 7 = 6) and the wolf's death line follows. Each
// turn the wolf bites for random(10, 13) = 10 + 75 % 3 = 10: 20 a battle.

#include <gtest/gtest.h>

#include <string>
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

const std::string tabs4 = "\t\t\t\t";
const std::string hero_name = "Добрыня";

// A checkpoint of chapter 8 with fast reading.
RoutePlan chapter8(int hero_class, int hp, int powder, const std::string& answer) {
    RoutePlan plan = plan_from_checkpoint({.chapter = 8, .hero_class = hero_class, .hp = hp, .name = hero_name,
                                           .backpack = {21, 3, 22, 23, 0, 0}, .equipment = dagger_or_sword(hero_class),
                                           .powder = powder, .deaths = 2},
                                          // One dose at every offer.
                                          {.every_throw = 75, .zone_answer = 2, .heal_answers = "yn"});
    plan.answers = {answer};
    return plan;
}

// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter08_texts", name); }

// Вилл's greeting with the name, the four paragraphs, the
// bare key wait, the title, the seventeen paragraphs of the road and the
// menu.
Route road_and_menu() {
    return Route{line(told("hello") + " " + hero_name + told("said_will"))} +
           para("-И тебе привет.Чего так долго? ") +
           Route{paras(3), key(), text(tabs4), colour(14), line(told("road")), colour(15), paras(16)} +
           para(told("wolves")) +
           Route{colour(3), line(told("what_now")), line(told("scare")), line(told("wait")), line(told("brand")),
                 colour(15), text(" "), read(ReadKind::Menu)};
}

// The wolves, each biting 10 a turn.
Route wolves(int n, int& hp) {
    Route r;
    for (int i = 0; i < n; ++i) r = r + wolf(hp, 10);
    return r;
}

const std::string charge_words =
    "Герой побежал на них стараясь напугать,но ничего у него не вышло и это был бой на смерть...";

// The heal offer with one dose taken when it is offered.
Route heal_offer(int hero_class, int& hp, int& powder) {
    return golden::heal_offer(heal_cap(hero_class), hp, powder, true);
}

// The fixed words inside the narration of the road.
void road_words(const RouteResult& r) {
    EXPECT_NE(r.plain().find("'Нужно искать хорошее в любой ситуации,и фокусироваться на этом'-говорил старый учитель."),
              std::string::npos);
}

// Choice 1 with 100 HP: five wolves at 20 each leave exactly 0. No pack
// leader; the heal offer gives one dose (the last one, so the slot is
// empty in the checkpoint) and the game goes on.
TEST(Chapter8Golden, ChargeExactlyZero) {
    const RoutePlan plan = chapter8(2, 100, 1, "1");
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    int hp = 100;
    int powder = 1;
    // The charge has no line end: the first banner's colour and tabs follow
    // on its line.
    Route route = road_and_menu() + text(charge_words) + wolves(5, hp);
    EXPECT_EQ(hp, 0);
    route = route + heal_offer(2, hp, powder) + checkpoint();
    EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");
    road_words(r);
    EXPECT_NE(r.transcript().find(charge_words + "{3/0}" + tabs4 + battle_text("wolf") + "\n"), std::string::npos);
    EXPECT_EQ(r.plain().find("вожак стаи"), std::string::npos);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "9 2 70");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(0));
    EXPECT_EQ(r.files_after.at(death_file), "2");
    EXPECT_EQ(r.dead_count, 2);
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({21, 3, 22, 23, 0, 0}));
}

// Choice 1 with HP to spare: the pack leader kills whoever is left (101 HP:
// 1 after the fifth wolf), and a hero with 30 HP falls to the second wolf.
// Both are counted once.
struct ChargeDeath {
    int hp;
    int wolves_won;
    Route end;
};

TEST(Chapter8Golden, ChargeIsADeath) {
    const std::vector<ChargeDeath> cases = {
        {101, 5,
         {colour(4),
          line("Но через,буквально,полсекунды из леса выбежал вожак стаи и разорвал уставшего героя на куски."),
          colour(15)}},
        {30, 1,
         battle_banner("wolf") + ask_zone() + critical() + hp_lines(0, 30) + ask_zone() + critical() +
             generic_finishing() + hero_dies()},
    };
    for (const ChargeDeath& c : cases) {
        SCOPED_TRACE(c.hp);
        const RoutePlan plan = chapter8(1, c.hp, 2, "1");
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
        EXPECT_TRUE(route_faults(plan, r).empty());
        int hp = c.hp;
        const Route route = road_and_menu() + text(charge_words) + wolves(c.wolves_won, hp) + c.end;
        EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");
        EXPECT_EQ(r.files_after.at(death_file), "3");
        EXPECT_EQ(r.dead_count, 3);
        EXPECT_EQ(r.files_after.at(checkpoint_file), "8 1 " + std::to_string(c.hp));
        ASSERT_EQ(r.writes.size(), 1u);
        EXPECT_EQ(r.writes[0], (SaveFiles{{death_file, "3"}}));
    }
}

// Choices 2 and 3.
struct StandCase {
    const char* answer;
    int hero_class;
    int hp;
    int powder;
    int wolves;
    const char* checkpoint;
    int powder_after;
};

TEST(Chapter8Golden, WaitingOrTheBurningStick) {
    const std::vector<StandCase> cases = {
        // The rogue loses 60 to three wolves; one dose takes him to his cap.
        {"2", 1, 220, 3, 3, "9 1 220", 2},
        // The swordsman at 240 needs no powder.
        {"3", 2, 240, 2, 0, "9 2 240", 2},
        // Below his cap with nothing to take.
        {"3", 2, 100, 0, 0, "9 2 100", 0},
    };
    for (const StandCase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.hp));
        const RoutePlan plan = chapter8(c.hero_class, c.hp, c.powder, c.answer);
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        int hp = c.hp;
        int powder = c.powder;
        Route route = road_and_menu();
        if (std::string(c.answer) == "2") {
            route = route + line(told("stand")) + wolves(c.wolves, hp) +
                    para(told("survived"));
        } else {
            route = route + para(told("charge")) + para(told("fled"));
        }
        route = route + heal_offer(c.hero_class, hp, powder) + checkpoint();
        EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");
        road_words(r);
        EXPECT_EQ(r.files_after.at(checkpoint_file), c.checkpoint);
        EXPECT_EQ(r.files_after.at(extra_file), extra_of(c.powder_after));
        EXPECT_EQ(r.files_after.at(death_file), "2");
        EXPECT_EQ(r.writes.size(), 1u);
    }
}

}  // namespace
