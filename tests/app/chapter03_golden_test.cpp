// Golden routes of chapter 3: every event from the dining hall to the
// checkpoint of chapter 4 (or the death), written out from the chapter's
// script: the corpses searched or not, the mini-bastard kept or not, the
// copper flask or the bronze one, and the heal offer after the hall.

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

// Every throw is 5: the critical roll random(1, 15) is 6 (90 off the enemy),
// random_miss is 1, so the finishing blow comes in the first turn. A
// hobgoblin is finished at once and takes random(1, 10) + random(1, 5) =
// 6 + 2 = 8 from the hero; a dinokhrest (left at 20) is finished too and
// takes random(7, 11) = 8. The hall costs the hero 4 x 8 = 32.
//
// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter03_texts", name); }
// The inventory's lines, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }

// A checkpoint 3, fast reading.
RoutePlan chapter3(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    return road_plan({.chapter = 3, .hero_class = hero_class, .hp = hp, .name = name, .backpack = std::move(backpack),
                      .equipment = dagger_or_sword(hero_class), .powder = powder},
                     std::move(answers));
}

Route ask_yn(const std::string& question) {
    return {colour(3), text(question), colour(15), text(" "), read(ReadKind::YesNo)};
}
// The answer typed while the question is still cyan.
Route ask_yn_in_cyan(const std::string& question) {
    return {colour(3), text(question), text(" "), read(ReadKind::YesNo), colour(15)};
}

// The backpack's slots, by the names of what they hold in hero_texts.txt.
Route listing(const std::vector<const char*>& items) {
    Route r;
    for (std::size_t i = 0; i < items.size(); ++i)
        r = r + line(hero_line("slot") + std::to_string(i + 1) + hero_line(items[i]));
    return r;
}

// The dining hall, its battle block (hobgoblin, dinokhrest, two
// hobgoblins), the look around and the corpses question.
Route dining_hall(const Route& heal) {
    return Route{paras(2), punk()} + hobgoblin_felled() + dinokhrest_felled() + hobgoblin_felled() +
           hobgoblin_felled() + Route{punk()} + heal + Route{paras(1)} +
           ask_yn_in_cyan(told("corpses"));
}

Route the_bastard(const Route& shown) {
    return para(told("bastard")) + ask_yn(told("take_it")) + shown;
}

Route burnt_at_the_door() {
    return Route{paras(1)} + para("За дверью его ждал разъерённый Г`хаш!") +
           Route{colour(0, 12), text("Герой не успел среагировать и благополучно сгорел!!!"), colour(15)};
}

// The ghash behind the corner door, its empty flask, the chest
// and the question of the copper flask.
Route corner_room_and_chest() {
    return Route{paras(3), text(told("searched")), colour(14), line(told("flask")),
                 colour(15), paras(2), line(told("two_flasks")), paras(1)} +
           ask_yn(told("copper"));
}

Route essence_of_flame() {
    return Route{colour(0, 12)} +
           para("Дабы узнать что внутри Герой открывает флягу и в тот же момент ЕССЕНЦИЯ ПЛАМЕНИ обжигает ему голову "
                "до костей и ГЕРОЙ УМИРАЕТ") +
           Route{colour(15)};
}

Route bronze_flask() { return Route{paras(3)} + checkpoint(); }

std::vector<ChapterCase> cases() {
    std::vector<ChapterCase> c;
    {
        // 240 - 32 = 208, one dose brings him back to 240.
        RoutePlan s = chapter3(2, 240, "Иван", {20, 20}, 2, {"y", "y", "n"});
        s.heal_answers = "yn";
        c.push_back({"swordsman keeps the mini-bastard and takes the bronze flask", s,
                     dining_hall(heal_one(2, 240)) +
                         the_bastard(listing({"empty_flask", "empty_flask", "bastard", "empty", "empty", "empty"})) +
                         corner_room_and_chest() + bronze_flask(),
                     "4 2 240", backpack_of({20, 20, 3}), extra_of(1), ""});
    }
    {
        // Above the cap after the hall: the offer lists the powder and says
        // nothing more.
        RoutePlan s = chapter3(1, 300, "Ратибор", {21}, 2, {"y", "y", "n"});
        c.push_back({"rogue above his cap keeps the mini-bastard", s,
                     dining_hall(extra_list(2)) +
                         the_bastard(listing({"rusty_keys", "bastard", "empty", "empty", "empty", "empty"})) +
                         corner_room_and_chest() + bronze_flask(),
                     "4 1 268", backpack_of({21, 3}), extra_of(2), ""});
    }
    {
        RoutePlan s = chapter3(1, 220, "Ратибор", {}, 0, {"y", "n", "y"});
        s.files[death_file] = "1";
        c.push_back({"rogue leaves the mini-bastard and opens the copper flask", s,
                     dining_hall(heal_none()) +
                         the_bastard(listing({"empty", "empty", "empty", "empty", "empty", "empty"})) +
                         corner_room_and_chest() + essence_of_flame(),
                     std::nullopt, "", "", "2"});
    }
    {
        // 252 - 32 lands on the rogue's cap exactly.
        RoutePlan s = chapter3(1, 252, "Ратибор", {}, 3, {"n"});
        c.push_back({"rogue at his cap will not touch the corpses", s,
                     dining_hall(extra_list(3) + line(hero_line("no_need"))) + burnt_at_the_door(), std::nullopt,
                     "", "", "1"});
    }
    return c;
}

TEST(Chapter3Golden, EveryRoadFromTheHallToItsEnd) {
    for (const ChapterCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expect_road(c, play_route(c.plan)));
    }
}

}  // namespace
