// Golden routes of chapter 1: every event from the stage title to the
// checkpoint (or the death), written out from the chapter's script.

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

const std::string tabs3 = "\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";

// A loaded checkpoint 1 of a new game, fast reading.
RoutePlan chapter1(std::deque<std::string> answers) {
    RoutePlan plan;
    plan.files = {{checkpoint_file, "1"}, {death_file, "0"}, {setting_file, "1"}};
    plan.typed = "n\ny\n";
    plan.answers = std::move(answers);
    plan.stop_at_checkpoint = 2;
    // Every throw 9: the hobgoblins take random(10, 20) = 19 a turn.
    set_battles(plan, {.every_throw = 9, .zone_answer = 1, .heal_answers = "n"});
    return plan;
}

// The phrase closes a narration paragraph: it ends its text and the key
// wait follows at once.
bool closes_a_paragraph(const std::vector<ConsoleEvent>& events, const std::string& phrase) {
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        const ConsoleEvent& e = events[i];
        if (e.kind != ConsoleEvent::Kind::Text) continue;
        const std::size_t at = e.text.find(phrase);
        if (at == std::string::npos) continue;
        return at + phrase.size() == e.text.size() && events[i + 1].kind == ConsoleEvent::Kind::Key &&
               e.text.find('\n', at) == std::string::npos;
    }
    return false;
}

// A line of the chapter that the routes through it show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter01_texts", name); }

// The hero's lines, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }

Route stage_title() { return {text(tabs3 + told("stage") + "\n"), colour(15)}; }

// The screen clear and the empty line before the yellow title.
Route opening() { return Route{clear(), newline(), colour(14)} + stage_title(); }

Route creation(bool with_class_prompt) {
    Route r{text(hero_line("name")), read(ReadKind::Word)};
    if (with_class_prompt) r = r + text(hero_line("class_question")) + read(ReadKind::HeroClass);
    return r + newline();
}

// The three headings of the hero sheet around what they list.
Route sheet(const Route& stats, const Route& equipment, const Route& extra) {
    return Route{colour(3), line(told("stats")), colour(15)} + stats + newline() +
           Route{colour(3), line(told("equipment")), colour(15)} + equipment + newline() +
           Route{colour(3), line(told("extra")), colour(15)} + extra + newline();
}

// An inventory slot's line: its number and what it holds.
Piece slot(int number, const std::string& held) { return line(hero_line("slot") + std::to_string(number) + held); }

Route no_equipment() {
    const std::string empty = hero_line("empty");
    return {slot(1, empty), slot(2, empty), slot(3, empty), slot(4, empty)};
}

Route equipment_with(const std::string& first) {
    return {slot(1, first), slot(2, hero_line("empty")), slot(3, hero_line("empty")), slot(4, hero_line("empty"))};
}

Route no_extra() {
    const std::string none = hero_line("empty") + hero_line("count") + "0";
    return {slot(1, none), slot(2, none), slot(3, none)};
}

Route warning_and_mode() {
    return {colour(12),
            line(told("warning")),
            colour(15), text(told("mode")), read(ReadKind::ReadingMode)};
}

// The charter: three paragraphs (the last one closing on its fixed words,
// checked apart) and an empty line.
Route charter() { return Route{paras(3), newline()}; }

// The hopeless fight with the hobgoblins of a hero who is not the rogue, at
// 19 a turn: 50, 31, 12, then below 0. Then an empty line, the dashes, one
// paragraph.
Route robbed() {
    const Route ask = ask_zone_bare(battle_text("zone_hopeless"));
    return Route{punk()} + ask + hero_hp(31) + ask + hero_hp(12) + ask +
           Route{text(tabs7 + "\n"), colour(0, 12), text(battle_text("faint")), colour(15), newline(), punk(),
                 paras(1)};
}

// The rogue's creditors: his name twice, once right after the comma.
Route creditors(const std::string& name) {
    return Route{line(told("creditors") + name), paras(1),
                 line("И " + name + " " + told("stash"))};
}

// The dashes and the talk in the hunter's shop, the hero's name opening
// the line after his plea for help.
Route shop(const std::string& name) {
    return Route{punk(), paras(1), newline(), paras(1), key(), paras(1), newline(),
                 text(told("plea")), key(),
                 newline(), line(name + "."), key(), paras(2), key(), paras(5)};
}

