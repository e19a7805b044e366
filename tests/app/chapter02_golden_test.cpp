// Golden routes of chapter 2: every event from the stage title to the
// checkpoint of chapter 3 (or the death), written out from the chapter's
// script, for each of its roads: the goblins on the road, the sentries by
// class, the rusty door, the store room, both doors and the hole.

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

const std::string tabs3 = "\t\t\t";

// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter02_texts", name); }
// The inventory's lines, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }
const std::string tabs7 = "\t\t\t\t\t\t\t";
const std::string tabs9 = "\t\t\t\t\t\t\t\t\t";

// Every throw is 5: the critical roll random(1, 15) is 6 (90 off the enemy),
// random_miss is 1, so the finishing blow comes in the first turn. A
// hobgoblin (90) is finished at once and takes random(1, 10) + random(1, 5)
// = 6 + 2 = 8 from the hero; a dinokhrest (110, left at 20) is finished too
// and takes random(7, 11) = 8. The hopeless fight at the door takes
// random(10, 30) = 15 a turn from its pool of 50, and the loading tip is 6.
//
// A checkpoint 2: the hero of the class with his HP, fast reading.
RoutePlan chapter2(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    // The class picks the weapon through weapon_of, so a row gives only class, HP, name, backpack,
    // powder and answers. Rows that need dose answers, a stone move or an earlier death count set
    // heal_answers, stone_answer or files on the returned plan before storing it.
    return road_plan({.chapter = 2, .hero_class = hero_class, .hp = hp, .name = name, .backpack = std::move(backpack),
                      .equipment = weapon_of(hero_class), .powder = powder},
                     std::move(answers));
}

// The phrase stands within a single narration paragraph (no line end
// between it and the paragraph's key wait).
bool within_a_paragraph(const std::vector<ConsoleEvent>& events, const std::string& phrase) {
    // Writing the bound as i + 1 < size keeps events[i + 1] valid and also copes with an empty
    // list, where size() - 1 would wrap around to a huge unsigned value.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        const ConsoleEvent& e = events[i];
        if (e.kind != ConsoleEvent::Kind::Text) continue;
        const std::size_t at = e.text.find(phrase);
        if (at == std::string::npos) continue;
        // The first text event holding the phrase decides the result, and later ones are not
        // looked at. A line end before the phrase is allowed; one after it, or a next event that
        // is not a key wait, gives false.
        return events[i + 1].kind == ConsoleEvent::Kind::Key && e.text.find('\n', at) == std::string::npos;
    }
    return false;
}

// --- questions -----------------------------------------------------------

Route ask_yn(const std::string& question) {
    // The question is in colour 3, and colour 15 comes back before the space and the read, so the
    // answer is typed in the normal colour. ask_menu has the same shape and differs only in the
    // kind of read expected.
    return {colour(3), text(question), colour(15), text(" "), read(ReadKind::YesNo)};
}
Route ask_menu(const std::string& question) {
    return {colour(3), text(question), colour(15), text(" "), read(ReadKind::Menu)};
}

// --- the chapter's pieces ----------------------------------------------------

Route stage_title() { return {colour(14), text(tabs3 + told("stage") + "\n"), colour(15)}; }

Route the_road() {
    return Route{paras(2), newline()} + para(told("sounds")) + ask_yn(told("stand"));
}

// Standing in their way: four lines (three of them told freely), three
// hobgoblins, the heal offer, the loot.
Route road_fight(const Route& heal) {
    return Route{until("\n"), until("\n"), until("\n"), line(told("thieves")), punk()} +
           hobgoblin_felled() + hobgoblin_felled() + hobgoblin_felled() + Route{punk()} + heal +
           Route{line(told("loot")), line(told("trinkets") + told("keys_and_powder")), line(told("charters"))};
}
Route road_wait() {
    return {line(told("wait")), line(told("waited"))};
}

// What follows depends on the class: the swordsman (2) goes on to sentries_cut, the rogue (1) and
// the fishman (3) to sentries_talked, while the tramp (0) and the creator (4) come straight to the
// inventory question.
Route cave_in_sight() { return {paras(2), punk()}; }

// The swordsman cuts the sentries down: no dashes before the heal offer.
Route sentries_cut(const Route& heal) {
    return Route{punk()} + hobgoblin_felled() + hobgoblin_felled() + heal +
           Route{punk(), line(told("sentries"))};
}
// The rogue and the fishman talk their way past them.
Route sentries_talked(const std::string& name) {
    return Route{line(told("hands_up") + " " + name + " " + told("talks")), punk(), paras(3), punk()} +
           para(told("conferred")) + Route{colour(12), paras(1), colour(15), paras(2)} +
           Route{text("Вам это удалось и воспользовавшись ситуацией "), colour(12, 2), line(told("cut_throats")),
                 colour(15), paras(1)};
}

