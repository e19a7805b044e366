#include "support/route_runner.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <exception>
#include <utility>

#include "app/game.h"
#include "app/observer.h"
#include "app/session.h"
#include "app/steps.h"
#include "console/prompts.h"
#include "save/save_files.h"

namespace {

// Thrown from inside the game to stop a route; never seen by the player.
struct CheckpointReached {};
// This and the next three each stand for a part of the plan that the game asked for and the plan
// lacks. They carry no data, since play_route picks the flag to set by type alone.
struct StoryDrawNeeded {};
struct PolicyNeeded {};
struct StoneMoveNeeded {};
struct HealPolicyNeeded {};
struct TooLong {};

// What the route played and what the story slipped, told by the session.
class RouteRecorder final : public StoryObserver {
public:
    void step_reached(const StoryStep& step) override { reached[static_cast<std::size_t>(step.index)] = true; }
    void slip(const std::string& what) override { slips.push_back(what); }

    // One flag for each step. step_reached indexes it unchecked, so a step's index must lie below
    // the size of all_steps().
    std::vector<bool> reached = std::vector<bool>(all_steps().size(), false);
    std::vector<std::string> slips;
};

// The memory store of a route: stops the run at the checkpoint it waits for.
class RouteStore final : public SaveStore {
public:
    RouteStore(SaveFiles files, int stop_at) : memory_(std::move(files)), stop_at_(stop_at) {}
    StoredFile read(const std::string& name) override { return memory_.read(name); }
    SaveResult commit(const FileList& set) override {
        if (const SaveResult failed = memory_.commit(set)) return failed;
        if (stop_at_ == 0 || !session) return std::nullopt;
        for (const auto& [name, content] : set) {
            if (name == checkpoint_file && set.size() == 5 &&
                content.rfind(std::to_string(stop_at_) + ' ', 0) == 0) {
                throw CheckpointReached{};
            }
        }
        return std::nullopt;
    }
    MemoryStore memory_;
    Session* session = nullptr;

private:
    int stop_at_;
};

// No route types more than this many answers on demand: a battle or a fall
// that never ends is a fault of its own.
constexpr int on_demand_limit = 20000;

}  // namespace

std::string RouteResult::plain() const {
    std::string r;
    for (const ConsoleEvent& e : events)
        if (e.kind == ConsoleEvent::Kind::Text) r += e.text;
    return r;
}

std::string RouteResult::transcript() const {
    // A throwaway console renders the events. It gets a copy, so the result keeps its own.
    ScriptedPlatform view;
    view.events = events;
    return view.transcript();
}

