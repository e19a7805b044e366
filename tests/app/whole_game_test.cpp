// Whole games: from a new game in an empty folder through all fifteen
// chapters to each of the three endings, as a rogue and as a swordsman.
// Each chapter is followed by its landmarks (fixed lines of its script) and
// its checkpoint; every checkpoint written on the way is checked file by
// file, and a load of each one replays its chapter exactly as it was
// played, up to the next checkpoint or the end. The routes are data, one
// file each in tests/data/routes/; so are the routes the end-to-end tests
// play, which are played here too (SharedRoute).
//
// The dice give 5 at every throw and every zone answer is 2: a critical
// blow (90) every turn (the rabbits never get one), random_miss() 1, and
// each battle costs the hero a fixed number of HP (see `cost`). Every heal
// offer takes one dose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/checkpoint_plans.h"
#include "support/ending_pieces.h"
#include "support/event_views.h"
#include "support/golden.h"
#include "support/route_fixture.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs4 = "\t\t\t\t";

// What one battle takes from the hero with these dice, worked out from the
// battle tables: the critical blow, the attack of each turn, and the
// finishing blow where it ends a battle early.
int cost(int kind) {
    switch (kind) {
    case 1: return 8;    // 90 - 90 = 0, own finishing blow; attack 6 + 2
    case 2: return 18;   // 280: three turns of 6
    case 3: return 8;    // 110 - 90 = 20, own finishing blow; attack 8
    case 5: return 6;    // 110 - 90 = 20, finishing blow to 0; attack 6
    case 6: return 1;    // one turn; attack 1
    case 7: return 20;   // no critical blow: 15 a turn and the finishing blow at 20; 10 a turn
    case 9: return 14;   // 190: two turns of 7, the kaliz finishing blow
    case 10: return 10;  // 160: two turns of 5, the kaliz finishing blow
    case 12: return 24;  // 120: two turns of 12
    case 13: return 4;   // 120: two turns of 2
    case 14: return 18;  // 200: three turns of 6
    case 15: return 4;   // 100: two turns of 2
    case 16: return 40;  // 150: two turns of 20
    case 17: return 6;   // 90: one turn of 6
    case 18: return 30;  // 200: three turns of 10
    case 19: return 20;  // 150: two turns of 10
    case 20: return 11;  // 80: one turn of 11
    default: return 0;
    }
}
// The brawl with the drunk: the critical blow kills him, his answer 6.
constexpr int brawl_cost = 6;

using fixture::Op;

enum class Ending { Prison, Takeover, Guard };

Ending ending_of(const fixture::Route& g) {
    if (g.ending == "prison") return Ending::Prison;
    if (g.ending == "takeover") return Ending::Takeover;
    EXPECT_EQ(g.ending, "guard") << g.file;
    return Ending::Guard;
}

// The five files of each checkpoint (2 to 15) as the route's plan gives
// them.
std::vector<SaveFiles> expected_checkpoints(const fixture::Route& g) {
    const int cap = heal_cap(g.hero_class);  // also the class's starting HP
    int hp = cap;
    int powder = 0;
    std::vector<SaveFiles> sets;
    for (int chapter = 1; chapter <= 14; ++chapter) {
        const fixture::Chapter& plan = g.chapter(chapter);
        for (const Op& op : plan.ops) {
            switch (op.kind) {
            case Op::Fight: hp -= cost(op.n); break;
            case Op::Brawl: hp -= brawl_cost; break;
            case Op::Powder: powder += op.n; break;
            case Op::Reset: hp = cap; break;
            case Op::Heal:
                if (hp < cap && powder > 0) {
                    hp = std::min(hp + 70, cap);
                    --powder;
                }
                break;
            }
        }
        sets.push_back({{checkpoint_file, std::to_string(chapter + 1) + " " + std::to_string(g.hero_class) + " " +
                                              std::to_string(hp)},
                        {name_file, g.name},
                        {backpack_file, backpack_of(plan.backpack.value_or(std::vector<int>{}))},
                        {equipment_file, dagger_or_sword(g.hero_class)},
                        {extra_file, extra_of(powder)}});
    }
    return sets;
}

RoutePlan base_plan() {
    RoutePlan route_plan;
    set_battles(route_plan, {.every_throw = 5, .zone_answer = 2, .heal_answers = "yn"});
    return route_plan;
}

Route ending_route(Ending ending) {
    switch (ending) {
    case Ending::Prison: return prison_ending();
    case Ending::Takeover:
        // The three bouts and their heals, coarsely; then the running
        // paragraph of the ending.
        return {until(tabs4 + battle_text("hork") + "\n"),
                until(fixture::shared_string("chapter15_texts", "so_close")),
                until(tabs4 + battle_text("hork") + "\n"),
                until(fixture::shared_string("chapter15_texts", "rune")),
                until(tabs4 + battle_text("hork") + "\n"),
                until(fixture::shared_string("endings_texts", "takeover_last")),
                colour(15)};
    case Ending::Guard: return guard_ending();
    }
    return {};
}