Route inventory_question() { return ask_yn(told("inventory")); }
// The backpack's slots, by the names of what they hold in hero_texts.txt.
Route listing(const std::vector<const char*>& items) {
    Route r;
    for (std::size_t i = 0; i < items.size(); ++i)
        r = r + line(hero_line("slot") + std::to_string(i + 1) + hero_line(items[i]));
    return r;
}

Route rusty_door() {
    return Route{paras(1), colour(3)} + para("Попробовать открыть?(y/n):") +
           Route{colour(15), text(" "), read(ReadKind::YesNo)};
}
Route door_opens() { return para(told("door_opens")); }
// Not now: two paragraphs, a hobgoblin and a dinokhrest, no heal offer.
Route door_later() { return Route{paras(2), punk()} + hobgoblin_felled() + dinokhrest_felled() + Route{punk()}; }

// No single bunch of keys: waiting at the door, two hobgoblins, the five
// dinokhrests (15 a turn off the pool of 50) and the end of the game.
Route waiting_at_the_door(bool steps_heard) {
    const Route ask = ask_zone_bare(battle_text("zone"));
    Route r{line("Дверь не поддалась.Герой решает подождать когда кто нибудь выйдет."),
            line(told("where_to_wait")), read(ReadKind::Number)};
    if (steps_heard) r = r + para(told("steps_heard"));
    return r + para(told("door_burst")) + Route{punk()} +
           hobgoblin_felled() + hobgoblin_felled() + Route{punk()} +
           para(" Пока герой был увлечён боем из-за двери показались 5 рож Динохрестов") + ask + hero_hp(35) + ask +
           hero_hp(20) + ask + hero_hp(5) + ask +
           Route{text(tabs7 + "\n"), colour(0, 12), line(battle_text("dead_try_again")), colour(15), newline(),
                 newline(), colour(0, 12), text("Лучше так чем в плену у гоблинов."), colour(15), newline(),
                 colour(0, 12), line("Конец игры."), colour(15)};
}

// Takes the place of the rusty door for classes other than the swordsman, and asks nothing, so
// their answer lists go from the inventory question straight to the store menu.
Route torch() { return {paras(1)}; }

Route into_the_den() {
    return Route{paras(1), key(), paras(1), key(), paras(1), key(),
                 text(told("leap_out")), colour(12, 2), line(told("slain")), colour(15), key()} +
           para(told("room")) + Route{paras(2), key()};
}

Route store_menu() { return ask_menu(told("store")); }
Route wardrobe_look() { return {paras(1), key(), paras(1), key(), paras(1), key()}; }
Route floor_look() { return {paras(1), key(), paras(1), key()}; }
Route wardrobe_noticed() { return {colour(7), paras(2), colour(15)}; }

// Along the edge: five paragraphs, key waits after the last two.
Route along_the_edge() { return {paras(3), paras(1), key(), paras(1), key()}; }

Route left_door() {
    return para(told("left_door")) + Route{paras(2)} + para(told("edge")) +
           Route{colour(3), line(told("edge_or_leap")), colour(15), text(" "),
                 read(ReadKind::Menu)};
}

// The chest behind the left door; `flask`: nothing when it stays shut.
Route chest(const std::string& open_q, const std::string& flask_q, std::optional<bool> flask) {
    Route r = ask_yn(open_q);
    if (!flask) return r;
    r = r + line(told("flask_seen")) + ask_yn(flask_q);
    if (!*flask) r = r + line("Вы с недоверием смотрите на флягу и ложите на место...");
    return r;
}
Route left_chest(std::optional<bool> flask) {
    return along_the_edge() + para(told("chest_seen")) +
           chest(told("open_chest"), told("flask"), flask) +
           line(told("to_the_right"));
}

// The stones, each move the same, from the pool down; `dies` when the last
// move takes it below 0.
Route stones(int pool, int move, int moves, bool dies) {
    static const char* const first[] = {"stone_head", "stone_back", "stone_limbs", "stone_buttocks"};
    static const int loss[] = {50, 40, 20, 30};
    const Route ask{colour(4), text(battle_text("stone_question")), colour(15), read(ReadKind::StoneMove)};
    Route r;
    for (int i = 0; i < moves; ++i) {
        r = r + ask;
        if (move >= 1 && move <= 4) {
            pool -= loss[move - 1];
            const std::string name = first[move - 1];
            r = r + Route{line(battle_text(name)), text(tabs7), colour(15, 12), text(battle_text(name + "_damage")),
                          colour(15)};
        }
        if (dies && i + 1 == moves)
            return r + Route{text(tabs7 + "\n"), colour(0, 12), line(battle_text("stone_death")),
                             colour(15)};
        r = r + line(tabs9 + battle_text("hero_hp") + std::to_string(pool));
    }
    return r;
}

