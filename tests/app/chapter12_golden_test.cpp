// Golden routes of chapter 12: the last miles to the mountains and the bear
// at the cave mouth, told one way for the swordsman, another for the rogue,
// and not at all for the tramp, the fishman and the creator. Every event
// from the first paragraph to the checkpoint of chapter 13.
//
// The dice give 5 at every throw and the zone answer is 2: a critical blow
// (90) every turn, and the bear's attack random(1, 7) = 6.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/golden.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs4 = "\t\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";

std::string lines_of(const std::vector<int>& ids) {
    std::string r;
    for (int id : ids) r += std::to_string(id) + "\n";
    return r;
}

std::string extra_of(int powder) {
    return (powder > 0 ? "1 " + std::to_string(powder) : std::string("0 0")) + "\n0 0\n0 0\n";
}

std::string weapon_of(int hero_class) {
    switch (hero_class) {
    case 1: return lines_of({2, 0, 0, 0});
    case 2:
    case 3: return lines_of({1, 0, 0, 0});
    default: return lines_of({0, 0, 0, 0});
    }
}

RoutePlan chapter12(int hero_class, int hp, int powder) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "12 " + std::to_string(hero_class) + " " + std::to_string(hp)},
                  {name_file, "Ратибор"},
                  {backpack_file, lines_of({20, 22, 0, 0, 0, 0})},
                  {equipment_file, weapon_of(hero_class)},
                  {extra_file, extra_of(powder)},
                  {setting_file, "1"},
                  {death_file, "0"}};
    plan.typed = "n\ny\n";
    plan.stop_at_checkpoint = 13;
    plan.zone_answer = 2;
    plan.heal_answers = "yn";
    plan.battle_dice = [](Draw) { return 5; };
    return plan;
}

std::vector<ConsoleEvent> after_load(const std::vector<ConsoleEvent>& events) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == ConsoleEvent::Kind::Clear) from = i + 1;
    return {events.begin() + static_cast<std::ptrdiff_t>(from), events.end()};
}

// The line that the n-th key wait (1-based) ends.
std::string before_key(const std::vector<ConsoleEvent>& events, int n) {
    int k = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != ConsoleEvent::Kind::Key || ++k != n) continue;
        if (i == 0 || events[i - 1].kind != ConsoleEvent::Kind::Text) return "";
        const std::string& t = events[i - 1].text;
        const std::size_t end = t.rfind('\n');
        return end == std::string::npos ? t : t.substr(end + 1);
    }
    return "";
}

Route ask_zone() {
    return {colour(12), text("Куда бить(1-по голове/2-по телу/3-по ногам):"), colour(15), text(" "),
            read(ReadKind::Zone)};
}
Route critical() { return {text(tabs7), colour(0, 12), text("Критический удар!"), colour(15), newline()}; }

// The bear, 200: 110, 20, then -70 and its death line, with no tabs before
// it. The bear has no finishing blow. The hero loses 6 a turn.
Route bear(int hp) {
    return Route{colour(3), line(tabs4 + "БИТВА С МЕДВЕДЕМ!"), colour(15)} + ask_zone() + critical() +
           Route{line(tabs7 + "HP героя:" + std::to_string(hp - 6)), line(tabs7 + "HP монстра: 110")} + ask_zone() +
           critical() +
           Route{line(tabs7 + "HP героя:" + std::to_string(hp - 12)), line(tabs7 + "HP монстра: 20")} + ask_zone() +
           critical() +
           Route{line(tabs7 + "HP героя:" + std::to_string(hp - 18)), colour(12), text("Зарубил медведя!"),
                 colour(15), newline()};
}

// The four closing paragraphs, told to every class, and the checkpoint.
Route into_the_cave() { return Route{paras(4)} + checkpoint(); }

TEST(Chapter12Golden, SwordsmanPassesTheCarvingAndFightsTheBear) {
    const RoutePlan plan = chapter12(2, 240, 1);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // 240 - 18 = 222; the one dose brings the hero back to 240 and empties
    // the powder's slot.
    const Route route = Route{paras(4)} + para("А вот и горы,наконец-то!") + paras(3) + punk() + bear(240) +
                        Route{punk(), line("В ячейке №1 Р`льех|Кол:1"), line("В ячейке №2 Пусто|Кол:0"),
                              line("В ячейке №3 Пусто|Кол:0"), text("Желаете отхилить 70 HP Р`льехом(1)?(y/n):"),
                              read(ReadKind::HealChar), line("HP героя:240"), line("Пополнить ещё хп?(y/n):"),
                              read(ReadKind::HealChar)} +
                        into_the_cave();
    EXPECT_EQ(mismatch(after_load(r.events), route), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "13 2 240");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(0));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
}

TEST(Chapter12Golden, RogueClimbsForPowderAndThrowsHisDagger) {
    const RoutePlan plan = chapter12(1, 200, 0);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // No battle and no heal offer: three paragraphs in the wood, four at
    // the cave, then the closing four.
    const Route route =
        Route{paras(3)} + para("А вот и горы,наконец-то!") + paras(2) +
        para("Среагировав быстрее чем Мол успела понять всю опасность ситуации,метнул кинжал свой промеж глаз "
             "медведю!") +
        into_the_cave();
    const std::vector<ConsoleEvent> events = after_load(r.events);
    EXPECT_EQ(mismatch(events, route), "");
    // The cave sentence is broken after "не ", blank included.
    EXPECT_TRUE(before_key(events, 5).ends_with("не ")) << before_key(events, 5);
    EXPECT_TRUE(before_key(events, 6).starts_with("придётся:")) << before_key(events, 6);
    EXPECT_EQ(r.plain().find("БИТВА"), std::string::npos);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "13 1 200");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(2));
    // The dagger is thrown in the story only: the equipment keeps it.
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({2, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 22, 0, 0, 0, 0}));
}

// The tramp, the fishman and the creator see neither the wood nor the bear:
// only the four paragraphs about the bear's place, and nothing changes.
TEST(Chapter12Golden, OtherClassesSkipTheApproachAndTheBear) {
    const struct {
        int hero_class;
        int hp;
    } cases[] = {{0, 10}, {3, 250}, {4, 99999}};
    for (const auto& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.hero_class));
        const RoutePlan plan = chapter12(c.hero_class, c.hp, 1);
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        EXPECT_EQ(mismatch(after_load(r.events), into_the_cave()), "");
        EXPECT_EQ(r.files_after.at(checkpoint_file),
                  "13 " + std::to_string(c.hero_class) + " " + std::to_string(c.hp));
        EXPECT_EQ(r.files_after.at(extra_file), extra_of(1));
        EXPECT_EQ(r.files_after.at(equipment_file), weapon_of(c.hero_class));
    }
}

}  // namespace
