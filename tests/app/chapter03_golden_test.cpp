// Golden routes of chapter 3: every event from the dining hall to the
// checkpoint of chapter 4 (or the death), written out from the chapter's
// script: the corpses searched or not, the mini-bastard kept or not, the
// copper flask or the bronze one, and the heal offer after the hall.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/golden.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs7 = "\t\t\t\t\t\t\t";

// Every throw is 5: the critical roll random(1, 15) is 6 (90 off the enemy),
// random_miss is 1, so the finishing blow comes in the first turn. A
// hobgoblin is finished at once and takes random(1, 10) + random(1, 5) =
// 6 + 2 = 8 from the hero; a dinokhrest (left at 20) is finished too and
// takes random(7, 11) = 8. The hall costs the hero 4 x 8 = 32.
constexpr int every_throw = 5;

std::string backpack_of(std::vector<int> ids) {
    std::string r;
    for (std::size_t i = 0; i < 6; ++i) r += std::to_string(i < ids.size() ? ids[i] : 0) + "\n";
    return r;
}

std::string powder_file(int units) {
    return (units > 0 ? "1 " + std::to_string(units) : std::string("0 0")) + "\n0 0\n0 0\n";
}

// A checkpoint 3, fast reading.
RoutePlan chapter3(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "3 " + std::to_string(hero_class) + " " + std::to_string(hp)},
                  {name_file, name},
                  {backpack_file, backpack_of(std::move(backpack))},
                  {equipment_file, hero_class == 1 ? "2\n0\n0\n0\n" : "1\n0\n0\n0\n"},
                  {extra_file, powder_file(powder)},
                  {death_file, "0"},
                  {setting_file, "1"}};
    plan.typed = "n\ny\n";
    plan.answers = std::move(answers);
    plan.stop_at_checkpoint = 4;
    plan.zone_answer = 1;
    plan.heal_answers = "n";
    plan.battle_dice = [](Draw) { return every_throw; };
    return plan;
}

// The events after the loading screen (its second screen clear).
std::vector<ConsoleEvent> after_loading(const std::vector<ConsoleEvent>& events) {
    int clears = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == ConsoleEvent::Kind::Clear && ++clears == 2)
            return std::vector<ConsoleEvent>(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end());
    return {};
}

Route ask_yn(const std::string& question) {
    return {colour(3), text(question), colour(15), text(" "), read(ReadKind::YesNo)};
}
// The answer typed while the question is still cyan.
Route ask_yn_in_cyan(const std::string& question) {
    return {colour(3), text(question), text(" "), read(ReadKind::YesNo), colour(15)};
}

Route banner(const std::string& b) { return {colour(3), line("\t\t\t\t" + b), colour(15)}; }
Route zone() {
    return {colour(12), text("Куда бить(1-по голове/2-по телу/3-по ногам):"), colour(15), text(" "),
            read(ReadKind::Zone)};
}
Route critical() { return {text(tabs7), colour(0, 12), text("Критический удар!"), colour(15), newline()}; }
Route finish(const std::string& t) { return {colour(4), text(t), colour(15), newline()}; }
Route hobgoblin() {
    return banner("БИТВА С ХОБГОБЛИНОМ") + zone() + critical() +
           finish("БЫСТРОЙ ПОДСЕЧКОЙ ПОВАЛИЛИ ГОБЛИНА НА ЗЕМЛЮ И ОТРУБИЛИ ЕМУ ГОЛОВУ!!!");
}
Route dinokhrest() {
    return banner("БИТВА С ДИНОХРЕСТОМ") + zone() + critical() +
           finish("ОТРУБИВ УШИ ДИНОХРЕСТУ РАЗРУБИЛИ ЕГО НА ПОПОЛАМ!!!");
}

Route extra_list(int powder) {
    return {line(powder > 0 ? "В ячейке №1 Р`льех|Кол:" + std::to_string(powder) : std::string("В ячейке №1 Пусто|Кол:0")),
            line("В ячейке №2 Пусто|Кол:0"), line("В ячейке №3 Пусто|Кол:0")};
}
Route heal_none() { return extra_list(0) + line("Порошок кончился!"); }
Route heal_one(int powder, int hp_after) {
    return extra_list(powder) +
           Route{text("Желаете отхилить 70 HP Р`льехом(" + std::to_string(powder) + ")?(y/n):"),
                 read(ReadKind::HealChar), line("HP героя:" + std::to_string(hp_after)), line("Пополнить ещё хп?(y/n):"),
                 read(ReadKind::HealChar)};
}

Route listing(const std::vector<std::string>& names) {
    Route r;
    for (std::size_t i = 0; i < names.size(); ++i) r = r + line("В ячейке №" + std::to_string(i + 1) + names[i]);
    return r;
}

// Steps 1 to 4: the hall, its battle block (hobgoblin, dinokhrest, two
// hobgoblins), the look around and the corpses question.
Route dining_hall(const Route& heal) {
    return Route{paras(2), punk()} + hobgoblin() + dinokhrest() + hobgoblin() + hobgoblin() + Route{punk()} + heal +
           Route{paras(1)} + ask_yn_in_cyan("Осмотреть трупы на столах(y/n):");
}

