// Golden routes of chapter 7: the sleepless night and the morning decision.
// Going to the meeting sets the rogue and the swordsman to their starting
// HP; staying at home brings the inspection and the guards, six and then six
// more, and a death on the counter for a hero who lives through them.
//
// The dice give 75 at every throw. Against a guard (130 HP) random(1, 15)
// is then 6, a critical blow of 90 every turn: 40 after the first turn, -50
// after the second, where random_miss() = 1 adds the generic finishing blow
// (random(1, 8) = 1 + 75 % 7 = 6) and the guard's death line follows. Each
// turn the guard takes random(5, 30) = 5 + 75 % 25 = 5 from the hero: 10 a
// battle.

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

// A line of the chapter that other tests show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter07_texts", name); }

// A checkpoint of chapter 7 with fast reading.
RoutePlan chapter7(int hero_class, int hp, const std::string& answer, int deaths = 0) {
    RoutePlan plan = plan_from_checkpoint({.chapter = 7, .hero_class = hero_class, .hp = hp, .name = hero_name,
                                           .backpack = {21, 3, 22, 0, 0, 0}, .equipment = dagger_or_sword(hero_class),
                                           .powder = 3, .deaths = deaths},
                                          {.every_throw = 75, .zone_answer = 2, .heal_answers = "y"});
    plan.answers = {answer};
    return plan;
}

// The sleepless night, the bare key wait, the menu in cyan with the
// answer typed in cyan.
Route night_and_menu() {
    return {paras(6), key(), colour(3), line(told("go")), line(told("stay")), text(" "), read(ReadKind::Menu),
            colour(15)};
}

// The guards.
Route guard_banner() { return battle_banner("guard"); }

// One guard from `hp` on; the hero comes out 10 poorer.
Route guard(int& hp) {
    const Route r = guard_banner() + ask_zone() + critical() + hero_hp(hp - 5) +
                    enemy_hp("guard_hp", 40) + ask_zone() + critical() + generic_finishing() +
                    hero_hp(hp - 10) + enemy_dies(battle_text("guard_dies"), 12);
    hp -= 10;
    return r;
}

Route six_guards(int& hp) {
    Route r;
    for (int i = 0; i < 6; ++i) r = r + guard(hp);
    return r;
}

// Not going: the inspection of the barracks, the hero's red line and the
// red dashes before the guards.
Route inspection() {
    return {paras(7), colour(4), line("Герой был не согласен с ними и решил отстоять свою правоту!"), punk(),
            colour(15)};
}

Route second_wave() { return {line("Услышав шум в комнату вбегают ещё шесть стражников..."), punk()}; }

// Going: the title of the meeting and the four paragraphs of waiting.
Route meeting() { return {text(tabs4), colour(14), line(told("meeting")), colour(15), paras(4)}; }

// The night's doubts are there in their own words, and the last paragraph
// before the menu trails off with three dots.
void night_words(const RouteResult& r) {
    const std::string plain = r.plain();
    EXPECT_NE(plain.find(told("doubt")), std::string::npos);
    EXPECT_NE(plain.find("Нужно ли оно Вам,грамоту вернули,остались в живых? "), std::string::npos);
    const std::string t = r.transcript();
    EXPECT_NE(t.find("...{key}\n{key}{3/0}" + told("go") + "\n"), std::string::npos);
}

// Going: the rogue and the swordsman set off at their starting HP whatever
// they had; the others keep theirs. The answer 3 counts as 1.
struct GoCase {
    int hero_class;
    int hp;
    const char* answer;
    int hp_after;
};

TEST(Chapter7Golden, GoingToTheMeeting) {
    const std::vector<GoCase> cases = {
        {1, 100, "1", 220}, {1, 300, "1", 220}, {2, 100, "1", 240},   {2, 500, "3", 240},
        {3, 123, "1", 123}, {0, 10, "3", 10},   {4, 99999, "1", 99999},
    };
    for (const GoCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.hero_class) + " " + std::to_string(c.hp) + " answer " + c.answer);
        const RoutePlan plan = chapter7(c.hero_class, c.hp, c.answer);
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        // No battle and no heal offer: the meeting and the checkpoint.
        EXPECT_EQ(mismatch(after_last_clear(r.events), night_and_menu() + meeting() + checkpoint()), "");
        night_words(r);
        EXPECT_EQ(r.files_after.at(checkpoint_file),
                  "8 " + std::to_string(c.hero_class) + " " + std::to_string(c.hp_after));
        EXPECT_EQ(r.files_after.at(extra_file), "1 3\n0 0\n0 0\n");
        EXPECT_EQ(r.files_after.at(backpack_file), lines_of({21, 3, 22, 0, 0, 0}));
        EXPECT_EQ(r.files_after.at(death_file), "0");
        EXPECT_EQ(r.writes.size(), 1u);
    }
}