// The hunter on the goblins' powder, Р`льех (three paragraphs, the middle one
// fixed), the way out of the city and the guard's offer.
Route powder_to_offer() {
    return Route{paras(1), text(told("powder")),
                 key(), newline(), paras(1), key(), punk(), paras(2), punk(), paras(2), key(), paras(2), newline(),
                 colour(3), text(told("offer")), key(), newline(), punk(),
                 colour(15), text(" "), read(ReadKind::YesNo)};
}

// From the hunter's shop to the guard's offer, for a hero with no powder
// talk of his own (the tramp, the fishman, the creator).
Route shop_to_offer(const std::string& name) { return shop(name) + powder_to_offer(); }

Route declined() {
    return para(told("declined"));
}

Route executed() {
    return Route{paras(2), colour(12)} +
           para("В подворотне уже ждали 9-12 стражников во всей амуниции.Схватили виновного,по их мнению,и "
                "предъявили:") +
           para("-Вы обвиняетесь в подделке грамот Сынов Марса.За это преступление тебя ждет казнь! ") +
           Route{colour(15), colour(0, 12), line(told("executed")), colour(15),
                 text("\t\t\t\t"), colour(0, 12), line(told("try_again")), colour(15)};
}

TEST(Chapter1Golden, FishmanDeclinesTheGuard) {
    const RouteResult r = play_route(chapter1({"Ратибор", "3", "1", "n"}));
    ASSERT_TRUE(r.stopped_at_checkpoint);
    const Route route =
        stage_title() + creation(true) + line(hero_line("fishman")) +
        sheet({line("HP:250"), line(hero_line("defence") + "20"), line(hero_line("fishman_sheet")),
               newline()},
              equipment_with(hero_line("sword")), no_extra()) +
        warning_and_mode() + charter() + robbed() + shop_to_offer("Ратибор") + declined() + checkpoint();
    EXPECT_EQ(mismatch_from(r.events, tabs3 + told("stage"), route), "");
    EXPECT_EQ(mismatch(after_loading(r.events), Route{clear(), newline(), colour(14)}, false), "");
    EXPECT_TRUE(closes_a_paragraph(r.events, told("charter_close")));
    EXPECT_EQ(r.files_after.at(checkpoint_file), "2 3 250");
    EXPECT_EQ(r.files_after.at(name_file), "Ратибор");
    EXPECT_EQ(r.files_after.at(equipment_file), "1\n0\n0\n0\n");
    EXPECT_EQ(r.files_after.at(extra_file), "0 0\n0 0\n0 0\n");
    EXPECT_EQ(r.files_after.at(setting_file), "1");
    EXPECT_TRUE(route_faults(chapter1({"Ратибор", "3", "1", "n"}), r).empty());
}

TEST(Chapter1Golden, AcceptingTheGuardsHelpIsAnExecution) {
    const RouteResult r = play_route(chapter1({"Ратибор", "3", "1", "y"}));
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
    const std::string offer = told("offer");
    EXPECT_EQ(mismatch_from(r.events, offer,
                            Route{text(offer), key(), newline(), punk(), colour(15), text(" "), read(ReadKind::YesNo)} +
                                executed()),
              "");
    EXPECT_EQ(r.files_after.at(death_file), "1");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "1");
}

