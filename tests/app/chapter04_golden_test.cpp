// Golden routes of chapter 4: every event from the dark corridor to the
// checkpoint of chapter 5 (or the death), written out from the chapter's
// script: the bukhalts cut down at once, or the talk and the three deals
// (the sword for the book, the genocide and the chest, the refusal).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/chapter_cases.h"
#include "support/checkpoint_plans.h"
#include "support/golden.h"
#include "support/route_fixture.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

// Every throw is 5: the critical roll random(1, 15) is 6, so each bukhalt
// (40) loses 90; random_miss is 1, so the generic finishing blow follows,
// and its text is random(1, 8) = 6. The bukhalts take 1 HP each.
//
// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter04_texts", name); }
// The inventory's and the powder's lines, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }

// A checkpoint 4, fast reading.
RoutePlan chapter4(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    return road_plan({.chapter = 4, .hero_class = hero_class, .hp = hp, .name = name, .backpack = std::move(backpack),
                      .equipment = dagger_or_sword(hero_class), .powder = powder},
                     std::move(answers));
}

// One battle with the bukhalts: the hero is left with `hp`.
Route bukhalts(int hp) {
    return battle_banner("bukhalts") + ask_zone() + critical() + generic_finishing() + hero_hp(hp) +
           Route{text("\t\t\t\t\t\t"), colour(12, 2), text(battle_text("bukhalts_die")), colour(15), newline()};
}
// The battle block of six battles with the bukhalts from `hp` on.
Route six_bukhalts(int hp, const Route& heal) {
    Route r{punk()};
    for (int i = 1; i <= 6; ++i) r = r + bukhalts(hp - i);
    return r + punk() + heal;
}

// The dark corridor, the archive, the greeting and the question,
// typed in cyan.
Route to_the_question() {
    return Route{punk()} + para(told("step")) + newline() + para(told("another_step")) + newline() +
           para(told("few_steps")) +
           Route{paras(1), key(), paras(1), colour(14), line(told("archive")), colour(15), paras(1)} +
           para(told("eldest")) +
           Route{key(), paras(3), punk(), colour(3),
                 text(told("kill_or_talk")), text(" "), read(ReadKind::YesNo),
                 colour(15)};
}

Route needless_victims(int hp, const Route& heal) {
    return six_bukhalts(hp, heal) + Route{colour(0, 12), text(told("needless")), colour(14),
                                          newline(), text(told("needed")), colour(15),
                                          newline()};
}

// The talk, the book read in grey, the deal offered.
Route the_deal() {
    return {paras(4),
            colour(7),
            paras(1),
            colour(15),
            paras(2),
            punk(),
            colour(3),
            line(told("sword_for_book")),
            line(told("kill_all")),
            line(told("walk_on")),
            colour(15),
            text(" "),
            read(ReadKind::Menu)};
}

Route sword_for_the_book(bool sword_in_backpack) {
    Route r = para(told("handed_over"));
    if (sword_in_backpack) r = r + text(hero_line("removed") + "\n\n");
    return r;
}

Route genocide(int hp, const Route& heal) {
    return para("Херой медленно достал меч из ножен...") +
           Route{colour(2, 12), line(told("genocide")), colour(15)} + six_bukhalts(hp, heal) +
           Route{paras(1), text("Возможно там грамоты, нужно его открыть..."), text("Открыв сундук герой видит:"),
                 colour(14),
                 line(told("chest")),
                 colour(15), paras(1)};
}

Route paper_knife() { return {colour(12), paras(3), colour(15)}; }

// The empty line after every road that lives, and the checkpoint.
Route chapter_end() { return Route{newline()} + checkpoint(); }

std::vector<ChapterCase> cases() {
    std::vector<ChapterCase> c;
    c.push_back({"swordsman cuts the bukhalts down at once", chapter4(2, 240, "Иван", {20}, 0, {"y"}),
                 to_the_question() + needless_victims(240, heal_none()) + chapter_end(), "5 2 234",
                 backpack_of({20}), extra_of(0), ""});
    c.push_back({"rogue gives a sword he does not carry for the book", chapter4(1, 220, "Ратибор", {3}, 2, {"n", "1"}),
                 to_the_question() + the_deal() + sword_for_the_book(false) + chapter_end(), "5 1 220",
                 backpack_of({3, 22}), extra_of(2), ""});
    c.push_back({"swordsman with a sword in the backpack gives it for the book",
                 chapter4(2, 200, "Иван", {20, 1}, 0, {"n", "1"}),
                 to_the_question() + the_deal() + sword_for_the_book(true) + chapter_end(), "5 2 200",
                 backpack_of({20, 22}), extra_of(0), ""});
    {
        // 220 - 6 = 214, one dose back to the rogue's 220; the last unit gone.
        RoutePlan s = chapter4(1, 220, "Ратибор", {}, 1, {"n", "2"});
        s.heal_answers = "yn";
        c.push_back({"rogue takes the book and kills them all", s,
                     to_the_question() + the_deal() + genocide(220, heal_one(1, 220)) + chapter_end(), "5 1 220",
                     backpack_of({}), extra_of(0), ""});
    }
    {
        RoutePlan s = chapter4(2, 240, "Иван", {20}, 2, {"n", "3"});
        s.files[death_file] = "7";
        c.push_back({"swordsman refuses the deal and turns his back", s,
                     to_the_question() + the_deal() + paper_knife(), std::nullopt, "", "", "8"});
    }
    return c;
}

TEST(Chapter4Golden, EveryRoadFromTheCorridorToItsEnd) {
    for (const ChapterCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expect_road(c, play_route(c.plan)));
    }
}

}  // namespace
