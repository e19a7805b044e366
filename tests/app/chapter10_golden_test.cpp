// Golden routes of chapter 10: the night crossing of the Лес Злобы, with the
// fire mixture or without it, and the two coin tosses at the edge of the
// wood (the rabbit horde and the goblin camp). Every event from the stage
// title to the checkpoint of chapter 11.
//
// The dice give 75 at every battle throw and every zone answer is 2 (the
// body). random(1, 15) is then 6, a critical blow of 90 every turn (but
// against the rabbits, who never get one), random_miss() is 1 and the
// generic finishing text is number 6 (random(1, 8) = 1 + 75 % 7).
//   rabbits (50): 35, then 20 and the finishing blow to exactly 0 (the label
//     shows 0, no death line); they take 10 a turn: 20 a battle.
//   elder kaliz (160): 70, then -20 and the kaliz finishing blow, which ends
//     the battle at once; 5 a turn: 10.
//   middle kaliz (190): 100, then 10 and the kaliz finishing blow; 7 a turn:
//     14.
//   hobgoblin (90): 0 at once and its own finishing blow; random(1, 10) +
//     random(1, 5) = 4 + 4: 8.
//   dinokhrest (110): 20 at once and its own finishing blow; random(7, 11) =
//     7 + 75 % 4 = 10.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/chapters.h"
#include "app/game.h"
#include "app/session.h"
#include "combat/dice.h"
#include "save/save_files.h"
#include "save/save_store.h"
#include "support/battle_pieces.h"
#include "support/checkpoint_plans.h"
#include "support/event_views.h"
#include "support/golden.h"
#include "support/route_fixture.h"
#include "support/route_runner.h"
#include "support/scripted_platform.h"