// The rogue: no hopeless fight, his creditors instead, the empty stash, and
// two units of powder from the hunter with their two paragraphs and dashes.
TEST(Chapter1Golden, RogueOwesTheWrongPeople) {
    const RoutePlan plan = chapter1({"Ратибор", "1", "1", "n"});
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    const Route route =
        opening() + creation(true) +
        Route{line("~Ратибор~ " + hero_line("rogue")),
              line(hero_line("rogue_manner")), line(hero_line("rogue_temper")), line(hero_line("unmarried")), punk()} +
        sheet({line("HP:220"), line(hero_line("defence") + "10"),
               line(hero_line("rogue_sheet") + "Ратибор."),
               until("\n")},
              equipment_with(hero_line("dagger")), no_extra()) +
        warning_and_mode() + charter() +
        // The way home (City2_o), the creditors, the empty stash.
        Route{paras(1)} + creditors("Ратибор") + Route{paras(2)} + shop("Ратибор") +
        // The powder from the hunter.
        Route{paras(2), punk()} + powder_to_offer() + declined() + checkpoint();
    EXPECT_EQ(mismatch(after_loading(r.events), route), "");
    EXPECT_TRUE(closes_a_paragraph(r.events, told("charter_close")));
    EXPECT_EQ(r.files_after.at(checkpoint_file), "2 1 220");
    EXPECT_EQ(r.files_after.at(name_file), "Ратибор");
    EXPECT_EQ(r.files_after.at(backpack_file), "0\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(r.files_after.at(equipment_file), "2\n0\n0\n0\n");
    EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
    EXPECT_TRUE(route_faults(plan, r).empty());
}

// The swordsman comes to after the hopeless fight, picks up the powder and
// decides about the empty flask; the powder is his either way.
struct FlaskCase {
    const char* answer;
    Route after_question;
    const char* backpack;
};

TEST(Chapter1Golden, SwordsmanAndTheEmptyFlask) {
    const std::vector<FlaskCase> cases = {
        {"y", {}, "20\n0\n0\n0\n0\n0\n"},
        {"n", {line("Вы выбросили тот мусор который подняли.")}, "0\n0\n0\n0\n0\n0\n"},
    };
    for (const FlaskCase& c : cases) {
        SCOPED_TRACE(c.answer);
        const RoutePlan plan = chapter1({"Bob", "2", "1", c.answer, "n"});
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        const Route route =
            opening() + creation(true) +
            Route{line("~Bob~ " + hero_line("swordsman")), line(hero_line("swordsman_youth")),
                  line(hero_line("swordsman_manner")), line(hero_line("swordsman_temper")),
                  line(hero_line("unmarried")), punk()} +
            sheet({line("HP:240"), line(hero_line("defence") + "30"),
                   // Four lines of biography, the first broken after "на ".
                   until(" на \n"), until("\n"), until("\n"), line(hero_line("swordsman_sheet_end"))},
                  equipment_with(hero_line("sword")), no_extra()) +
            warning_and_mode() + charter() +
            // The way home (Traktir1_o), the beating, coming to.
            Route{paras(1)} + robbed() +
            Route{paras(3), colour(3), text(told("take_it")), colour(15), text(" "),
                  read(ReadKind::YesNo)} +
            c.after_question + para(told("to_the_hunter")) +
            shop("Bob") +
            // He shows the hunter what he found.
            Route{paras(1)} + powder_to_offer() + declined() + checkpoint();
        EXPECT_EQ(mismatch(after_loading(r.events), route), "");
        EXPECT_EQ(r.files_after.at(checkpoint_file), "2 2 240");
        EXPECT_EQ(r.files_after.at(backpack_file), c.backpack);
        EXPECT_EQ(r.files_after.at(equipment_file), "1\n0\n0\n0\n");
        EXPECT_EQ(r.files_after.at(extra_file), "1 2\n0 0\n0 0\n");
        EXPECT_TRUE(route_faults(plan, r).empty());
    }
}

// The hidden name makes the creator without a class question; his line is
// red narration. He then goes the way of the classes without a story of
// their own, and the guard's offer kills him: the counter grows from what
// the file held.
TEST(Chapter1Golden, CreatorByTheHiddenName) {
    for (const std::string name : {"Vuviviz", "Oru"}) {
        SCOPED_TRACE(name);
        RoutePlan plan = chapter1({name, "0", "y"});
        plan.files[death_file] = "5";
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
        const Route route =
            opening() + creation(false) + Route{colour(4)} +
            para(hero_line("creator")) + Route{colour(15)} +
            sheet({line("HP:99999"), line(hero_line("defence") + "99999"), line(hero_line("creator_sheet"))},
                  no_equipment(), no_extra()) +
            warning_and_mode() + charter() + robbed() + shop_to_offer(name) + executed();
        EXPECT_EQ(mismatch(after_loading(r.events), route), "");
        EXPECT_EQ(r.files_after.at(death_file), "6");
        EXPECT_EQ(r.dead_count, 6);
        EXPECT_EQ(r.files_after.at(checkpoint_file), "1");
        // Smooth reading was chosen: written before the story went on.
        EXPECT_EQ(r.files_after.at(setting_file), "0");
        EXPECT_TRUE(route_faults(plan, r).empty());
    }
}

// The hopeless fight at every throw 0: random(10, 20) = 10 a turn, and the
// pool of 50 ends on exactly 0 after five turns, with no line about
// losing consciousness.
Route robbed_to_nothing() {
    const Route ask = ask_zone_bare(battle_text("zone_hopeless"));
    Route r{punk()};
    for (int pool = 40; pool >= 0; pool -= 10) r = r + ask + hero_hp(pool);
    return r + Route{newline(), punk(), paras(1)};
}

// Class answer 0: the tramp, with nothing to his name.
TEST(Chapter1Golden, TrampDeclinesTheGuard) {
    RoutePlan plan = chapter1({"Ратибор", "0", "1", "n"});
    plan.battle_dice = [](Draw) { return 0; };
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    const Route route =
        opening() + creation(true) + line(hero_line("tramp")) +
        // One line of abuse and an empty line of its own.
        sheet({line("HP:10"), line(hero_line("defence") + "-10"), until("\n"), newline()}, no_equipment(), no_extra()) +
        warning_and_mode() + charter() + robbed_to_nothing() + shop_to_offer("Ратибор") + declined() + checkpoint();
    EXPECT_EQ(mismatch(after_loading(r.events), route), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "2 0 10");
    EXPECT_EQ(r.files_after.at(equipment_file), "0\n0\n0\n0\n");
    EXPECT_EQ(r.files_after.at(extra_file), "0 0\n0 0\n0 0\n");
    EXPECT_EQ(r.files_after.at(backpack_file), "0\n0\n0\n0\n0\n0\n");
    EXPECT_TRUE(route_faults(plan, r).empty());
}

// The reading mode: 1 reads fast; 0, any other number and a word read
// smoothly, and the rest of a line with a word is dropped, so that the
// guard's offer reads the next line afresh. The choice is written before
// the story goes on.
struct ReadingCase {
    const char* answer;
    const char* setting;
};

TEST(Chapter1Golden, ReadingModeAnswers) {
    const std::vector<ReadingCase> cases = {{"1", "1"}, {"0", "0"}, {"7", "0"}, {"быстро да", "0"}};
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // The rogue: no hopeless fight, the next read is the guard's offer.
        const RoutePlan plan = chapter1({"Ратибор", "1", c.answer, "n"});
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_EQ(r.files_after.at(setting_file), c.setting);
        EXPECT_EQ(r.state.hero.reading_mode, std::string(c.setting) == "1");
        EXPECT_EQ(mismatch_from(r.events, told("mode"),
                                Route{text(told("mode")), read(ReadKind::ReadingMode),
                                      paras(3), newline()},
                                false),
                  "");
        // Every read took its answer: no refusal, nothing asked for twice.
        EXPECT_TRUE(route_faults(plan, r).empty());
    }
}

// Chapter 1 played again over a checkpoint whose containers hold things:
// the class weapon goes after the loaded dagger, the powder joins the
// loaded powder, and the hero sheet lists both weapons.
TEST(Chapter1Golden, ReplayedOverLoadedContainers) {
    RoutePlan plan = chapter1({"Bob", "2", "1", "y", "n"});
    plan.files[equipment_file] = "2\n0\n0\n0\n";
    plan.files[extra_file] = "1 1\n0 0\n0 0\n";
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_EQ(mismatch_from(r.events, told("equipment"),
                            Route{line(told("equipment")), colour(15), slot(1, hero_line("dagger")),
                                  slot(2, hero_line("sword")), slot(3, hero_line("empty")), slot(4, hero_line("empty")),
                                  newline()},
                            false),
              "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "2 2 240");
    EXPECT_EQ(r.files_after.at(equipment_file), "2\n1\n0\n0\n");
    EXPECT_EQ(r.files_after.at(backpack_file), "20\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(r.files_after.at(extra_file), "1 3\n0 0\n0 0\n");
    EXPECT_TRUE(route_faults(plan, r).empty());
}

}  // namespace
