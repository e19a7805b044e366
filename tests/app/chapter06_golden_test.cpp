// Golden routes of chapter 6: the way home to Нордост, the hunter's errand
// (the flask handed over or kept), the tavern, the brawl with the drunk and
// the evening at Дэл's. Every event from the loaded checkpoint to the
// checkpoint of chapter 7, written out from the chapter's script.
//
// Unless a test says otherwise the dice give 75 at every throw. In the brawl
// random(1, 15) is then 6, a critical blow of 90 that fells the drunk (90
// HP) at once, and his return blow random(1, 10) takes 1 + 75 % 9 = 4.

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
const std::string tabs7 = "\t\t\t\t\t\t\t";
const std::string hero_name = "Добрыня";

// A checkpoint of chapter 6 with fast reading and two units of powder.
RoutePlan chapter6(int hero_class, int hp, const std::vector<int>& backpack, const std::string& answer) {
    RoutePlan plan = plan_from_checkpoint({.chapter = 6, .hero_class = hero_class, .hp = hp, .name = hero_name,
                                           .backpack = backpack, .equipment = dagger_or_sword(hero_class), .powder = 2},
                                          {.every_throw = 75, .zone_answer = 1, .heal_answers = "n"});
    plan.answers = {answer};
    return plan;
}

// The paragraph that ends right before the key wait which the text `next`
// follows (the first such place after `after`) ends with `ending`.
bool paragraph_before_ends_with(const std::string& transcript, const std::string& after,
                                const std::string& next, const std::string& ending) {
    const std::size_t from = transcript.find(after);
    if (from == std::string::npos) return false;
    const std::size_t at = transcript.find("{key}\n" + next, from);
    if (at == std::string::npos || at < ending.size()) return false;
    return transcript.compare(at - ending.size(), ending.size(), ending) == 0;
}

// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter06_texts", name); }
// The inventory's and the powder's lines, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }

// Back home in Нордост: the way through the town, the bare key wait and the hunter's question.
Route way_home() {
    return {punk(), paras(6), key(), colour(3), text(told("errand")), colour(15), text(" "),
            read(ReadKind::YesNo)};
}

// Answer y: the hunter's shop; the flask leaves the backpack with its
// message, or silently when there is none.
Route at_the_hunters(bool had_flask) {
    Route r = Route{colour(14), text(tabs4), line(told("shop")), colour(15), punk()} +
              para(told("greeting")) +
              Route{paras(6), punk()} + para(told("to_the_tavern"));
    if (had_flask) r = r + Route{line(hero_line("removed")), newline()};
    return r;
}

// Answer n: one paragraph, straight to the tavern.
Route flask_kept() {
    return para(told("flask_kept"));
}

// The tavern, Мол and the traders, the drink and the drunk.
Route tavern() {
    return Route{colour(14), text(tabs4), line(told("tavern")), colour(15), paras(4), punk(),
                 paras(5)} +
           para(told("who")) +
           Route{line(told("my_friend") + " " + hero_name + told("said_she")),
                 line(told("hello") + hero_name + told("said_harry")), paras(6)} +
           para(told("good")) + Route{punk(), key(), paras(2), punk()};
}

// The brawl's pieces.
Route brawl_banner() { return battle_banner("drunk"); }
// The encounter reads a plain number: no blank before the answer.
Route brawl_ask() { return ask_zone_bare(battle_text("zone_brawl")); }
Route drunk_down() { return {text(tabs7), colour(12), line(battle_text("drunk_dies")), colour(15)}; }

// One critical blow; the hero takes 4.
Route quick_brawl(int hp) { return brawl_banner() + brawl_ask() + critical() + hero_hp(hp - 4) + drunk_down(); }

// The evening town, Дэл and the Epigon, bed, the checkpoint.
// No heal offer: the separator follows the brawl at once.
Route evening() {
    return Route{punk(), paras(3), punk()} + para(told("knock")) +
           para(told("del")) +
           Route{paras(2), punk(), colour(7), line(told("epigon")),
                 colour(15), punk(), paras(1)} +
           checkpoint();
}

