// Golden routes of chapter 9: the night at the camp, Мол's morning temper,
// the hydroponi, Гарри's beating and the edge of the Лес Злобы. Every event
// from the loaded checkpoint to the checkpoint of chapter 10.
//
// The dice give 75 at every throw and every zone answer is 2. random(1, 15)
// is then 6, a critical blow of 90 every turn, random_miss() is 1 and the
// generic finishing text is number 6 (random(1, 8) = 1 + 75 % 7), but
// Гарри's finishing blow has a text of its own whatever the draw.
// The hydroponi (280 HP): 190, 100, 10, then the finishing blow takes it to
// -10; it bites for random(1, 15) = 6 a turn, 18 in all.
// Гарри (120 HP): 30, then -60 and the finishing blow; he hits for
// random(1, 3) = 2 a turn, 4 in all.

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

const std::string tabs4 = "\t\t\t\t";
const std::string tabs7 = "\t\t\t\t\t\t\t";
const std::string hero_name = "Добрыня";

// A line of the chapter that other tests show too, from its one copy.
std::string told(const char* name) { return fixture::shared_string("chapter09_texts", name); }

// A checkpoint of chapter 9 with fast reading.
RoutePlan chapter9(int hero_class, int hp, int powder, const std::string& heal_answers) {
    return plan_from_checkpoint({.chapter = 9, .hero_class = hero_class, .hp = hp, .name = hero_name,
                                 .backpack = {21, 3, 22, 0, 0, 0}, .equipment = dagger_or_sword(hero_class),
                                 .powder = powder},
                                {.every_throw = 75, .zone_answer = 2, .heal_answers = heal_answers});
}

// Гарри's label has no blank; his death line stands at the margin.
Route harry(RouteHero& h) {
    const int hp = h.hp;
    h.hp -= 4;
    return battle_banner("harry") + ask_zone() + critical() + hero_hp(hp - 2) + enemy_hp("harry_hp", 30) +
           ask_zone() + critical() + harry_finishing() + hero_hp(hp - 4) +
           enemy_dies_at_margin(battle_text("harry_dies"));
}

// The chapter, from the pocket find to the checkpoint.
Route chapter_route(RouteHero& h) {
    // The two bags found in a pocket, the night with Мол and her threat,
    // the next day. The find has no line end: the first paragraph of the
    // night goes on from it. Мол's threat has none either.
    Route r = Route{text(told("pocket")), paras(3), colour(14), text(tabs4),
                    line(told("next_day")), colour(15), paras(2), colour(12),
                    line(told("keep_away")), some_text(), colour(15), paras(3), key()};
    h.powder += 2;
    // The wood, the Epigon in grey, the shout in yellow, the
    // hydroponi.
    r = r + Route{paras(10), colour(7), paras(1), colour(15), colour(14), paras(1), colour(15), paras(2), punk()};
    // The hydroponi bites 6 a turn.
    r = r + hydroponi(h.hp, 6);
    r = r + punk();
    r = r + heal_offer(h);
    // The hydroponi's belly and the item message, powder +3, the talk
    // with Гарри (the rebuke in dark red), the fight.
    r = r + Route{paras(1)} +
        para(told("gut_smell") + told("gut_powder"));
    h.powder += 3;
    r = r + Route{paras(1), colour(4), paras(1), colour(15), paras(2), punk()};
    r = r + harry(h);
    r = r + punk();
    r = r + heal_offer(h);
    // After the fight: Мол's embrace, Вилл sent to his friend in the bushes,
    // and the party on the road again.
    r = r + Route{paras(6), line(told("shout") + hero_name),
                  paras(1), key(), paras(5)};
    // The rogue's find by the path.
    if (h.hero_class == 1) {
        r = r + para(told("stash_seen") + told("stash_powder"));
        h.powder += 2;
    }
    // The edge of the Forest of Malice, the traders' poles and their plan
    // to go through it by night.
    return r + Route{paras(5), punk(), paras(8), punk()} + checkpoint();
}

// Where a print has no line end, what follows up to the next key wait stays
// on its line.
bool same_line_to_key(const std::string& transcript, const std::string& from) {
    const std::size_t at = transcript.find(from);
    if (at == std::string::npos) return false;
    const std::size_t key_at = transcript.find("{key}", at + from.size());
    if (key_at == std::string::npos) return false;
    return transcript.substr(at + from.size(), key_at - at - from.size()).find('\n') == std::string::npos;
}

