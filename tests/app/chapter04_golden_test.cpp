// Golden routes of chapter 4: every event from the dark corridor to the
// checkpoint of chapter 5 (or the death), written out from the chapter's
// script: the bukhalts cut down at once, or the talk and the three deals
// (the sword for the book, the genocide and the chest, the refusal).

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

// Every throw is 5: the critical roll random(1, 15) is 6, so each bukhalt
// (40) loses 90; random_miss is 1, so the generic finishing blow follows,
// and its text is random(1, 8) = 6. The bukhalts take 1 HP each.
constexpr int every_throw = 5;

std::string backpack_of(std::vector<int> ids) {
    std::string r;
    for (std::size_t i = 0; i < 6; ++i) r += std::to_string(i < ids.size() ? ids[i] : 0) + "\n";
    return r;
}

std::string powder_file(int units) {
    return (units > 0 ? "1 " + std::to_string(units) : std::string("0 0")) + "\n0 0\n0 0\n";
}

// A checkpoint 4, fast reading.
RoutePlan chapter4(int hero_class, int hp, const std::string& name, std::vector<int> backpack, int powder,
                   std::deque<std::string> answers) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "4 " + std::to_string(hero_class) + " " + std::to_string(hp)},
                  {name_file, name},
                  {backpack_file, backpack_of(std::move(backpack))},
                  {equipment_file, hero_class == 1 ? "2\n0\n0\n0\n" : "1\n0\n0\n0\n"},
                  {extra_file, powder_file(powder)},
                  {death_file, "0"},
                  {setting_file, "1"}};
    plan.typed = "n\ny\n";
    plan.answers = std::move(answers);
    plan.stop_at_checkpoint = 5;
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

// One battle with the bukhalts: the hero is left with `hp`.
Route bukhalts(int hp) {
    return banner("ГЕНОЦИД БУХАЛТОВ") + zone() + critical() +
           Route{colour(4), text("С ПОЛНОГО РАЗМАХУ ГОЛОВА ПРИПАЛА К ПРАХУ!!!"), colour(15), newline(),
                 line(tabs7 + "HP героя:" + std::to_string(hp)), text("\t\t\t\t\t\t"), colour(12, 2),
                 text("Нивинную душу отправили в Ад!"), colour(15), newline()};
}
// The battle block of six battles with the bukhalts from `hp` on.
Route six_bukhalts(int hp, const Route& heal) {
    Route r{punk()};
    for (int i = 1; i <= 6; ++i) r = r + bukhalts(hp - i);
    return r + punk() + heal;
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

// Steps 1 to 5: the corridor, the archive, the greeting and the question,
// typed in cyan.
Route to_the_question() {
    return Route{punk()} + para("Шаг...") + newline() + para("Ещё шаг...") + newline() + para("Ещё пару шагов...") +
           Route{paras(1), key(), paras(1), colour(14), line("НЕКОЕ ПОДОБИЕ АРХИВА"), colour(15), paras(1)} +
           para("Самый седой из них встал из-за стола:") +
           Route{key(), paras(3), punk(), colour(3),
                 text("Убить или продолжить диалог(y-убить/n-продолжить диалог)?:"), text(" "), read(ReadKind::YesNo),
                 colour(15)};
}

Route needless_victims(int hp, const Route& heal) {
    return six_bukhalts(hp, heal) + Route{colour(0, 12), text("Абсолютно ненужные жертвы на пути героя."), colour(14),
                                          newline(), text("НО КОМУ-ТО ПОКАЗАЛОСЬ ЧТО ОНИ НУЖНЫ!!!"), colour(15),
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
            line("1)Дать мечь,забрать книгу и пойти дальше."),
            line("2)Забрать книгу,убить всех и проверить содержимое сундуков."),
            line("3)Отказаться от сделки и просто пройти дальше."),
            colour(15),
            text(" "),
            read(ReadKind::Menu)};
}

Route sword_for_the_book(bool sword_in_backpack) {
    Route r = para("Герой протянул меч старому гоблину,выхватил книгу и пошёл в следущую комнату");
    if (sword_in_backpack) r = r + text("Предмет удалён!\n\n");
    return r;
}

Route genocide(int hp, const Route& heal) {
    return para("Херой медленно достал меч из ножен...") +
           Route{colour(2, 12), line("И НАЧАЛ ГЕНОЦИД!"), colour(15)} + six_bukhalts(hp, heal) +
           Route{paras(1), text("Возможно там грамоты, нужно его открыть..."), text("Открыв сундук герой видит:"),
                 colour(14),
                 line("пачку грамот,какую-то старую книгу под названием Епигон,много договоров купли-продажи и пачку "
                      "странных бумаг с изображением какого-то идола."),
                 colour(15), paras(1)};
}

Route paper_knife() { return {colour(12), paras(3), colour(15)}; }

// Step 6 and the checkpoint.
Route chapter_end() { return Route{newline()} + checkpoint(); }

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
    c.push_back({"swordsman cuts the bukhalts down at once", chapter4(2, 240, "Иван", {20}, 0, {"y"}),
                 to_the_question() + needless_victims(240, heal_none()) + chapter_end(), "5 2 234",
                 backpack_of({20}), powder_file(0), ""});
    c.push_back({"rogue gives a sword he does not carry for the book", chapter4(1, 220, "Ратибор", {3}, 2, {"n", "1"}),
                 to_the_question() + the_deal() + sword_for_the_book(false) + chapter_end(), "5 1 220",
                 backpack_of({3, 22}), powder_file(2), ""});
    c.push_back({"swordsman with a sword in the backpack gives it for the book",
                 chapter4(2, 200, "Иван", {20, 1}, 0, {"n", "1"}),
                 to_the_question() + the_deal() + sword_for_the_book(true) + chapter_end(), "5 2 200",
                 backpack_of({20, 22}), powder_file(0), ""});
    {
        // 220 - 6 = 214, one dose back to the rogue's 220; the last unit gone.
        RoutePlan s = chapter4(1, 220, "Ратибор", {}, 1, {"n", "2"});
        s.heal_answers = "yn";
        c.push_back({"rogue takes the book and kills them all", s,
                     to_the_question() + the_deal() + genocide(220, heal_one(1, 220)) + chapter_end(), "5 1 220",
                     backpack_of({}), powder_file(0), ""});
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