struct ErrandCase {
    const char* what;
    std::vector<int> backpack;
    const char* answer;
    Route errand;
    std::vector<int> backpack_after;
};

TEST(Chapter6Golden, TheHuntersErrandAndTheBrawl) {
    const std::vector<ErrandCase> cases = {
        {"the flask handed over", {21, 3, 22, 23, 0, 0}, "y", at_the_hunters(true), {21, 3, 22, 0, 0, 0}},
        {"the flask kept", {21, 3, 22, 23, 0, 0}, "n", flask_kept(), {21, 3, 22, 23, 0, 0}},
        {"nothing to hand over", {21, 3, 22, 0, 0, 0}, "y", at_the_hunters(false), {21, 3, 22, 0, 0, 0}},
    };
    for (const ErrandCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RoutePlan plan = chapter6(2, 200, c.backpack, c.answer);
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        const Route route = way_home() + c.errand + tavern() + quick_brawl(200) + evening();
        EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");

        EXPECT_EQ(r.files_after.at(checkpoint_file), "7 2 196");
        EXPECT_EQ(r.files_after.at(backpack_file), lines_of(c.backpack_after));
        EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
        // No heal offer anywhere in the chapter: the powder is untouched.
        EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
        EXPECT_EQ(r.files_after.at(name_file), hero_name);
        EXPECT_EQ(r.files_after.at(death_file), "0");
        const std::string plain = r.plain();
        EXPECT_EQ(plain.find(hero_line("heal_offer")), std::string::npos);
        EXPECT_EQ(plain.find(hero_line("run_out")), std::string::npos);
        EXPECT_EQ(plain.find(hero_line("no_need")), std::string::npos);

        // The tavern's last paragraph ends with a colon, before the dashes.
        const std::string t = r.transcript();
        EXPECT_TRUE(paragraph_before_ends_with(t, told("tavern"), std::string(80, '-'), ":"));
        if (std::string(c.answer) == "y") {
            EXPECT_NE(plain.find(told("strong_stuff")), std::string::npos);
        }
    }
}

// Without a critical blow (every throw 0: random(1, 15) = 1) the head takes
// 30 a turn: 60, 30 and exactly 0, which still gets the drunk's death line;
// the hero loses random(1, 10) = 1 a turn.
TEST(Chapter6Golden, TheDrunkAtExactlyZeroIsDown) {
    RoutePlan plan = chapter6(1, 150, {21, 3, 22, 23, 0, 0}, "n");
    plan.battle_dice = [](Draw) { return 0; };
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    const Route brawl = brawl_banner() + brawl_ask() + hero_hp(149) + enemy_hp("drunk_hp", 60) +
                        brawl_ask() + hero_hp(148) + enemy_hp("drunk_hp", 30) + brawl_ask() +
                        hero_hp(147) + drunk_down();
    EXPECT_EQ(mismatch(after_last_clear(r.events), way_home() + flask_kept() + tavern() + brawl + evening()), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "7 1 147");
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({21, 3, 22, 23, 0, 0}));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({2, 0, 0, 0}));
}

// A hero with 2 HP falls in the third turn of the brawl: the death the
// brawl does not count, with no file written and no colour set back.
TEST(Chapter6Golden, FallingInTheBrawlIsNotCounted) {
    RoutePlan plan = chapter6(2, 2, {21, 3, 22, 0, 0, 0}, "y");
    plan.files[death_file] = "4";
    plan.battle_dice = [](Draw) { return 0; };
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::UncountedDeath);
    EXPECT_TRUE(route_faults(plan, r).empty());
    const Route brawl = brawl_banner() + brawl_ask() + hero_hp(1) + enemy_hp("drunk_hp", 60) +
                        brawl_ask() + hero_hp(0) + enemy_hp("drunk_hp", 30) + brawl_ask() +
                        hero_dies() + line(battle_text("try_again"));
    EXPECT_EQ(mismatch(after_last_clear(r.events), way_home() + at_the_hunters(false) + tavern() + brawl), "");
    EXPECT_TRUE(r.writes.empty());
    EXPECT_EQ(r.files_after.at(death_file), "4");
    EXPECT_EQ(r.dead_count, 4);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "6 2 2");
}

}  // namespace