// Where a paragraph's key wait and line end are followed by the dashes; the
// last two are the edge of the Forest and the plan.
std::vector<std::size_t> paragraph_ends_before_dashes(const std::string& transcript) {
    std::vector<std::size_t> r;
    const std::string mark = "{key}\n" + std::string(80, '-');
    for (std::size_t at = transcript.find(mark); at != std::string::npos; at = transcript.find(mark, at + 1))
        r.push_back(at);
    return r;
}

struct ClassCase {
    const char* what;
    RouteHero hero;
    const char* checkpoint;
    int powder_after;
};

TEST(Chapter9Golden, RogueAndOthers) {
    const std::vector<ClassCase> cases = {
        // 2 + 3 + 2 for the rogue, who declines every dose: 220 - 18 - 4.
        {"rogue", {1, 220, 0, false}, "10 1 198", 7},
        // No stash for the swordsman: 2 + 3.
        {"swordsman", {2, 240, 0, false}, "10 2 218", 5},
        // One dose at each offer, each up to the cap: 222 to 240, 236 to
        // 240; 2 - 1 + 3 - 1.
        {"swordsman healing", {2, 240, 0, true}, "10 2 240", 3},
        // The rogue healing: 202 to 220, 216 to 220; 1 + 2 - 1 + 3 - 1 + 2.
        {"rogue healing", {1, 220, 1, true}, "10 1 220", 6},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RoutePlan plan = chapter9(c.hero.hero_class, c.hero.hp, c.hero.powder, c.hero.one_dose ? "yn" : "n");
        const RouteResult r = play_route(plan);
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_TRUE(route_faults(plan, r).empty());
        RouteHero h = c.hero;
        EXPECT_EQ(mismatch(after_last_clear(r.events), chapter_route(h)), "");
        EXPECT_EQ(r.files_after.at(checkpoint_file), c.checkpoint);
        EXPECT_EQ(r.files_after.at(extra_file), extra_of(c.powder_after));
        EXPECT_EQ(r.files_after.at(backpack_file), lines_of({21, 3, 22, 0, 0, 0}));
        EXPECT_EQ(r.files_after.at(name_file), hero_name);

        const std::string t = r.transcript();
        // The find in the pocket and Мол's threat run on into the next
        // paragraph's line.
        EXPECT_TRUE(same_line_to_key(t, told("pocket")));
        EXPECT_TRUE(same_line_to_key(t, told("keep_away") + "\n"));
        // The C of the next day's title is the Latin letter.
        EXPECT_EQ(told("next_day").substr(0, 3), "<<\x43");
        EXPECT_NE(r.plain().find(told("next_day")), std::string::npos);
        // The two paragraphs that end with a colon: the punch before Гарри's
        // fight and the poles before the dashes.
        EXPECT_NE(t.find(":{key}\n" + std::string(80, '-') + "{3/0}" + tabs4 + battle_text("harry")),
                  std::string::npos);
        const std::vector<std::size_t> before_dashes = paragraph_ends_before_dashes(t);
        ASSERT_GE(before_dashes.size(), 2u);
        EXPECT_EQ(t[before_dashes[before_dashes.size() - 2] - 1], ':');
        const bool stash = r.plain().find(told("stash_powder")) != std::string::npos;
        EXPECT_EQ(stash, c.hero.hero_class == 1);
    }
}

// The other classes go the swordsman's way at the stash: a fishman who
// declines the doses ends with the same 5 units. His heal cap is not the
// story's business, so only the files are pinned here.
TEST(Chapter9Golden, NoStashForTheFishman) {
    const RoutePlan plan = chapter9(3, 250, 0, "n");
    const RouteResult r = play_route(plan);
    ASSERT_TRUE(r.stopped_at_checkpoint);
    EXPECT_TRUE(route_faults(plan, r).empty());
    EXPECT_EQ(r.files_after.at(checkpoint_file), "10 3 228");
    EXPECT_EQ(r.files_after.at(extra_file), extra_of(5));
    EXPECT_EQ(r.plain().find("схрон"), std::string::npos);
}

}  // namespace
