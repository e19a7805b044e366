// Golden routes of chapter 11: the rest below the Vspak mountains, the
// rabbits and the goblins at the camp, the morning. Every event from the
// stage title to the checkpoint of chapter 12, written out from the
// chapter's script.
//
// The dice give 5 at every throw and every zone answer is 2 (the body):
// random(1, 15) is then 6, a critical blow every turn (but against the
// rabbits, who never get one), random_miss() is 1 and the generic finishing
// text is number 6 (random(1, 8) = 6).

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
const std::string hero_name = "Добрыня";

std::string lines_of(const std::vector<int>& ids) {
    std::string r;
    for (int id : ids) r += std::to_string(id) + "\n";
    return r;
}

// A checkpoint of chapter 11 with fast reading; `powder` units in slot 1.
RoutePlan chapter11(int hero_class, int hp, int powder) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "11 " + std::to_string(hero_class) + " " + std::to_string(hp)},
                  {name_file, hero_name},
                  {backpack_file, lines_of({20, 21, 0, 0, 0, 0})},
                  {equipment_file, lines_of({hero_class == 1 ? 2 : 1, 0, 0, 0})},
                  {extra_file, (powder > 0 ? "1 " + std::to_string(powder) : std::string("0 0")) + "\n0 0\n0 0\n"},
                  {setting_file, "1"},
                  {death_file, "0"}};
    plan.typed = "n\ny\n";
    plan.stop_at_checkpoint = 12;
    plan.zone_answer = 2;
    plan.heal_answers = "yn";  // one dose at every offer
    plan.battle_dice = [](Draw) { return 5; };
    return plan;
}

// The events after the loading screen (its last screen clear).
std::vector<ConsoleEvent> after_load(const std::vector<ConsoleEvent>& events) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == ConsoleEvent::Kind::Clear) from = i + 1;
    return {events.begin() + static_cast<std::ptrdiff_t>(from), events.end()};
}

// The line that the n-th key wait (1-based) ends: the text before it, from
// the last line end on.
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

// Battles.
Route banner(const std::string& title) { return {colour(3), line(tabs4 + title), colour(15)}; }
Route ask_zone() {
    return {colour(12), text("Куда бить(1-по голове/2-по телу/3-по ногам):"), colour(15), text(" "),
            read(ReadKind::Zone)};
}
Route critical() { return {text(tabs7), colour(0, 12), text("Критический удар!"), colour(15), newline()}; }
Route finishing(const std::string& words) { return {colour(4), text(words), colour(15), newline()}; }
Route hp_lines(int hero, int enemy) {
    return {line(tabs7 + "HP героя:" + std::to_string(hero)), line(tabs7 + "HP монстра: " + std::to_string(enemy))};
}
const std::string generic6 = "С ПОЛНОГО РАЗМАХУ ГОЛОВА ПРИПАЛА К ПРАХУ!!!";

// Rabbits: no critical blow; the body takes 15, the rabbits take 10 from
// the hero; at 20 the finishing blow brings them to exactly 0, so the label
// shows 0 and no death line follows. 50, 35, 0.
Route rabbits(int& hp) {
    const Route r = banner("БИТВА С СУЧЬИМИ КРОЛИКАМИ") + ask_zone() + hp_lines(hp - 10, 35) + ask_zone() +
                    finishing(generic6) + hp_lines(hp - 20, 0);
    hp -= 20;
    return r;
}
// The hobgoblin: 90 - 90 = 0, the attack 6 + 2, and the own finishing blow
// ends the battle at once, with no HP lines.
Route hobgoblin(int& hp) {
    hp -= 8;
    return banner("БИТВА С ХОБГОБЛИНОМ") + ask_zone() + critical() +
           finishing("БЫСТРОЙ ПОДСЕЧКОЙ ПОВАЛИЛИ ГОБЛИНА НА ЗЕМЛЮ И ОТРУБИЛИ ЕМУ ГОЛОВУ!!!");
}
// The dinokhrest: 110 - 90 = 20, the attack 7 + 5 % 4 = 8, the own
// finishing blow.
Route dinokhrest(int& hp) {
    hp -= 8;
    return banner("БИТВА С ДИНОХРЕСТОМ") + ask_zone() + critical() +
           finishing("ОТРУБИВ УШИ ДИНОХРЕСТУ РАЗРУБИЛИ ЕГО НА ПОПОЛАМ!!!");
}