// The jump behind the left door: counted before the stones are hit.
Route counted_fall() {
    // The death is already counted when the stones begin, so the row expects one more death
    // whatever the stones do.
    return Route{colour(4)} + para("Герой рискнул перепрыгнуть через тьму но...") + para("Он сорвался!!!") +
           Route{colour(15), punk()};
}

Route two_doors() { return ask_menu(told("two_doors")); }
Route two_doors_hole() {
    return Route{paras(2), colour(3), line("Герой...(1-Обошёл по краю/2-Перепрыгнул)"), colour(15), text(" "),
                 read(ReadKind::Menu)};
}
Route two_doors_chest(std::optional<bool> flask) {
    return along_the_edge() + para("Пройдя пару шагов слева от себя он увидел сундук,а справа проход.") +
           chest(told("open_chest_asked"), told("flask_asked"), flask) +
           line(told("look_right"));
}
// The jump on this way is not counted.
Route uncounted_fall() {
    return Route{colour(4)} + para("Герой рискнул перепрыгнуть через тьму но, он сорвался!!!") + Route{colour(15), punk()};
}
Route next_room() { return para(told("next_room")); }
Route behind_the_wardrobe() { return {paras(3)}; }

// --- the table of routes ---------------------------------------------------

std::vector<ChapterCase> cases() {
    std::vector<ChapterCase> c;
    {
        // The swordsman with the keys uses them; the wardrobe looked at twice,
        // the left door, along the edge, the flask taken.
        RoutePlan s = chapter2(2, 240, "Иван", {20}, 1, {"y", "y", "y", "y", "1", "1", "1", "1", "y", "y"});
        s.heal_answers = "yn";
        c.push_back({"swordsman opens the door with the keys", s,
                     stage_title() + the_road() + road_fight(heal_one(1, 240)) + cave_in_sight() +
                         sentries_cut(heal_one(2, 240)) + inventory_question() +
                         listing({"empty_flask", "rusty_keys", "empty", "empty", "empty", "empty"}) +
                         rusty_door() + ask_yn(told("keys")) + text(hero_line("removed") + "\n\n") + door_opens() +
                         into_the_den() + store_menu() + wardrobe_look() + store_menu() + wardrobe_look() +
                         wardrobe_noticed() + two_doors() + two_doors_hole() + two_doors_chest(true) + next_room() +
                         checkpoint(),
                     "3 2 240", backpack_of({20, 20}), extra_of(4), "0"});
    }
    c.push_back({"swordsman keeps the keys and goes behind the wardrobe",
                 chapter2(2, 240, "Иван", {}, 0, {"y", "n", "y", "n", "2", "2", "2"}),
                 stage_title() + the_road() + road_fight(heal_none()) + cave_in_sight() +
                     sentries_cut(heal_refused(2)) + inventory_question() + rusty_door() +
                     ask_yn(told("keys")) + door_opens() + into_the_den() + store_menu() + floor_look() +
                     store_menu() + floor_look() + wardrobe_noticed() + two_doors() + behind_the_wardrobe() +
                     checkpoint(),
                 "3 2 200", backpack_of({21}), extra_of(2), "0"});
    c.push_back({"swordsman leaves the door till night and keeps away from the flask",
                 chapter2(2, 240, "Иван", {}, 0, {"n", "n", "n", "1", "3", "1", "y", "n"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_cut(heal_none()) +
                     inventory_question() + rusty_door() + door_later() + into_the_den() + store_menu() +
                     wardrobe_look() + store_menu() + left_door() + left_chest(false) + checkpoint(),
                 "3 2 208", backpack_of({}), extra_of(0), "0"});
    // Without keys the swordsman waits; only 1 and 2 hear the steps. A word
    // hears none, and the rest of its line is dropped: the battles' zone
    // questions read afresh.
    for (const auto& [place, steps_heard] : {std::pair{"1", true}, std::pair{"2", true}, std::pair{"0", false},
                                             std::pair{"кусты 2", false}}) {
        RoutePlan s = chapter2(2, 240, "Иван", {}, 0, {"n", "y", "y", place});
        s.files[death_file] = "2";
        c.push_back({"swordsman without keys waits at the door", s,
                     stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_cut(heal_none()) +
                         inventory_question() +
                         listing({"empty", "empty", "empty", "empty", "empty", "empty"}) + rusty_door() +
                         waiting_at_the_door(steps_heard),
                     std::nullopt, "", "", "3", EndKind::CountedDeath});
    }
    c.push_back({"swordsman with two bunches of keys waits elsewhere",
                 chapter2(2, 240, "Иван", {21}, 0, {"y", "n", "y", "7"}),
                 stage_title() + the_road() + road_fight(heal_none()) + cave_in_sight() +
                     sentries_cut(heal_refused(2)) + inventory_question() + rusty_door() + waiting_at_the_door(false),
                 std::nullopt, "", "", "1", EndKind::CountedDeath});
    {
        // The rogue takes one dose after the road; the chest stays shut.
        RoutePlan s = chapter2(1, 220, "Ратибор", {}, 1, {"y", "n", "3", "1", "n"});
        s.heal_answers = "yn";
        c.push_back({"rogue stands in their way and leaves the chest shut", s,
                     stage_title() + the_road() + road_fight(heal_one(1, 220)) + cave_in_sight() +
                         sentries_talked("Ратибор") + inventory_question() + torch() + into_the_den() + store_menu() +
                         left_door() + left_chest(std::nullopt) + checkpoint(),
                     "3 1 220", backpack_of({21}), extra_of(2), "0"});
    }
    c.push_back({"fishman looks into the backpack and stops at the hole",
                 chapter2(3, 250, "Bob", {20}, 0, {"n", "y", "3", "3"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Bob") +
                     inventory_question() +
                     listing({"empty_flask", "empty", "empty", "empty", "empty", "empty"}) + torch() +
                     into_the_den() + store_menu() + left_door() + checkpoint(),
                 "3 3 250", backpack_of({20}), extra_of(0), "0"});
    {
        // The jump behind the left door is a death even for the rogue who
        // lands on exactly nothing: 200 less four blows of 50.
        RoutePlan s = chapter2(1, 220, "Ратибор", {}, 0, {"n", "n", "3", "2"});
        s.stone_answer = 1;
        c.push_back({"rogue jumps the hole behind the left door and lands on nothing", s,
                     stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Ратибор") +
                         inventory_question() + torch() + into_the_den() + store_menu() + left_door() +
                         counted_fall() + stones(200, 1, 4, false) + newline(),
                     std::nullopt, "", "", "1", EndKind::CountedDeath});
    }
    {
        // Counted once only, though the stones kill him too: 250 less seven
        // blows of 40 goes below 0.
        RoutePlan s = chapter2(3, 250, "Bob", {}, 0, {"n", "n", "3", "2"});
        s.files[death_file] = "4";
        s.stone_answer = 2;
        c.push_back({"fishman jumps the hole behind the left door and breaks on the stones", s,
                     stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Bob") +
                         inventory_question() + torch() + into_the_den() + store_menu() + left_door() +
                         counted_fall() + stones(250, 2, 7, true),
                     std::nullopt, "", "", "5", EndKind::CountedDeath});
    }
    {
        // The tramp (a pool of 0) survives the stones by not hitting them.
        RoutePlan s = chapter2(0, 10, "Ратибор", {}, 0, {"n", "n", "2", "1", "1", "2"});
        s.stone_answer = 5;
        c.push_back({"tramp falls on the way of the two doors and lives", s,
                     stage_title() + the_road() + road_wait() + cave_in_sight() + inventory_question() + torch() +
                         into_the_den() + store_menu() + floor_look() + store_menu() + wardrobe_look() +
                         wardrobe_noticed() + two_doors() + two_doors_hole() + uncounted_fall() +
                         stones(0, 5, 1, false) + newline() + next_room() + checkpoint(),
                     "3 0 10", backpack_of({}), extra_of(0), "0"});
    }
    {
        RoutePlan s = chapter2(0, 10, "Ратибор", {}, 0, {"n", "n", "2", "1", "1", "2"});
        s.files[death_file] = "3";
        s.stone_answer = 1;
        c.push_back({"tramp falls on the way of the two doors and dies uncounted", s,
                     stage_title() + the_road() + road_wait() + cave_in_sight() + inventory_question() + torch() +
                         into_the_den() + store_menu() + floor_look() + store_menu() + wardrobe_look() +
                         wardrobe_noticed() + two_doors() + two_doors_hole() + uncounted_fall() +
                         stones(0, 1, 1, true),
                     std::nullopt, "", "", "3", EndKind::UncountedDeath});
    }
    {
        RoutePlan s = chapter2(1, 220, "Ратибор", {}, 0, {"n", "n", "1", "2", "1", "2"});
        s.stone_answer = 1;
        c.push_back({"rogue falls on the way of the two doors and lands on nothing", s,
                     stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Ратибор") +
                         inventory_question() + torch() + into_the_den() + store_menu() + wardrobe_look() +
                         store_menu() + floor_look() + wardrobe_noticed() + two_doors() + two_doors_hole() +
                         uncounted_fall() + stones(200, 1, 4, false) + newline() + next_room() + checkpoint(),
                     "3 1 220", backpack_of({}), extra_of(0), "0"});
    }
    c.push_back({"creator stops at the hole of the two doors",
                 chapter2(4, 99999, "Vuviviz", {}, 0, {"n", "n", "1", "2", "1", "3"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + inventory_question() + torch() +
                     into_the_den() + store_menu() + wardrobe_look() + store_menu() + floor_look() +
                     wardrobe_noticed() + two_doors() + two_doors_hole() + next_room() + checkpoint(),
                 "3 4 99999", backpack_of({}), extra_of(0), "0"});
    c.push_back({"rogue walks the edge of the two doors and leaves the chest shut",
                 chapter2(1, 220, "Ратибор", {}, 0, {"n", "n", "2", "2", "1", "1", "n"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Ратибор") +
                     inventory_question() + torch() + into_the_den() + store_menu() + floor_look() + store_menu() +
                     floor_look() + wardrobe_noticed() + two_doors() + two_doors_hole() +
                     two_doors_chest(std::nullopt) + next_room() + checkpoint(),
                 "3 1 220", backpack_of({}), extra_of(0), "0"});
    c.push_back({"fishman takes the flask on the way of the two doors",
                 chapter2(3, 250, "Bob", {}, 0, {"n", "n", "1", "1", "1", "1", "y", "y"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Bob") +
                     inventory_question() + torch() + into_the_den() + store_menu() + wardrobe_look() + store_menu() +
                     wardrobe_look() + wardrobe_noticed() + two_doors() + two_doors_hole() + two_doors_chest(true) +
                     next_room() + checkpoint(),
                 "3 3 250", backpack_of({20}), extra_of(3), "0"});
    c.push_back({"creator leaves the flask on the way of the two doors",
                 chapter2(4, 99999, "Oru", {}, 0, {"n", "n", "2", "2", "1", "1", "y", "n"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + inventory_question() + torch() +
                     into_the_den() + store_menu() + floor_look() + store_menu() + floor_look() +
                     wardrobe_noticed() + two_doors() + two_doors_hole() + two_doors_chest(false) + next_room() +
                     checkpoint(),
                 "3 4 99999", backpack_of({}), extra_of(0), "0"});
    c.push_back({"tramp says 3 at the two doors and goes behind the wardrobe",
                 chapter2(0, 10, "Ратибор", {}, 0, {"n", "n", "1", "2", "3"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + inventory_question() + torch() +
                     into_the_den() + store_menu() + wardrobe_look() + store_menu() + floor_look() +
                     wardrobe_noticed() + two_doors() + behind_the_wardrobe() + checkpoint(),
                 "3 0 10", backpack_of({}), extra_of(0), "0"});
    c.push_back({"fishman takes the flask behind the left door",
                 chapter2(3, 250, "Bob", {}, 0, {"n", "n", "2", "3", "1", "y", "y"}),
                 stage_title() + the_road() + road_wait() + cave_in_sight() + sentries_talked("Bob") +
                     inventory_question() + torch() + into_the_den() + store_menu() + floor_look() + store_menu() +
                     left_door() + left_chest(true) + checkpoint(),
                 "3 3 250", backpack_of({20}), extra_of(3), "0"});
    return c;
}

TEST(Chapter2Golden, EveryRoadFromTheTitleToItsEnd) {
    // All roads run in one test, and the trace adds the row's name to a failure message. A fatal
    // failure in expect_road stops the whole loop, so the rows after it are not played.
    for (const ChapterCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const RouteResult r = play_route(c.plan);
        ASSERT_NO_FATAL_FAILURE(expect_road(c, r));
        // Paragraphs matched by paras are only counted, so their wording is not compared by the
        // route. This pins one phrase common to all the roads and checks that no line end splits
        // it from its key wait.
        EXPECT_TRUE(within_a_paragraph(r.events, "рож 5,возможно"));
        // A death here leaves the powder as it was, too.
        if (!c.checkpoint) {
            // Rows that end in death give an empty string for the powder, so the file is compared
            // with the plan's own starting content instead. at() throws if either side lacks the
            // file, so a lost file fails the test too.
            EXPECT_EQ(r.files_after.at(extra_file), c.plan.files.at(extra_file));
        }
    }
}

}  // namespace