RouteResult play_route(const RoutePlan& plan) {
    ScriptedPlatform console;
    console.seconds = plan.clock_second;
    console.keep_sleeps = false;
    if (plan.all_events)
        console.events.reserve(1024);
    else
        console.open_window(wrong_input_message);
    console.type(plan.typed);
    ScriptedDice dice(console);
    dice.keep_draws = false;
    // A copy to consume, as the plan stays unchanged.
    std::deque<int> story = plan.story_draws;
    // Stands for no second drawn yet, so the first draw from the clock fills the cache.
    std::int64_t cached_second = -1;
    int cached_value = 0;
    dice.source = [&](Draw draw) -> int {
        if (draw == Draw::Story) {
            // Story draws come from the plan alone, in order. When they run out the route stops
            // instead of picking a branch by itself.
            if (story.empty()) throw StoryDrawNeeded{};
            const int v = story.front();
            story.pop_front();
            return v;
        }
        // A battle draw needs a policy even when battle_dice is set; battle_dice then serves every
        // draw except the story's.
        if (draw == Draw::Battle && !plan.battle_policy) throw PolicyNeeded{};
        if (plan.battle_dice) return plan.battle_dice(draw);
        // The game's dice draw the first value of the clock's second.
        const std::int64_t second = console.clock_seconds();
        // The same second always gives the same value, so the generator is seeded again only when
        // the clock has moved.
        if (second != cached_second) {
            // The C library's generator is one for the whole process.
            static std::mutex generator;
            // Held over the whole call, so that another route on another thread can't seed the
            // generator between this one's seeding and its draw.
            const std::lock_guard<std::mutex> lock(generator);
            cached_second = second;
            cached_value = first_value_of_second(second);
        }
        return cached_value;
    };
    RouteStore store(plan.files, plan.stop_at_checkpoint);
    Session session(console, dice, store);
    // The session takes the store in its constructor, so the link back can only be set afterwards;
    // until then write_set stops nothing.
    store.session = &session;
    RouteRecorder recorder;
    session.observer = &recorder;

    RouteResult result;
    result.files_before = plan.files;
    std::deque<std::string> answers = plan.answers;
    std::size_t heal_offers = 0;
    // The lines typed on demand, made once: a battle may ask thousands of times.
    const std::string zone_line = std::to_string(plan.zone_answer) + "\n";
    const std::string stone_line = std::to_string(plan.stone_answer) + "\n";
    std::vector<std::string> heal_lines;
    // Each character becomes a line of its own: "yn" gives the answers "y" and "n".
    for (char c : plan.heal_answers) heal_lines.push_back(std::string(1, c) + "\n");
    // Answers by the kind of read that is waiting. True means something was typed and the read can
    // go on; false means there is nothing to give.
    console.on_input_end = [&](ScriptedPlatform& p) {
        if (!p.read_pending) return false;
        const std::string* line = nullptr;
        if (p.last_read == ReadKind::Zone) {
            if (!plan.battle_policy) throw PolicyNeeded{};
            // Zero stands for no zone chosen, so the input ends here.
            if (plan.zone_answer == 0) return false;
            line = &zone_line;
        } else if (p.last_read == ReadKind::HealChar) {
            if (!plan.battle_policy) throw PolicyNeeded{};
            if (heal_lines.empty()) throw HealPolicyNeeded{};
            line = &heal_lines[heal_offers++ % heal_lines.size()];
        } else if (p.last_read == ReadKind::StoneMove) {
            if (plan.stone_answer == 0) throw StoneMoveNeeded{};
            line = &stone_line;
        } else {
            // Other reads take the planned answers in order. They don't count towards the limit,
            // as the list runs out by itself.
            if (answers.empty()) return false;
            p.type(answers.front() + "\n");
            answers.pop_front();
            return true;
        }
        // Counted before the test, so 20000 answers pass and the next one stops the route.
        if (++result.typed_on_demand > on_demand_limit) throw TooLong{};
        p.type(*line);
        return true;
    };

    try {
        if (plan.from_load) {
            load_game(session);
            play_on(session);
        }
        run_game(session);
    } catch (const GameOver& over) {
        result.end = over.end;
        // Remembers which read found no input, so that route_faults can name it.
        if (over.end.kind == EndKind::InputClosed) result.pending = console.last_read;
    } catch (const CheckpointReached&) {
        result.stopped_at_checkpoint = true;
    } catch (const StoryDrawNeeded&) {
        result.needs_story_draw = true;
    } catch (const PolicyNeeded&) {
        result.needs_policy = true;
    } catch (const StoneMoveNeeded&) {
        result.needs_stone_move = true;
    } catch (const HealPolicyNeeded&) {
        result.needs_heal_policy = true;
    } catch (const TooLong&) {
        // Has no flag of its own; it is reported as closed input with its own reason.
        result.end = GameEnd{EndKind::InputClosed, "too many answers typed on demand"};
    }
    if (plan.all_events) {
        result.events = std::move(console.events);
        // plain() reads result.events, so the events must have been moved there first.
        result.answer_refused = result.plain().find(wrong_input_message) != std::string::npos;
    } else {
        console.close_window();
        result.answer_refused = console.window.watched_seen();
        result.events_let_go = console.window.let_go();
        result.events = std::move(console.events);
    }
    // The store and session outlive the exception that ended the run, so these are the files and
    // state at the moment it stopped.
    result.files_after = store.memory_.files;
    result.writes = store.memory_.writes;
    result.state = session.state;
    result.dead_count = session.dead_count;
    result.reached = std::move(recorder.reached);
    result.slips = std::move(recorder.slips);
    return result;
}