namespace {

using namespace golden;

std::string told(const char* name) { return fixture::shared_string("chapter10_texts", name); }

const std::string hero_name = "Добрыня";
std::string horde_words() { return told("horde"); }
std::string camp_words() { return told("camp"); }

const std::vector<int> with_flask = {21, 3, 22, 23, 0, 0};
const std::vector<int> without_flask = {21, 3, 22, 0, 0, 0};

SavedHero at_chapter10(int hero_class, int hp, const std::vector<int>& backpack, int powder) {
    return {.chapter = 10, .hero_class = hero_class, .hp = hp, .name = hero_name, .backpack = backpack,
            .equipment = dagger_or_sword(hero_class), .powder = powder};
}

// A checkpoint of chapter 10 with fast reading.
RoutePlan chapter10(int hero_class, int hp, const std::vector<int>& backpack, int powder, std::deque<int> tosses,
                    const std::string& heal_answers) {
    RoutePlan plan = plan_from_checkpoint(at_chapter10(hero_class, hp, backpack, powder),
                                          {.every_throw = 75, .zone_answer = 2, .heal_answers = heal_answers});
    plan.story_draws = std::move(tosses);
    return plan;
}

Route elder_kaliz(RouteHero& h) {
    const int hp = h.hp;
    h.hp -= 10;
    return battle_banner("elder_kaliz") + ask_zone() + critical() + hp_lines(hp - 5, 70) + ask_zone() + critical() +
           finishing(battle_text("kaliz_finishing"));
}
Route middle_kaliz(RouteHero& h) {
    const int hp = h.hp;
    h.hp -= 14;
    return battle_banner("middle_kaliz") + ask_zone() + critical() + hp_lines(hp - 7, 100) + ask_zone() + critical() +
           finishing(battle_text("kaliz_finishing"));
}
Route hobgoblin(RouteHero& h) {
    h.hp -= 8;
    return hobgoblin_felled();
}
Route dinokhrest(RouteHero& h) {
    h.hp -= 10;
    return dinokhrest_felled();
}

// A battle block: the dashes, the battles, the dashes, the heal offer.
// Each battle takes the HP the one before left.
Route rabbit_block(RouteHero& h) {
    Route r{punk()};
    for (int i = 0; i < 3; ++i) r = r + rabbits(h.hp);
    r = r + punk();
    return r + heal_offer(h);
}

// The chapter from the stage title to the checkpoint.
Route chapter_route(RouteHero& h, bool flask, bool horde, bool camp) {
    Route r{colour(14), line("\t\t\t  " + told("stage")), colour(15), paras(1)};
    if (flask) {
        // The green flames; no rabbits, no powder.
        r = r + paras(2);
    } else {
        r = r + paras(2);
        r = r + rabbit_block(h);
        r = r + Route{paras(1), line(told("rabbit_powder"))};
        h.powder += 2;
        r = r + paras(2);
    }
    r = r + para(told("next_pole")) + para(told("one_more")) + para(told("and_one_more")) +
        Route{line(told("look") + hero_name + told("what_is_that")), paras(1), colour(14), line(told("kaliz")),
              paras(4), colour(15), punk()};
    r = r + elder_kaliz(h);
    r = r + punk();
    r = r + heal_offer(h);
    r = r + paras(3);
    r = r + rabbit_block(h);
    // The thirteen paragraphs of the voice; the last sends one more kaliz
    // at Мол, and that one is the kaliz fought.
    r = r + Route{paras(12)} +
        para("-Убей их... Начни с неё, - всхлипнул он и дрожащим пальцем указал на Мол. Из темноты к ней тут же "
             "шагнул ещё один кализ, и Герой, сам не понимая как, заслонил её собой.") +
        punk();
    r = r + middle_kaliz(h);
    r = r + punk();
    r = r + heal_offer(h);
    // Вилл's end: the name goes on from a paragraph's line end and the next
    // paragraph from the name and its blank. What wakes from the trance
    // with the hero is the kaliz that ate Гарри, not the one just killed.
    r = r +
        para("Лишь когда от второго кализа осталось мокрое место, Герой окончательно стряхнул с себя транс, а вместе "
             "с ним очнулось и раздувшееся чудовище, сожравшее Гарри. Герой кинулся к Виллу, но опоздал: кализы, "
             "выступившие из темноты, уже рвали его на части,") +
        Route{text(hero_name + " "), paras(1), paras(1)} + para(told("not_so_simple")) + paras(2);
    if (horde) {
        r = r + Route{colour(12), line(horde_words()), colour(15)};
        r = r + rabbit_block(h);
    }
    r = r + line(told("stump"));
    h.powder += 2;
    if (camp) {
        r = r + Route{colour(2), line(camp_words()), colour(15), punk()};
        r = r + hobgoblin(h);
        r = r + dinokhrest(h);
        r = r + dinokhrest(h);
        r = r + punk();
        r = r + heal_offer(h);
    }
    return r + checkpoint();
}

struct TossCase {
    const char* what;
    bool flask;
    int horde_toss;  // random_miss(): 1 brings the horde
    int camp_toss;   // random_miss(): 0 brings the goblin camp
    int battles;
    const char* checkpoint;
    int powder_after;
};

// A swordsman with 240 HP and no powder, declining every dose.
TEST(Chapter10Golden, TheFlaskAndTheTwoTosses) {
    const std::vector<TossCase> cases = {
        // 240 - 10 - 60 - 14 = 156.
        {"flask, no horde, no camp", true, 0, 1, 5, "11 2 156", 2},
        // and the horde (60) and the camp (28): 68.
        {"flask, horde, camp", true, 1, 0, 11, "11 2 68", 2},
        // The first rabbits (60) and the camp: 68.
        {"no flask, no horde, camp", false, 0, 0, 11, "11 2 68", 4},
        // The first rabbits and the horde: 36.
        {"no flask, horde, no camp", false, 1, 1, 11, "11 2 36", 4},
        // Everything: 240 - 232 = 8.
        {"no flask, horde, camp", false, 1, 0, 14, "11 2 8", 4},
    };
    for (const TossCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int>& backpack = c.flask ? with_flask : without_flask;
        const RoutePlan plan = chapter10(2, 240, backpack, 0, {c.horde_toss, c.camp_toss}, "n");
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        RouteHero h{2, 240, 0, false};
        EXPECT_EQ(mismatch(after_last_clear(r.events), chapter_route(h, c.flask, c.horde_toss == 1, c.camp_toss == 0)),
                  "");
        EXPECT_EQ(r.files_after.at(checkpoint_file), c.checkpoint);
        EXPECT_EQ(r.files_after.at(extra_file), extra_of(c.powder_after));
        // The flask is not used up: it is in the next checkpoint.
        EXPECT_EQ(r.files_after.at(backpack_file), lines_of(backpack));

        const std::string plain = r.plain();
        EXPECT_EQ(banners_in(plain), c.battles);
        EXPECT_EQ(plain.find(told("rabbit_powder")) != std::string::npos, !c.flask);
        EXPECT_EQ(plain.find(horde_words()) != std::string::npos, c.horde_toss == 1);
        EXPECT_EQ(plain.find(camp_words()) != std::string::npos, c.camp_toss == 0);
        EXPECT_NE(plain.find("-УБЕЙ ЕГО-С-С.Я ПОМОГУ-С-С,ТОЛЬКО СКАЖИ-С-З..."), std::string::npos);

        // The paragraph before the name stops at a comma, the name starts the next
        // line, and the next paragraph goes on on that line.
        const std::string t = r.transcript();
        const std::string name_line = ",{key}\n" + hero_name + " ";
        const std::size_t at = t.find(name_line);
        ASSERT_NE(at, std::string::npos);
        const std::size_t key_at = t.find("{key}", at + name_line.size());
        ASSERT_NE(key_at, std::string::npos);
        EXPECT_EQ(t.substr(at + name_line.size(), key_at - at - name_line.size()).find('\n'), std::string::npos);
    }
}

// With doses taken: a rogue without the flask, horde and camp, one dose at
// every offer that has powder. The first offers find none; the rabbits'
// powder comes after their block.
TEST(Chapter10Golden, RogueHealsOnTheWay) {
    const RoutePlan plan = chapter10(1, 220, without_flask, 0, {1, 0}, "yn");
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    RouteHero h{1, 220, 0, true};
    EXPECT_EQ(mismatch(after_last_clear(r.events), chapter_route(h, false, true, true)), "");
    // 220 - 60 = 160 (no powder), +2; 150 -> 220 (1 left); 160 -> 220 (0);
    // 206 (none); 146 (none), +2; 118 -> 188 (1 left).
    EXPECT_EQ(h.hp, 188);
    EXPECT_EQ(h.powder, 1);
    EXPECT_EQ(r.files_after.at(checkpoint_file), "11 1 188");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(1));
}