// The heal offer.
Route extra_list(int powder) {
    return {line(powder > 0 ? "В ячейке №1 Р`льех|Кол:" + std::to_string(powder) : "В ячейке №1 Пусто|Кол:0"),
            line("В ячейке №2 Пусто|Кол:0"), line("В ячейке №3 Пусто|Кол:0")};
}
Route no_powder() { return extra_list(0) + line("Порошок кончился!"); }
Route one_dose(int powder, int hp_after) {
    return extra_list(powder) +
           Route{text("Желаете отхилить 70 HP Р`льехом(" + std::to_string(powder) + ")?(y/n):"),
                 read(ReadKind::HealChar), line("HP героя:" + std::to_string(hp_after)),
                 line("Пополнить ещё хп?(y/n):"), read(ReadKind::HealChar)};
}

// The chapter from its title to the checkpoint; the two heal offers are
// given by the caller, who knows the powder and the cap.
Route chapter_route(int hp, const Route& heal_after_rabbits, const Route& heal_after_goblins) {
    Route r{colour(14), line("\t\t\t  <Четвёртый этап:Горы Вспак...>"), colour(15), paras(5), punk(), paras(7),
            punk(), paras(7), colour(12), line("Внезапно на вас напало полчище кроликов!"), colour(15), punk()};
    // One battle a statement: each one takes the HP the one before left.
    r = r + rabbits(hp);
    r = r + rabbits(hp);
    r = r + rabbits(hp);
    r = r + punk() + heal_after_rabbits + paras(2) + punk();
    r = r + hobgoblin(hp);
    r = r + dinokhrest(hp);
    r = r + punk() + heal_after_goblins;
    return r + paras(2) + text("-подумал про себя " + hero_name + " и лег возле нее чавкая куском мяса.") + paras(1) +
           punk() + paras(5) + punk() + paras(4) + checkpoint();
}

TEST(Chapter11Golden, SwordsmanWithoutPowderFindsThreeAfterTheRabbits) {
    const RoutePlan plan = chapter11(2, 240, 0);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // 240 less 60 for the rabbits: no powder yet at the first offer; the
    // three units come after it. The goblins take 16: 164, one dose, 234.
    const std::vector<ConsoleEvent> events = after_load(r.events);
    EXPECT_EQ(mismatch(events, chapter_route(240, no_powder(), one_dose(3, 234))), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "12 2 234");
    EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 21, 0, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(name_file), hero_name);

    // The paragraphs whose ends the script fixes: the fifth (the flask held
    // out) ends with a dash; the thought of step 12 is one line in single
    // quotes; the morning paragraph, which runs on after the name, ends with
    // a colon; the quarrel ends with the hero's order.
    EXPECT_TRUE(before_key(events, 5).ends_with("-")) << before_key(events, 5);
    const std::string thought = before_key(events, 23);
    EXPECT_TRUE(thought.starts_with("'") && thought.ends_with("'")) << thought;
    const std::string morning = before_key(events, 24);
    EXPECT_TRUE(morning.starts_with("-подумал про себя " + hero_name + " и лег возле нее чавкая куском мяса."))
        << morning;
    EXPECT_TRUE(morning.ends_with(":")) << morning;
    EXPECT_TRUE(before_key(events, 29).ends_with("-Хватит разговоров!")) << before_key(events, 29);
}

TEST(Chapter11Golden, RogueUsesHisLastDoseBeforeTheNewPowder) {
    const RoutePlan plan = chapter11(1, 220, 1);
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // 160 after the rabbits, the last dose up to the cap 220; the slot is
    // empty and the three new units go into it; 204 after the goblins, one
    // dose, 220 again, two units left.
    EXPECT_EQ(mismatch(after_load(r.events), chapter_route(220, one_dose(1, 220), one_dose(3, 220))), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "12 1 220");
    EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({2, 0, 0, 0}));
}

TEST(Chapter11Golden, FiveBattlesAndThreePowderWithoutAHeal) {
    // Declining every dose leaves only the chapter's own gain.
    RoutePlan plan = chapter11(2, 240, 2);
    plan.heal_answers = "n";
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    const std::string plain = r.plain();
    int banners = 0;
    for (std::size_t at = plain.find("\t\t\t\tБИТВА С "); at != std::string::npos;
         at = plain.find("\t\t\t\tБИТВА С ", at + 1))
        ++banners;
    EXPECT_EQ(banners, 5);
    // 240 - 3 x 20 - 8 - 8.
    EXPECT_EQ(r.files_after.at(checkpoint_file), "12 2 164");
    EXPECT_EQ(r.files_after.at(extra_file), "1 5\n0 0\n0 0\n");
}

}  // namespace