Route the_bastard(const Route& shown) {
    return para("На одном из трупов Герой находит:мини-Бастард") + ask_yn("Положить в инвентарь(y/n):") + shown;
}

Route burnt_at_the_door() {
    return Route{paras(1)} + para("За дверью его ждал разъерённый Г`хаш!") +
           Route{colour(0, 12), text("Герой не успел среагировать и благополучно сгорел!!!"), colour(15)};
}

// Steps 5 to 8: the ghash behind the corner door, its empty flask, the chest
// and the question of the copper flask.
Route corner_room_and_chest() {
    return Route{paras(3), text("Обыскав тело Г`хаша герой нашёл "), colour(14), line("ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ"),
                 colour(15), paras(2), line("Одна медная,другая бронзовая"), paras(1)} +
           ask_yn("Взять медную?(y/n):");
}

Route essence_of_flame() {
    return Route{colour(0, 12)} +
           para("Дабы узнать что внутри Герой открывает флягу и в тот же момент ЕССЕНЦИЯ ПЛАМЕНИ обжигает ему голову "
                "до костей и ГЕРОЙ УМИРАЕТ") +
           Route{colour(15)};
}

Route bronze_flask() { return Route{paras(3)} + checkpoint(); }

struct Case {
    const char* name;
    RoutePlan plan;
    Route route;
    std::optional<std::string> checkpoint;  // when it stops there
    std::string backpack;
    std::string extra;
    std::string death_file_after;  // when it ends in a death
};

std::vector<Case> cases() {
    std::vector<Case> c;
    {
        // 240 - 32 = 208, one dose brings him back to 240.
        RoutePlan s = chapter3(2, 240, "Иван", {20, 20}, 2, {"y", "y", "n"});
        s.heal_answers = "yn";
        c.push_back({"swordsman keeps the mini-bastard and takes the bronze flask", s,
                     dining_hall(heal_one(2, 240)) +
                         the_bastard(listing({" Пустая фляга", " Пустая фляга", " Мини-Бастард", " Пусто", " Пусто",
                                              " Пусто"})) +
                         corner_room_and_chest() + bronze_flask(),
                     "4 2 240", backpack_of({20, 20, 3}), powder_file(1), ""});
    }
    {
        // Above the cap after the hall: the offer lists the powder and says
        // nothing more.
        RoutePlan s = chapter3(1, 300, "Ратибор", {21}, 2, {"y", "y", "n"});
        c.push_back({"rogue above his cap keeps the mini-bastard", s,
                     dining_hall(extra_list(2)) +
                         the_bastard(listing({" Ржавые ключи", " Мини-Бастард", " Пусто", " Пусто", " Пусто",
                                              " Пусто"})) +
                         corner_room_and_chest() + bronze_flask(),
                     "4 1 268", backpack_of({21, 3}), powder_file(2), ""});
    }
    {
        RoutePlan s = chapter3(1, 220, "Ратибор", {}, 0, {"y", "n", "y"});
        s.files[death_file] = "1";
        c.push_back({"rogue leaves the mini-bastard and opens the copper flask", s,
                     dining_hall(heal_none()) +
                         the_bastard(listing({" Пусто", " Пусто", " Пусто", " Пусто", " Пусто", " Пусто"})) +
                         corner_room_and_chest() + essence_of_flame(),
                     std::nullopt, "", "", "2"});
    }
    {
        // 252 - 32 lands on the rogue's cap exactly.
        RoutePlan s = chapter3(1, 252, "Ратибор", {}, 3, {"n"});
        c.push_back({"rogue at his cap will not touch the corpses", s,
                     dining_hall(extra_list(3) + line("Вам не нужен порошок!")) + burnt_at_the_door(), std::nullopt,
                     "", "", "1"});
    }
    return c;
}

TEST(Chapter3Golden, EveryRoadFromTheHallToItsEnd) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const RouteResult r = play_route(c.plan);
        EXPECT_EQ(mismatch(after_loading(r.events), c.route), "");
        const std::vector<std::string> faults = route_faults(c.plan, r);
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
        if (c.checkpoint) {
            ASSERT_TRUE(r.stopped_at_checkpoint);
            EXPECT_EQ(r.files_after.at(checkpoint_file), *c.checkpoint);
            EXPECT_EQ(r.files_after.at(name_file), c.plan.files.at(name_file));
            EXPECT_EQ(r.files_after.at(backpack_file), c.backpack);
            EXPECT_EQ(r.files_after.at(equipment_file), c.plan.files.at(equipment_file));
            EXPECT_EQ(r.files_after.at(extra_file), c.extra);
            EXPECT_EQ(r.files_after.at(death_file), "0");
        } else {
            ASSERT_TRUE(r.end.has_value());
            EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
            EXPECT_EQ(r.files_after.at(death_file), c.death_file_after);
            EXPECT_EQ(r.dead_count, std::stoi(c.death_file_after));
            EXPECT_EQ(r.files_after.at(checkpoint_file), c.plan.files.at(checkpoint_file));
            EXPECT_EQ(r.files_after.at(backpack_file), c.plan.files.at(backpack_file));
        }
    }
}

}  // namespace