// The game's own dice for the two tosses: each seeds the generator with the
// clock's second and takes its first value. The battles keep their fixed
// value.
struct ClockRun {
    bool horde = false;
    bool camp = false;
    int clock_reads = 0;
    std::string checkpoint;
};

ClockRun play_on_the_clock(std::deque<std::int64_t> queued_seconds, std::int64_t held_second) {
    ScriptedPlatform console;
    console.keep_sleeps = false;
    ClockDice clock(console);
    ScriptedDice dice(console);
    dice.source = [&](Draw draw) { return draw == Draw::Story ? clock.next_value(draw) : 75; };
    MemoryStore store(checkpoint_files(at_chapter10(2, 240, with_flask, 0)));
    Session session(console, dice, store);
    console.on_input_end = [](ScriptedPlatform& p) {
        if (!p.read_pending) return false;
        if (p.last_read == ReadKind::Zone) {
            p.type("2\n");
            return true;
        }
        if (p.last_read == ReadKind::HealChar) {
            p.type("n\n");
            return true;
        }
        return false;
    };
    ClockRun run;
    try {
        load_game(session);
        console.clock_reads = 0;
        console.second_queue = std::move(queued_seconds);
        console.seconds = held_second;
        chapter10(session);
    } catch (const GameOver& over) {
        ADD_FAILURE() << "the game ended: " << end_kind_name(over.end.kind) << " " << over.end.scene;
        return run;
    }
    const std::string plain = console.plain();
    run.horde = plain.find(horde_words()) != std::string::npos;
    run.camp = plain.find(camp_words()) != std::string::npos;
    run.clock_reads = console.clock_reads;
    run.checkpoint = store.files.at(checkpoint_file);
    return run;
}

std::int64_t second_with_parity(int parity, std::int64_t from) {
    for (std::int64_t s = from;; ++s)
        if (first_value_of_second(s) % 2 == parity) return s;
}

TEST(Chapter10Golden, TheTwoTossesShareTheClocksSecond) {
    // Within one second the two tosses give one value: the horde comes
    // (1) and the camp does not, or the camp comes (0) and the horde not.
    int hordes = 0;
    int camps = 0;
    for (std::int64_t second = 1000; second < 1016; ++second) {
        SCOPED_TRACE(second);
        const ClockRun run = play_on_the_clock({}, second);
        EXPECT_EQ(run.clock_reads, 2);
        EXPECT_NE(run.horde, run.camp);
        EXPECT_EQ(run.horde, first_value_of_second(second) % 2 == 1);
        hordes += run.horde;
        camps += run.camp;
    }
    EXPECT_GT(hordes, 0);
    EXPECT_GT(camps, 0);
    // The horde's absence means the camp: 240 - 84 - 28.
    const ClockRun still = play_on_the_clock({}, second_with_parity(0, 1000));
    EXPECT_FALSE(still.horde);
    EXPECT_TRUE(still.camp);
    EXPECT_EQ(still.checkpoint, "11 2 128");
}

TEST(Chapter10Golden, TheTwoTossesAcrossASecondAreIndependent) {
    const std::int64_t even = second_with_parity(0, 1000);
    const std::int64_t odd = second_with_parity(1, 1000);
    // No horde, and then no camp: the shortest night, five battles.
    const ClockRun neither = play_on_the_clock({even}, odd);
    EXPECT_EQ(neither.clock_reads, 2);
    EXPECT_FALSE(neither.horde);
    EXPECT_FALSE(neither.camp);
    EXPECT_EQ(neither.checkpoint, "11 2 156");
    // The horde, and then the camp as well.
    const ClockRun both = play_on_the_clock({odd}, even);
    EXPECT_EQ(both.clock_reads, 2);
    EXPECT_TRUE(both.horde);
    EXPECT_TRUE(both.camp);
    EXPECT_EQ(both.checkpoint, "11 2 68");
}

}  // namespace
