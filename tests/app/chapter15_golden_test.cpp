// Golden routes of chapter 15: the hero bursts into Hörk's shop, the offer,
// and the three endings (prison, Hörk's place, the guard), each followed by
// the end line, the death count, the credits and the closing pause.
//
// The dice give 5 at every throw and the zone answer is 2: a critical blow
// (90) every turn. Hörk hits for random(5, 11) = 10 in the first bout,
// random(10, 15) = 10 in the second and random(10, 12) = 11 in the third.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/checkpoint_plans.h"
#include "support/ending_pieces.h"
#include "support/event_views.h"
#include "support/golden.h"
#include "support/route_fixture.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

std::string told(const char* name) { return fixture::shared_string("chapter15_texts", name); }
std::string nordost() { return fixture::shared_string("chapter14_texts", "nordost"); }

// A swordsman's checkpoint of the chapter given, fast reading; the run plays
// on to the end of the game.
RoutePlan from_checkpoint(int chapter, int hp, int powder, std::deque<std::string> answers, int deaths = 0) {
    RoutePlan plan = plan_from_checkpoint({.chapter = chapter, .hero_class = 2, .hp = hp, .name = "Ратибор",
                                           .backpack = {20, 0, 0, 0, 0, 0}, .equipment = lines_of({1, 0, 0, 0}),
                                           .powder = powder, .deaths = deaths},
                                          {.every_throw = 5, .zone_answer = 2, .heal_answers = "n"});
    plan.answers = std::move(answers);
    plan.stop_at_checkpoint = 0;
    return plan;
}

Route hork_banner() { return battle_banner("hork"); }

// From the shop door to the answer of the offer. Once Hörk has been
// arrested (chapter 13's refusal), his frightened shop assistant is the one
// behind the counter.
Route the_offer(bool hork_arrested = false) {
    const Route the_shouting = para(told("shouting"));
    const Route the_shop =
        hork_arrested
            ? Route{paras(1)} +
                  para("Он бегом добрался до лавки охотника, на этот раз даже не стащив апельсинов в саду казначея, "
                       "вышвырнул за дверь какого-то покупателя и, не разглядев в полутьме, кто стоит за прилавком, "
                       "начал:") +
                  the_shouting +
                  para("-Хозяина нет, - пролепетал из-за прилавка перепуганный приказчик. - Третьего дня стража "
                       "увела, говорят, надолго.")
            : Route{paras(2)} + the_shouting + paras(1);
    return the_shop +
           Route{colour(14), text(told("choice")), line(told("trade")), colour(3)} +
           the_answer();
}

std::string takeover_last() { return fixture::shared_string("endings_texts", "takeover_last"); }

// Three bouts with Hörk, a declined offer after each, then the running
// paragraph of the ending in yellow. Hörk's bouts have no death line.
Route takeover(int hp, int powder) {
    return Route{punk()} + hork_banner() + ask_zone() + critical() + hero_hp(hp - 10) + monster_hp(110) +
           ask_zone() + critical() + hero_hp(hp - 20) + monster_hp(20) + ask_zone() + critical() +
           hero_hp(hp - 30) + heal_refused(powder) +
           para(told("so_close")) +
           hork_banner() + ask_zone() + critical() + hero_hp(hp - 40) + monster_hp(60) + ask_zone() + critical() +
           hero_hp(hp - 50) + heal_refused(powder) +
           para(told("rune")) +
           hork_banner() + ask_zone() + critical() + hero_hp(hp - 61) + punk() + heal_refused(powder) +
           Route{colour(14), some_text(), colour(15)};
}

const std::string guard_doubt = "'Он же меня всему научил!Как так?'- но уже поздно думать...";
const std::string guard_wedding = "Она конечно согласилась,но после того как чуть не убила тебя!";

// The running paragraphs hold no line end but the one the script names.
void expect_running_paragraphs_of_the_takeover(const std::vector<ConsoleEvent>& events) {
    const std::string last = takeover_last();
    const std::string ending = event_with(events, last);
    EXPECT_TRUE(ending.ends_with(last)) << ending;
    EXPECT_GT(ending.size(), last.size());
    EXPECT_EQ(ending.find('\n'), std::string::npos) << ending;
}
void expect_running_paragraphs_of_the_guard(const std::vector<ConsoleEvent>& events) {
    const std::string doubt = event_with(events, guard_doubt);
    EXPECT_TRUE(doubt.ends_with(guard_doubt)) << doubt;
    EXPECT_GT(doubt.size(), guard_doubt.size());
    EXPECT_EQ(doubt.find('\n'), std::string::npos) << doubt;
    const std::string wedding = event_with(events, guard_wedding);
    EXPECT_TRUE(wedding.ends_with(guard_wedding + "\n")) << wedding;
    EXPECT_GT(wedding.size(), guard_wedding.size() + 1);
    EXPECT_EQ(std::count(wedding.begin(), wedding.end(), '\n'), 1) << wedding;
}