// The whole game, chapter by chapter: the title's answer, each chapter's
// texts and checkpoint as the fixture gives them, the ending and the closing
// lines.
Route game_route(const fixture::Route& g) {
    Route r{until(fixture::shared_string("game_texts", "new_game")), colour(15), text(" "), read(ReadKind::YesNo), clear(), newline(),
            colour(14), line("\t\t\t" + fixture::shared_string("chapter01_texts", "stage"))};
    for (int chapter = 1; chapter <= 15; ++chapter) r = r + g.chapter(chapter).checks;
    return r + until(fixture::shared_string("chapter15_texts", "agree")) + colour(15) + text(" ") +
           read(ReadKind::YesNo) + ending_route(ending_of(g)) + closing(0);
}

// Where each chapter's events begin and end in a game played through:
// chapter 1 at its screen clear, every other one after the checkpoint
// before it (its line, its key wait and the white that follows).
std::vector<std::pair<std::size_t, std::size_t>> chapter_spans(const std::vector<ConsoleEvent>& events) {
    const std::string autosave = fixture::shared_string("game_texts", "autosave") + "\n";
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ConsoleEvent& e = events[i];
        if (starts.empty() && e.kind == ConsoleEvent::Kind::Clear) starts.push_back(i);
        if (e.kind == ConsoleEvent::Kind::Text && e.text == autosave) starts.push_back(i + 3);
    }
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t k = 0; k < starts.size(); ++k)
        spans.emplace_back(starts[k], k + 1 < starts.size() ? starts[k + 1] : events.size());
    return spans;
}

// Empty when the two lists of events are the same; otherwise where they
// part.
std::string first_difference(const std::vector<ConsoleEvent>& a, const std::vector<ConsoleEvent>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        return "event " + std::to_string(i) + ": \"" + a[i].text + "\" (kind " +
               std::to_string(static_cast<int>(a[i].kind)) + ") against \"" + b[i].text + "\" (kind " +
               std::to_string(static_cast<int>(b[i].kind)) + ")";
    }
    if (a.size() != b.size())
        return std::to_string(a.size()) + " events against " + std::to_string(b.size());
    return "";
}

void play_whole_game(const fixture::Route& g) {
    ASSERT_EQ(g.chapters.size(), 15u);
    RoutePlan route_plan = base_plan();
    route_plan.typed = "y\n";  // a new game
    for (const fixture::Chapter& plan : g.chapters) {
        route_plan.answers.insert(route_plan.answers.end(), plan.answers.begin(), plan.answers.end());
        route_plan.story_draws.insert(route_plan.story_draws.end(), plan.draws.begin(), plan.draws.end());
    }
    const RouteResult r = play_route(route_plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
    EXPECT_TRUE(route_faults(route_plan, r).empty());
    EXPECT_EQ(mismatch(r.events, game_route(g)), "");
    const Ending ending = ending_of(g);
    EXPECT_EQ(r.state.ending_flag, ending == Ending::Prison);

    // The writes: the new game (checkpoint 1 and no deaths, as one set), the
    // reading mode, then the fourteen checkpoints, each naming the next
    // chapter.
    ASSERT_EQ(r.writes.size(), 16u);
    EXPECT_EQ(r.writes[0], (SaveFiles{{checkpoint_file, "1"}, {death_file, "0"}}));
    EXPECT_EQ(r.writes[1], (SaveFiles{{setting_file, "1"}}));
    const std::vector<SaveFiles> expected = expected_checkpoints(g);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("checkpoint " + std::to_string(k + 2));
        EXPECT_EQ(r.writes[2 + k], expected[k]);
    }

    // Each checkpoint loaded again (1 is the new game's) replays its chapter
    // event for event, and writes the same next checkpoint.
    const auto spans = chapter_spans(r.events);
    ASSERT_EQ(spans.size(), 15u);
    SaveFiles files;
    std::vector<SaveFiles> loaded_files;  // before chapter 1 to 15
    for (std::size_t i = 0; i < r.writes.size(); ++i) {
        for (const auto& [name, content] : r.writes[i]) files[name] = content;
        if (i == 0 || i >= 2) loaded_files.push_back(files);
    }
    ASSERT_EQ(loaded_files.size(), 15u);
    for (int chapter = 1; chapter <= 15; ++chapter) {
        SCOPED_TRACE("load of checkpoint " + std::to_string(chapter));
        const fixture::Chapter& plan = g.chapter(chapter);
        RoutePlan again = base_plan();
        again.files = loaded_files[static_cast<std::size_t>(chapter - 1)];
        again.typed = "n\ny\n";
        again.answers = plan.answers;
        again.story_draws = plan.draws;
        again.stop_at_checkpoint = chapter < 15 ? chapter + 1 : 0;
        const RouteResult replay = play_route(again);
        EXPECT_TRUE(route_faults(again, replay).empty());
        const std::vector<ConsoleEvent> played(
            r.events.begin() + static_cast<std::ptrdiff_t>(spans[static_cast<std::size_t>(chapter - 1)].first),
            r.events.begin() + static_cast<std::ptrdiff_t>(spans[static_cast<std::size_t>(chapter - 1)].second));
        const std::vector<ConsoleEvent> replayed = after_loading(replay.events);
        ASSERT_FALSE(played.empty());
        ASSERT_FALSE(replayed.empty());
        if (chapter < 15) {
            ASSERT_TRUE(replay.stopped_at_checkpoint);
            EXPECT_EQ(replay.writes.back(), r.writes[static_cast<std::size_t>(1 + chapter)]);
            EXPECT_EQ(first_difference(replayed, played), "");
            if (chapter == 13) {
                EXPECT_EQ(replay.state.ending_flag, ending == Ending::Prison);
            }
            continue;
        }
        ASSERT_TRUE(replay.end.has_value());
        EXPECT_EQ(replay.end->kind, EndKind::StoryFinished);
        EXPECT_TRUE(replay.writes.empty());
        if (ending != Ending::Prison) {
            EXPECT_EQ(first_difference(replayed, played), "");
        } else {
            // Loaded at the shop, the flag is gone: the answer "n" now leads
            // to the guard.
            EXPECT_FALSE(replay.state.ending_flag);
            EXPECT_EQ(mismatch_from(replayed, fixture::shared_string("chapter15_texts", "agree"),
                                    the_answer() + ending_route(Ending::Guard) + closing(0)),
                      "");
        }
    }
}