GameState loaded_state(const SaveFiles& files) {
    ScriptedPlatform console;
    ScriptedDice dice(console);
    // A fixed value for every draw keeps the loaded state independent of the clock.
    dice.source = [](Draw) { return 0; };
    MemoryStore store(files);
    Session session(console, dice, store);
    // A load that ends the game is not reported here. The state as far as it got is returned, and
    // route_faults then shows the differences.
    try {
        load_game(session);
    } catch (const GameOver&) {
    }
    return session.state;
}

namespace {

// loaded_state, each set of files loaded once: the explorer checks thousands
// of checkpoints, many of them alike, and a load draws the whole logo.
GameState loaded_state_once(const SaveFiles& files) {
    static std::mutex mutex;
    static std::map<SaveFiles, GameState> loaded;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto it = loaded.find(files);
        if (it != loaded.end()) return it->second;
    }
    // Loads without holding the lock, so other threads can look up or load meanwhile. Two of them
    // may load the same files; try_emplace keeps the first result and both return that one.
    GameState state = loaded_state(files);
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.try_emplace(files, std::move(state)).first->second;
}

std::string file_or(const SaveFiles& files, const std::string& name, const std::string& none) {
    const auto it = files.find(name);
    // The fallback is for a missing file only; a file that is there but empty gives its empty
    // content.
    return it == files.end() ? none : it->second;
}

void same(std::vector<std::string>& faults, const char* what, long long saved, long long loaded) {
    if (saved != loaded)
        faults.push_back(std::string("checkpoint loads back another ") + what + ": " +
                         std::to_string(saved) + " saved, " + std::to_string(loaded) + " loaded");
}

}  // namespace

