// Golden routes of chapter 14: back from the narrator's aside, the bhut, the
// study with its chest and cabinets, the offer to kill Moll, the bill for
// meat and the fast way back to Нордост in three stages. Every event from
// the dark green first line to the checkpoint of chapter 15.
//
// The dice give 5 at every throw and the zone answer is 2: a critical blow
// (90) every turn, random_miss() 1 and generic finishing text number 6.
// Every dose is declined, so each heal offer shows how much powder the
// chapter has given by then.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/golden.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs3 = "\t\t\t";
const std::string tabs4 = "\t\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";
const std::string generic6 = "С ПОЛНОГО РАЗМАХУ ГОЛОВА ПРИПАЛА К ПРАХУ!!!";

std::string lines_of(const std::vector<int>& ids) {
    std::string r;
    for (int id : ids) r += std::to_string(id) + "\n";
    return r;
}

std::string extra_of(int powder) {
    return (powder > 0 ? "1 " + std::to_string(powder) : std::string("0 0")) + "\n0 0\n0 0\n";
}

RoutePlan chapter14(int hp, int powder, std::deque<std::string> answers) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "14 2 " + std::to_string(hp)},
                  {name_file, "Ратибор"},
                  {backpack_file, lines_of({20, 3, 22, 0, 0, 0})},
                  {equipment_file, lines_of({1, 0, 0, 0})},
                  {extra_file, extra_of(powder)},
                  {setting_file, "1"},
                  {death_file, "0"}};
    plan.typed = "n\ny\n";
    plan.answers = std::move(answers);
    plan.stop_at_checkpoint = 15;
    plan.zone_answer = 2;
    plan.heal_answers = "n";
    plan.battle_dice = [](Draw) { return 5; };
    return plan;
}

std::vector<ConsoleEvent> after_load(const std::vector<ConsoleEvent>& events) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == ConsoleEvent::Kind::Clear) from = i + 1;
    return {events.begin() + static_cast<std::ptrdiff_t>(from), events.end()};
}

Route banner(const std::string& title) { return {colour(3), line(tabs4 + title), colour(15)}; }
Route ask_zone(const std::string& prompt = "Куда бить(1-по голове/2-по телу/3-по ногам):") {
    return {colour(12), text(prompt), colour(15), text(" "), read(ReadKind::Zone)};
}
Route critical() { return {text(tabs7), colour(0, 12), text("Критический удар!"), colour(15), newline()}; }
Route finishing(const std::string& words) { return {colour(4), text(words), colour(15), newline()}; }
Route hero_line(int hp) { return {line(tabs7 + "HP героя:" + std::to_string(hp))}; }
Route monster_line(int hp) { return {line(tabs7 + "HP монстра: " + std::to_string(hp))}; }

// The bhut, 110: its own prompt; 20 after the blow, the attack 6, and the
// generic finishing blow leaves exactly 0: the label, no death line.
Route bhut(int& hp) {
    hp -= 6;
    return banner("БИТВА С БХУТОМ!") + ask_zone("Куда бить(1-.../2-.../3-...):") + critical() + finishing(generic6) +
           hero_line(hp) + monster_line(0);
}
// Moll, 90: exactly 0 after the blow, the attack random(1, 10) = 6; her own
// label and no finishing blow.
Route moll(int& hp) {
    hp -= 6;
    return banner("Убийство Мол!") + ask_zone() + critical() + hero_line(hp) + Route{line(tabs7 + "HP Молл:0")};
}
// The hydroponi, 280: 190, 100, then 10 and the finishing blow to -10, the
// death line after seven tabs in 2 on 6. The hero loses 6 a turn.
Route hydroponi(int& hp) {
    Route r = banner("БИТВА С ГИДРОПОНИ!") + ask_zone() + critical() + hero_line(hp - 6) + monster_line(190) +
              ask_zone() + critical() + hero_line(hp - 12) + monster_line(100) + ask_zone() + critical() +
              finishing(generic6) + hero_line(hp - 18) +
              Route{text(tabs7), colour(2, 6), text("Эта жуткая тварь мертва!"), colour(15), newline()};
    hp -= 18;
    return r;
}
// The wolf, 120: 30, then -60 and still the finishing blow; 12 a turn.
Route wolf(int& hp) {
    Route r = banner("БИТВА С ВОЛКОМ!") + ask_zone() + critical() + hero_line(hp - 12) + monster_line(30) +
              ask_zone() + critical() + finishing(generic6) + hero_line(hp - 24) +
              Route{text(tabs7), colour(12, 7), text("Волк мёртв!"), colour(15), newline()};
    hp -= 24;
    return r;
}
Route hobgoblin(int& hp) {
    hp -= 8;
    return banner("БИТВА С ХОБГОБЛИНОМ") + ask_zone() + critical() +
           finishing("БЫСТРОЙ ПОДСЕЧКОЙ ПОВАЛИЛИ ГОБЛИНА НА ЗЕМЛЮ И ОТРУБИЛИ ЕМУ ГОЛОВУ!!!");
}

// A heal offer declined, with this much powder.
Route declined(int powder) {
    return {line(powder > 0 ? "В ячейке №1 Р`льех|Кол:" + std::to_string(powder) : "В ячейке №1 Пусто|Кол:0"),
            line("В ячейке №2 Пусто|Кол:0"), line("В ячейке №3 Пусто|Кол:0"),
            text("Желаете отхилить 70 HP Р`льехом(" + std::to_string(powder) + ")?(y/n):"), read(ReadKind::HealChar)};
}