// Staying at home with 150 HP: twelve guards at 10 each leave the rogue 30,
// which no one heals or resets. After the twelfth guard the counter grows by
// one with no word printed, and the checkpoint follows.
TEST(Chapter7Golden, StayingHomeThroughTwelveGuards) {
    const RoutePlan plan = chapter7(1, 150, "2", 3);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    int hp = 150;
    Route route = night_and_menu() + inspection() + six_guards(hp);
    EXPECT_EQ(hp, 90);
    route = route + second_wave() + six_guards(hp) + checkpoint();
    EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");
    night_words(r);
    const std::string plain = r.plain();
    EXPECT_NE(plain.find("-Мне кажется с твоей грамотой что-то не так,ты с ней что-то делал?"), std::string::npos);
    EXPECT_NE(plain.find("-Ничего я с ней не делал,с чего ты взял?"), std::string::npos);
    EXPECT_EQ(plain.find(told("meeting")), std::string::npos);

    EXPECT_EQ(r.files_after.at(checkpoint_file), "8 1 30");
    EXPECT_EQ(r.files_after.at(death_file), "4");
    EXPECT_EQ(r.dead_count, 4);
    // The counter first, then the checkpoint; the game goes on.
    ASSERT_EQ(r.writes.size(), 2u);
    EXPECT_EQ(r.writes[0], (SaveFiles{{death_file, "4"}}));
    EXPECT_EQ(r.writes[1].at(checkpoint_file), "8 1 30");
    EXPECT_FALSE(r.end.has_value());
    EXPECT_EQ(r.files_after.at(extra_file), "1 3\n0 0\n0 0\n");
}

// The hero starts with 60 HP: the sixth guard leaves him at exactly 0
// (5 after its first turn, 0 after its second). He lives; the second wave
// does not come, nothing is counted, and the checkpoint holds 0 HP.
TEST(Chapter7Golden, StayHomeExactlyZero) {
    const RoutePlan plan = chapter7(3, 60, "2");
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    int hp = 60;
    const Route guards = six_guards(hp);
    EXPECT_EQ(hp, 0);
    EXPECT_EQ(mismatch(after_last_clear(r.events), night_and_menu() + inspection() + guards + checkpoint()), "");
    EXPECT_NE(r.plain().find(tabs7 + battle_text("hero_hp") + "0\n"), std::string::npos);
    EXPECT_EQ(r.plain().find("Услышав шум"), std::string::npos);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "8 3 0");
    EXPECT_EQ(r.files_after.at(death_file), "0");
    EXPECT_EQ(r.dead_count, 0);
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes[0].size(), 5u);
}

// A swordsman with 15 HP: the first guard leaves 5; in the second battle
// the hero is at 0 after one turn and at -5 after the next, when the
// finishing blow is still printed before his death. The battle counts it.
TEST(Chapter7Golden, StayingHomeAndFallingToTheGuards) {
    const RoutePlan plan = chapter7(2, 15, "2", 1);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
    EXPECT_TRUE(route_faults(plan, r).empty());
    int hp = 15;
    const Route route = night_and_menu() + inspection() + guard(hp) + guard_banner() + ask_zone() + critical() +
                        hero_hp(0) + enemy_hp("guard_hp", 40) + ask_zone() + critical() +
                        generic_finishing() + hero_dies();
    EXPECT_EQ(mismatch(after_last_clear(r.events), route), "");
    EXPECT_EQ(r.files_after.at(death_file), "2");
    EXPECT_EQ(r.dead_count, 2);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "7 2 15");
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes[0], (SaveFiles{{death_file, "2"}}));
}

}  // namespace