std::vector<std::string> route_faults(const RoutePlan& plan, const RouteResult& r) {
    std::vector<std::string> faults;
    for (const std::string& slip : r.slips) faults.push_back("the story put " + slip);
    bool refused = r.answer_refused;
    // With all events still there the text is searched afresh and replaces the recorded flag; once
    // some were let go, only the flag can tell.
    if (!r.events_let_go) {
        const std::string text = r.plain();
        const std::string_view wrong(wrong_input_message);
        refused = std::search(text.begin(), text.end(),
                              std::boyer_moore_horspool_searcher(wrong.begin(), wrong.end())) != text.end();
    }
    if (refused) faults.push_back("a valid answer was refused");
    if (!r.finished()) {
        faults.push_back(std::string("the route did not finish: ") +
                         (r.needs_story_draw   ? "it needs a story draw"
                          : r.needs_policy     ? "it needs a battle policy"
                          : r.needs_stone_move ? "it needs a stone move"
                          : r.needs_heal_policy ? "it needs a heal policy"
                                               : std::string("it waits for ") + read_kind_name(r.pending)));
        // The checks below need an end or a checkpoint to judge the writes by, and an unfinished
        // route has neither.
        return faults;
    }

    // Files written by the route: each set but the last must be the reading
    // mode or the death counter; what the last one is depends on the end.
    auto is_single = [](const SaveFiles& set, const char* name) {
        return set.size() == 1 && set.begin()->first == name;
    };
    SaveFiles files = r.files_before;
    std::vector<SaveFiles> writes;
    for (std::size_t i = 0; i < r.writes.size(); ++i) {
        // A new game resets the checkpoint and the death counter, together.
        if (r.writes[i] == SaveFiles{{checkpoint_file, "1"}, {death_file, "0"}}) {
            // The reset goes into the files but not into the writes to judge. A new game over an
            // old chapter 5 then counts from 1, so its first checkpoint must name 2.
            files[checkpoint_file] = "1";
            files[death_file] = "0";
            continue;
        }
        writes.push_back(r.writes[i]);
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const SaveFiles& set = writes[i];
        const bool last = i + 1 == writes.size();
        const bool checkpoint = set.count(checkpoint_file) && set.size() == 5;
        // Each checkpoint names the chapter after the one saved before it.
        if (checkpoint) {
            // With no checkpoint at all the game plays from chapter 1.
            const int before = std::atoi(file_or(files, checkpoint_file, "1").c_str());
            const int after = std::atoi(set.at(checkpoint_file).c_str());
            if (after != before + 1)
                faults.push_back("checkpoint " + std::to_string(after) + " written after checkpoint " +
                                 std::to_string(before));
            if (plan.stop_at_checkpoint != 0 && after >= plan.stop_at_checkpoint && !last)
                faults.push_back("the route went on after checkpoint " + std::to_string(after));
        }
        if (is_single(set, death_file)) {
            // A missing death file counts as 0, so the first death must write 1.
            const long long before = std::atoll(file_or(files, death_file, "0").c_str());
            const long long after = std::atoll(set.begin()->second.c_str());
            if (after != before + 1)
                faults.push_back("the death counter went from " + std::to_string(before) + " to " +
                                 std::to_string(after));
        }
        // Applied after the checks, which compare the set with what stood before it. After the
        // loop, files holds what a load would find.
        for (const auto& [name, content] : set) files[name] = content;
    }

    if (r.stopped_at_checkpoint) {
        // There is a last write here: the stop is thrown only after a checkpoint of five files was
        // stored, and the reset left out above has two.
        const SaveFiles& set = writes.back();
        if (file_or(set, checkpoint_file, "").rfind(std::to_string(plan.stop_at_checkpoint) + ' ', 0) != 0)
            faults.push_back("the checkpoint names another chapter: " + file_or(set, checkpoint_file, ""));
        const GameState loaded = loaded_state_once(files);
        // The chapter is compared with the plan's number, everything else with the state the run
        // stopped in.
        same(faults, "chapter", plan.stop_at_checkpoint, loaded.chapter);
        same(faults, "class", r.state.hero.hero_class, loaded.hero.hero_class);
        same(faults, "HP", r.state.hero.hp, loaded.hero.hp);
        same(faults, "reading mode", r.state.hero.reading_mode, loaded.hero.reading_mode);
        if (r.state.hero.name != loaded.hero.name)
            faults.push_back("checkpoint loads back another name: " + loaded.hero.name);
        // Compared slot by slot, so an item that comes back in another slot is a fault too.
        for (int i = 0; i < inventar_slots; ++i)
            same(faults, "backpack item", r.state.backpack.slots[i].id, loaded.backpack.slots[i].id);
        for (int i = 0; i < eqipment_slots; ++i)
            same(faults, "equipment item", r.state.equipment.slots[i].id, loaded.equipment.slots[i].id);
        for (int i = 0; i < dop_inventar_slots; ++i) {
            same(faults, "extra item", r.state.extra.slots[i].id, loaded.extra.slots[i].id);
            same(faults, "extra count", r.state.extra.slots[i].count, loaded.extra.slots[i].count);
        }
        return faults;
    }

    // Null when the route wrote nothing, or nothing but the reset of a new game.
    const SaveFiles* last = writes.empty() ? nullptr : &writes.back();
    switch (r.end->kind) {
    // A counted death must write the counter last, alone and equal to the session's: with 3 deaths
    // in the file before, the last write holds 4 and dead_count is 4.
    case EndKind::CountedDeath:
        if (!last || !is_single(*last, death_file))
            faults.push_back("a counted death did not end by writing the death counter alone");
        else if (std::atoll(last->begin()->second.c_str()) != r.dead_count)
            faults.push_back("the death file does not hold the counter");
        break;
    case EndKind::UncountedDeath:
        // Looks at every write, not just the last: only the setting file may have been written,
        // apart from a new game's reset.
        for (const SaveFiles& set : writes)
            if (!is_single(set, setting_file))
                faults.push_back("an uncounted death came after a write of the save files");
        break;
    case EndKind::StoryFinished:
    // These two ends ask nothing more of the writes than the loop above did.
    case EndKind::BadCheckpoint:
        break;
    default:
        faults.push_back(std::string("the game ended: ") + end_kind_name(r.end->kind));
        break;
    }
    return faults;
}