// A route that the end-to-end tests play on the real programs, where the
// clock throws the dice, played here from the same fixture with every throw
// 5: every text and question in order, and at each checkpoint the chapter,
// the class, the name, the backpack and the equipment the route gives.
// `last_checkpoint` is where the route stops (0: it plays to the end).
void play_shared_route(const fixture::Route& g, int last_checkpoint) {
    RoutePlan route_plan = base_plan();
    if (g.load) route_plan.files = checkpoint_files(*g.load);
    route_plan.typed = g.load ? "n\ny\n" : "y\n";
    route_plan.stop_at_checkpoint = last_checkpoint;
    Route expected;
    for (const fixture::Chapter& plan : g.chapters) {
        route_plan.answers.insert(route_plan.answers.end(), plan.answers.begin(), plan.answers.end());
        route_plan.story_draws.insert(route_plan.story_draws.end(), plan.draws.begin(), plan.draws.end());
        // The end-to-end run reads on into the chapter after its last
        // checkpoint, to see the checkpoint's key taken; this one stops at
        // the checkpoint.
        if (last_checkpoint == 0 || plan.number < last_checkpoint) expected = expected + plan.checks;
    }
    const RouteResult r = play_route(route_plan);
    if (last_checkpoint != 0) {
        EXPECT_TRUE(r.stopped_at_checkpoint);
    } else {
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
    }
    EXPECT_TRUE(route_faults(route_plan, r).empty());
    EXPECT_EQ(mismatch(r.events, expected, false), "");
    const std::string plain = r.plain();
    for (const fixture::Chapter& plan : g.chapters)
        for (const std::string& text : plan.absent) EXPECT_EQ(plain.find(text), std::string::npos) << text;

    std::vector<SaveFiles> checkpoints;
    for (const SaveFiles& set : r.writes)
        if (set.contains(name_file)) checkpoints.push_back(set);
    std::size_t k = 0;
    for (const fixture::Chapter& plan : g.chapters) {
        if (!plan.backpack) continue;
        SCOPED_TRACE("checkpoint " + std::to_string(plan.number + 1));
        ASSERT_LT(k, checkpoints.size());
        const SaveFiles& files = checkpoints[k++];
        const std::string numbers = std::to_string(plan.number + 1) + " " + std::to_string(g.hero_class) + " ";
        EXPECT_TRUE(files.at(checkpoint_file).starts_with(numbers)) << files.at(checkpoint_file);
        EXPECT_EQ(files.at(name_file), g.name);
        EXPECT_EQ(files.at(backpack_file), backpack_of(*plan.backpack));
        EXPECT_EQ(files.at(equipment_file), g.load ? g.load->equipment : weapon_of(g.hero_class));
    }
    EXPECT_EQ(k, checkpoints.size());
}

TEST(SharedRoute, CreatorPlaysANewGameToTheCredits) {
    play_shared_route(fixture::read_route("creator_whole_game"), 0);
}

TEST(SharedRoute, SwordsmanPlaysFromCheckpoint6ToCheckpoint11) {
    play_shared_route(fixture::read_route("swordsman_6_to_11"), 11);
}

TEST(SharedRoute, SwordsmanPlaysFromCheckpoint14ToTheCredits) {
    play_shared_route(fixture::read_route("swordsman_14_to_credits"), 0);
}

TEST(WholeGame, RogueTakesHorksPlace) { play_whole_game(fixture::read_route("rogue_takes_horks_place")); }

TEST(WholeGame, SwordsmanFindsHorkInPrison) {
    play_whole_game(fixture::read_route("swordsman_finds_hork_in_prison"));
}

TEST(WholeGame, RogueGoesToTheGuard) { play_whole_game(fixture::read_route("rogue_goes_to_the_guard")); }

}  // namespace