struct StudyCase {
    const char* search;  // 1 chest, 2 cabinets, 3 neither
    const char* kill;    // 1 kill Moll, 2 or 3 spare her
};

// The whole chapter for a hero who starts with `hp` and no powder.
Route chapter_route(const StudyCase& c, int hp) {
    int powder = 0;
    Route r{colour(2),
            line("-Ну хватит об этом,пора возвращаться к Герою и его тян!-и после этих слов вы снова оказались в теле "
                 "Героя."),
            colour(15), paras(1)};
    r = r + para("Шаг в сторону двери...") + para("Ещё шаг...") + paras(1) + Route{colour(14), paras(5), colour(15)} +
        punk();
    r = r + bhut(hp);
    powder += 2;  // before the offer
    r = r + punk() + declined(powder) + paras(3) +
        Route{colour(3), line("1)Осмотреть и открыть сундук."), line("2)Осмотреть шкафы и стол."), colour(15),
              text(" "), read(ReadKind::Menu)};
    const std::string search = c.search;
    if (search == "1")
        r = r + paras(2) +
            para("-Бац!- и вот сундук открыт.Осторожно откинув крышку Герой увидел штук 15 мешочков с Золотниками!");
    if (search == "2") {
        r = r + para("-Подожди меня здесь,мало-ли что там может быть…-сказали Вы.") + paras(1);
        powder += 1;
    }
    powder += 3;  // whatever was searched
    r = r + Route{colour(3), line("Убить её и забрать все деньги себе?(1-да,2-нет!):"), colour(15), text(" "),
                  read(ReadKind::Menu)};
    if (std::string(c.kill) == "1") {
        r = r + punk();
        r = r + moll(hp);
        r = r + punk() + declined(powder);
    }
    r = r + paras(4) +
        Route{colour(14), text(tabs3), line("<<Быстрый путь в город!>>"), line("<<Этап 1>>"), colour(15), punk()};
    r = r + hydroponi(hp);
    r = r + punk() + declined(powder) + Route{colour(14), line("<<Этап 2>>"), colour(15), punk()};
    r = r + wolf(hp);
    r = r + wolf(hp);
    r = r + punk() + declined(powder) + line("По пути Вы находите немного Р`льеха");
    powder += 2;
    r = r + Route{colour(14), line("<<Этап 3>>"), colour(15), punk()};
    r = r + hobgoblin(hp);
    r = r + hobgoblin(hp);
    r = r + hobgoblin(hp);
    return r + punk() + declined(powder) +
           Route{colour(14), text(tabs3), line("<<Город Нордост>>"), colour(15)} + checkpoint();
}

class Chapter14Choices : public ::testing::TestWithParam<StudyCase> {};

TEST_P(Chapter14Choices, StudyAndMoll) {
    const StudyCase& c = GetParam();
    const RoutePlan plan = chapter14(240, 0, {c.search, c.kill});
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    EXPECT_EQ(mismatch(after_load(r.events), chapter_route(c, 240)), "");

    // 240 less the bhut 6, Moll 6 if killed, the hydroponi 18, two wolves
    // 48 and three hobgoblins 24; powder 2 + 3 + 2, and 1 more for the
    // cabinets. Killing Moll is written nowhere.
    const bool killed = std::string(c.kill) == "1";
    const bool cabinets = std::string(c.search) == "2";
    EXPECT_EQ(r.files_after.at(checkpoint_file), "15 2 " + std::to_string(killed ? 138 : 144));
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(cabinets ? 8 : 7));
    EXPECT_EQ(r.files_after.at(backpack_file), lines_of({20, 3, 22, 0, 0, 0}));
    EXPECT_EQ(r.files_after.at(equipment_file), lines_of({1, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Chapter14Golden, Chapter14Choices,
                         ::testing::Values(StudyCase{"1", "2"}, StudyCase{"2", "1"}, StudyCase{"3", "3"}),
                         [](const ::testing::TestParamInfo<StudyCase>& param) {
                             return std::string("search") + param.param.search + "_kill" + param.param.kill;
                         });

TEST(Chapter14Golden, PowderFromTheStudyHealsOnTheWay) {
    // A rogue at the cap: the bhut leaves 214, the first dose 220; then one
    // dose after every stage, the powder counted down from 2 + 3 (chest).
    RoutePlan plan = chapter14(220, 0, {"1", "2"});
    plan.files[checkpoint_file] = "14 1 220";
    plan.files[equipment_file] = lines_of({2, 0, 0, 0});
    plan.heal_answers = "yn";
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    // Bhut 214 -> 220 (1 left), +3 = 4; hydroponi 202 -> 220 (3); wolves
    // 172 -> 220 (2); +2 = 4; hobgoblins 196 -> 220 (3).
    EXPECT_EQ(r.files_after.at(checkpoint_file), "15 1 220");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(3));
    const std::string plain = r.plain();
    for (const char* offer : {"Р`льехом(2)?(y/n):", "Р`льехом(4)?(y/n):", "Р`льехом(3)?(y/n):"})
        EXPECT_NE(plain.find(offer), std::string::npos) << offer;
}

}  // namespace