TEST(Chapter15Golden, TakingHorksPlaceIsThreeBoutsAndTheTakeoverEnding) {
    const RoutePlan plan = from_checkpoint(15, 240, 0, {"y"});
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // The chapter's 2 powder comes before the bouts; every dose declined.
    const std::vector<ConsoleEvent> events = after_last_clear(r.events);
    EXPECT_EQ(mismatch(events, the_offer() + takeover(240, 2) + closing(0)), "");
    expect_running_paragraphs_of_the_takeover(events);
    // Chapter 15 writes no checkpoint.
    EXPECT_TRUE(r.writes.empty());
    EXPECT_EQ(r.files_after, plan.files);
}

TEST(Chapter15Golden, GoingToTheGuardShowsTheDeathsOfEarlierRuns) {
    const RoutePlan plan = from_checkpoint(15, 100, 0, {"n"}, 3);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
    EXPECT_TRUE(route_faults(plan, r).empty());
    const std::vector<ConsoleEvent> events = after_last_clear(r.events);
    EXPECT_EQ(mismatch(events, the_offer() + guard_ending() + closing(3)), "");
    expect_running_paragraphs_of_the_guard(events);
    EXPECT_EQ(banners_in(r.plain()), 0);
    EXPECT_TRUE(r.writes.empty());
}

// Hörk arrested in chapter 13 (the refusal), played on without a load:
// the prison ending whatever the answer, and no bout with Hörk.
TEST(Chapter15Golden, HorkArrestedMeansPrisonWhateverTheAnswer) {
    for (const char* answer : {"y", "n"}) {
        SCOPED_TRACE(std::string("answer ") + answer);
        // Chapter 13: neither, neither, refuse; chapter 14: neither, spare.
        const RoutePlan plan = from_checkpoint(13, 240, 0, {"3", "3", "3", "3", "2", answer});
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
        EXPECT_TRUE(route_faults(plan, r).empty());
        EXPECT_TRUE(r.state.ending_flag);
        const Route route = Route{line(nordost()), colour(15)} + checkpoint() + the_offer(true) +
                            prison_ending() + closing(0);
        EXPECT_EQ(mismatch_from(r.events, nordost(), route), "");
        EXPECT_EQ(r.plain().find(battle_text("hork")), std::string::npos);
        // Nothing is counted for the hero's death in the prison.
        EXPECT_EQ(r.dead_count, 0);
        EXPECT_EQ(r.files_after.at(death_file), "0");
        // Chapters 13 and 14 wrote their checkpoints; no ending flag in them.
        EXPECT_EQ(r.files_after.at(checkpoint_file), "15 2 144");
    }
}

// After a load of checkpoint 14 the flag is false, whatever chapter 13 was:
// the answer alone chooses the ending.
TEST(Chapter15Golden, NoPrisonAfterALoadOfCheckpoint14) {
    // Chapter 14: neither, spare: 144 HP and 7 powder at checkpoint 15, 9
    // after the chapter's own 2.
    {
        const RoutePlan plan = from_checkpoint(14, 240, 0, {"3", "2", "y"});
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
        EXPECT_FALSE(r.state.ending_flag);
        EXPECT_EQ(mismatch_from(r.events, nordost(),
                                Route{line(nordost()), colour(15)} + checkpoint() + the_offer() +
                                    takeover(144, 9) + closing(0)),
                  "");
    }
    {
        const RoutePlan plan = from_checkpoint(14, 240, 0, {"3", "2", "n"});
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
        EXPECT_EQ(mismatch_from(r.events, told("agree"),
                                the_answer() + guard_ending() + closing(0)),
                  "");
    }
}

TEST(Chapter15Golden, DyingToHorkResumesAtTheShop) {
    // 15 HP: 5 after the first turn, -5 after the second.
    const RoutePlan plan = from_checkpoint(15, 15, 0, {"y"});
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
    EXPECT_TRUE(route_faults(plan, r).empty());
    const Route death = the_offer() + punk() + hork_banner() + ask_zone() + critical() + hp_lines(5, 110) +
                        ask_zone() + critical() + hero_dies();
    EXPECT_EQ(mismatch(after_last_clear(r.events), death), "");
    EXPECT_EQ(r.files_after.at(death_file), "1");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "15 2 15");

    // The next run loads checkpoint 15 again: the shop, and the same death,
    // now the second.
    RoutePlan again = plan;
    again.files = r.files_after;
    const RouteResult second = play_route(again);
    ASSERT_TRUE(second.end.has_value());
    EXPECT_EQ(second.end->kind, EndKind::CountedDeath);
    EXPECT_EQ(mismatch(after_last_clear(second.events), death), "");
    EXPECT_EQ(second.files_after.at(death_file), "2");
}

}  // namespace
