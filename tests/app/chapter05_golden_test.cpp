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
#include "support/golden.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs7 = "\t\t\t\t\t\t\t";

// Every throw is 5: the critical roll random(1, 15) is 6 (90 off the enemy),
// random_miss is 1, so the finishing blow comes in the first turn. A
// hobgoblin is finished at once and takes random(1, 10) + random(1, 5) =
// 6 + 2 = 8 from the hero; a dinokhrest (left at 20) is finished too and
// takes random(7, 11) = 8. The block costs the hero 4 x 8 = 32.
constexpr int every_throw = 5;

std::string backpack_of(std::vector<int> ids) {
    std::string r;
    for (std::size_t i = 0; i < 6; ++i) r += std::to_string(i < ids.size() ? ids[i] : 0) + "\n";
    return r;
}

std::string powder_file(int units) {
    return (units > 0 ? "1 " + std::to_string(units) : std::string("0 0")) + "\n0 0\n0 0\n";
}

// A checkpoint 5, fast reading.
RoutePlan chapter5(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "5 " + std::to_string(hero_class) + " " + std::to_string(hp)},
                  {name_file, name},
                  {backpack_file, backpack_of(std::move(backpack))},
                  {equipment_file, hero_class == 1 ? "2\n0\n0\n0\n" : "1\n0\n0\n0\n"},
                  {extra_file, powder_file(powder)},
                  {death_file, "0"},
                  {setting_file, "1"}};
    plan.typed = "n\ny\n";
    plan.answers = std::move(answers);
    plan.stop_at_checkpoint = 6;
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
// The powder offered and refused.
Route heal_refused(int powder) {
    return extra_list(powder) + Route{text("Желаете отхилить 70 HP Р`льехом(" + std::to_string(powder) + ")?(y/n):"),
                                      read(ReadKind::HealChar)};
}
Route heal_one(int powder, int hp_after) {
    return extra_list(powder) +
           Route{text("Желаете отхилить 70 HP Р`льехом(" + std::to_string(powder) + ")?(y/n):"),
                 read(ReadKind::HealChar), line("HP героя:" + std::to_string(hp_after)), line("Пополнить ещё хп?(y/n):"),
                 read(ReadKind::HealChar)};
}

// Steps 1 to 4: the lit room, its battle block (hobgoblin, two
// dinokhrests, hobgoblin), the bodies and the menu over the ghash.
Route to_the_ghash(const Route& heal) {
    return Route{paras(3), punk()} + hobgoblin() + dinokhrest() + dinokhrest() + hobgoblin() + Route{punk()} + heal +
           Route{paras(1), colour(3), line("1-Проверить жив или нет."), line("2-Осмотреть труп."), colour(15), text(" "),
                 read(ReadKind::Menu)};
}

Route neck_wrung() {
    return {paras(1),
            colour(2, 12),
            line("И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ."),
            colour(15),
            line("Обыскав его,находите полную флягу горючей смеси.НАКОНЕЦ-ТО!!!Осталось только отнести "
                 "охотнику...или нет...")};
}

Route bitten_and_burnt() { return {colour(4), paras(1), newline(), colour(15), newline()}; }

struct Case {
    const char* name;
    RoutePlan plan;
    Route route;
    std::optional<std::string> checkpoint;
    std::string backpack;
    std::string extra;
    std::string death_file_after;
};

std::vector<Case> cases() {
    std::vector<Case> c;
    {
        // 240 - 32 = 208, one dose back to 240.
        RoutePlan s = chapter5(2, 240, "Иван", {20}, 1, {"1"});
        s.heal_answers = "yn";
        c.push_back({"swordsman wrings the living ghash's neck", s,
                     to_the_ghash(heal_one(1, 240)) + neck_wrung() + checkpoint(), "6 2 240", backpack_of({20, 23}),
                     powder_file(0), ""});
    }
    c.push_back({"rogue leaves the body alone", chapter5(1, 220, "Ратибор", {21, 3}, 0, {"3"}),
                 to_the_ghash(heal_none()) + checkpoint(), "6 1 188", backpack_of({21, 3}), powder_file(0), ""});
    {
        RoutePlan s = chapter5(2, 240, "Иван", {}, 2, {"2"});
        s.files[death_file] = "3";
        c.push_back({"swordsman examines the body", s, to_the_ghash(heal_refused(2)) + bitten_and_burnt(),
                     std::nullopt, "", "", "4"});
    }
    return c;
}

TEST(Chapter5Golden, EveryRoadFromTheLitRoomToItsEnd) {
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
    const Route route = Route{paras(3), punk()} + banner("БИТВА С ХОБГОБЛИНОМ") + zone() +
                        Route{text(tabs7), colour(4), line("HP героя:0|Герой мёртв!")};
    EXPECT_EQ(mismatch(after_loading(r.events), route), "");
    EXPECT_EQ(r.files_after.at(death_file), "1");
    EXPECT_EQ(r.dead_count, 1);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "5 1 1");
    EXPECT_TRUE(route_faults(plan, r).empty());
}

}  // namespace
