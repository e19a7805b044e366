// The route explorer: plays every route of the story in-process and checks
// on each the rules that hold everywhere.
//
// It goes chapter by chapter. Chapter 1 starts from an empty folder at the
// title; every later chapter starts from the checkpoints that the routes of
// the chapter before wrote, loaded as a player would load them. At every
// read it tries every answer that makes sense for the read's kind; at every
// coin toss of the story it tries both sides. Battles are fought under a few
// fixed policies (how the dice fall, where the hero strikes and how he takes
// the powder he is offered), and the fall on the stones with each of its four moves
// repeated. Checkpoints that differ only in HP, the powder, the name, the
// reading mode or the death count are merged: the strongest hero of them
// goes on. The heroes of the classes that the story never
// lets through (or that creation gives only by a hidden answer) also start
// every chapter by a load, as the tramp, the fishman and the creator.
//
// A route keeps only its events since the read before its last one, which
// is all that merging needs; the text before them is searched for the
// refusal of an answer as it goes by. A route that breaks a rule is played
// again with all its events for the report. The window itself is checked
// first against whole records, made up and played.
//
// Prints one line of figures ("explorer: N routes, ...") and the table of
// ends and unreached steps; exits with status 1 if any route broke a rule or
// a step was reached by no route without a reason written below.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "app/steps.h"
#include "console/prompts.h"
#include "hero/heal.h"
#include "hero/hp_math.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/route_runner.h"

namespace {

// Steps that no route can reach, and why.
const std::map<std::string, std::string> unreachable_by_design = {
    {"the first six guards leave the hero at 0 HP",
     "only dice that leave exactly 0 HP after the sixth guard, which no fixed policy makes; "
     "the golden route StayHomeExactlyZero plays it"},
    {"the charge leaves the hero at 0 HP",
     "only dice that leave exactly 0 HP after the fifth wolf, which no fixed policy makes; "
     "the golden route ChargeExactlyZero plays it"},
};

struct Policy {
    const char* name;
    int zone;
    int dice;          // the raw value of every battle throw; -1: the clock's second
    const char* heal;  // the answers at the powder's offers, over and over
};

// Low throws, blows to the head, never the powder; the throw that makes
// every blow critical (1 + 19 % 14 == 6) and every even chance come up, a
// dose at every offer; high throws, one dose an offer; the game's own dice
// in one second, one dose an offer.
constexpr Policy policies[] = {
    {"low, head, no powder", 1, 0, "n"},
    {"critical, body, all the powder", 2, 19, "y"},
    {"high, legs, a dose an offer", 3, 27719, "yn"},
    {"clock, head, a dose an offer", 1, -1, "yn"},
};

std::vector<std::string> answers_for(ReadKind kind) {
    switch (kind) {
    case ReadKind::YesNo: return {"y", "n"};
    case ReadKind::Menu:
    case ReadKind::Number: return {"1", "2", "3"};
    case ReadKind::Word: return {"Ратибор", "Vuviviz", "Oru"};
    case ReadKind::HeroClass: return {"1", "2", "3", "4", "0"};
    case ReadKind::ReadingMode: return {"1", "0"};
    default: return {};
    }
}

struct Node {
    std::vector<std::string> answers;
    std::deque<int> draws;
    int stone = 0;
    int policy = -1;  // chosen at the route's first battle or powder offer
};

// What one worker found; the workers' results are added up chapter by
// chapter, in the order of the starts, so the figures do not depend on which
// thread ran what.
struct Figures {
    long runs = 0;
    long routes = 0;
    std::map<std::string, long> ends;
    std::map<int, long> routes_by_chapter;
    std::map<std::string, long> endings;
    long faults = 0;
    long merged = 0;  // routes that met another at a read and went no further
    std::vector<std::string> fault_reports;  // the first few, in full
    std::vector<bool> reached;

    void add(const Figures& other) {
        runs += other.runs;
        routes += other.routes;
        for (const auto& [k, n] : other.ends) ends[k] += n;
        for (const auto& [k, n] : other.routes_by_chapter) routes_by_chapter[k] += n;
        for (const auto& [k, n] : other.endings) endings[k] += n;
        faults += other.faults;
        merged += other.merged;
        for (const std::string& f : other.fault_reports)
            if (fault_reports.size() < 20) fault_reports.push_back(f);
        if (reached.size() < other.reached.size()) reached.resize(other.reached.size(), false);
        for (std::size_t i = 0; i < other.reached.size(); ++i)
            if (other.reached[i]) reached[i] = true;
    }
};

// What decides the later chapters: the checkpoint with the HP, the name and
// the counts of the extra items left out (the ids stay).
std::string merge_key(const SaveFiles& files) {
    std::string flat;
    for (const auto& [name, content] : files) {
        if (name == setting_file || name == death_file || name == name_file) continue;
        std::string value = content;
        if (name == checkpoint_file) value = value.substr(0, value.rfind(' '));
        if (name == extra_file) {
            // "id count" lines: keep the ids.
            std::string ids;
            std::size_t at = 0;
            while (at < value.size()) {
                const std::size_t end = value.find('\n', at);
                const std::string line = value.substr(at, end == std::string::npos ? end : end - at);
                ids += line.substr(0, line.find(' ')) + ',';
                if (end == std::string::npos) break;
                at = end + 1;
            }
            value = ids;
        }
        flat += name + "=" + value + ";";
    }
    return flat;
}

int hp_of(const SaveFiles& files) {
    const std::string& c = files.at(checkpoint_file);
    return std::atoi(c.substr(c.rfind(' ') + 1).c_str());
}

int class_of(const SaveFiles& files) {
    const std::string& c = files.at(checkpoint_file);
    const std::size_t a = c.find(' ');
    return std::atoi(c.substr(a + 1).c_str());
}

// HP and the HP that the powder in the extra container would give.
long strength_of(const SaveFiles& files) {
    long strength = hp_of(files);
    const auto it = files.find(extra_file);
    if (it == files.end()) return strength;
    std::size_t at = 0;
    const std::string& value = it->second;
    while (at < value.size()) {
        const std::size_t end = value.find('\n', at);
        const std::string line = value.substr(at, end == std::string::npos ? end : end - at);
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos && std::atoi(line.c_str()) == Powder)
            strength += static_cast<long>(powder_heal) * std::atol(line.c_str() + blank + 1);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return strength;
}

// Of the checkpoints that differ only in what merge_key leaves out, the
// strongest hero goes on (a tie goes to the smaller file set, so that the
// choice does not depend on the order the routes came in). Weak heroes are
// not lost: the policy of low throws and no powder meets its deaths anyway.
using Frontier = std::map<std::string, SaveFiles>;

void keep_if(Frontier& next, const std::string& key, const SaveFiles& files) {
    auto it = next.find(key);
    if (it == next.end()) {
        next.emplace(key, files);
        return;
    }
    const long mine = strength_of(files), theirs = strength_of(it->second);
    if (mine > theirs || (mine == theirs && files < it->second))
        it->second = files;
}

void carry(Frontier& next, SaveFiles files) {
    files[setting_file] = "1";
    files[death_file] = "0";
    const std::string key = merge_key(files);
    keep_if(next, key, files);
}

// A route that must not stop at its checkpoint: what it holds in memory and
// no checkpoint keeps (the flag of the ending chosen in the shop) goes on
// into the next chapters. It starts where its first chapter started and
// replays the answers that led it this far. The first one found for each
// checkpoint goes on.
struct Continued {
    RoutePlan start;
    Node prefix;
};
using Continuations = std::map<std::string, Continued>;

std::string ending_of(const RouteResult& r) {
    for (const StoryStep* step : all_steps())
        if (step->chapter == last_chapter && r.reached[static_cast<std::size_t>(step->index)] &&
            std::string(step->name).find("ending") != std::string::npos)
            return step->name;
    return "";
}

// Every route from one start.
// Where a route waits for an answer, and all it holds: two routes with the
// same fingerprint play on alike, whatever they answer next, so only the
// first one found is played further. The text since the route's last read
// and the steps it has reached stand for where in the story it is.
std::string fingerprint(const RouteResult& r, int policy) {
    const GameState& g = r.state;
    std::string f = std::to_string(policy) + '|' + read_kind_name(r.pending) + '|' + g.hero.name + '|';
    for (long v : {long{g.hero.hero_class}, long{g.hero.hp}, long{g.hero.defence}, long{g.hero.reading_mode},
                   long{g.chapter}, long{g.ending_flag}, long{r.dead_count}})
        f += std::to_string(v) + ',';
    for (const inventar& slot : g.backpack.slots) f += std::to_string(slot.id) + ',';
    for (const eqipment& slot : g.equipment.slots) f += std::to_string(slot.id) + ',';
    for (const dop_inventar& slot : g.extra.slots) f += std::to_string(slot.id) + '.' + std::to_string(slot.count) + ',';
    f += '|';
    for (bool step : r.reached) f += step ? '1' : '0';
    f += '|';
    // The text written since the read before this one.
    std::size_t reads = 0;
    for (auto e = r.events.rbegin(); e != r.events.rend(); ++e) {
        if (e->kind == ConsoleEvent::Kind::Read && ++reads == 2) break;
        if (e->kind == ConsoleEvent::Kind::Text) f += e->text;
        if (e->kind == ConsoleEvent::Kind::Colour) f += '{' + std::to_string(e->attribute) + '}';
    }
    for (const auto& [name, content] : r.files_after) f += name + '=' + content + ';';
    return f;
}

// Where the events from the read before the last one begin (0 when there
// are fewer reads).
std::size_t from_read_before_last(const std::vector<ConsoleEvent>& events) {
    std::size_t reads = 0;
    for (std::size_t i = events.size(); i-- > 0;)
        if (events[i].kind == ConsoleEvent::Kind::Read && ++reads == 2) return i;
    return 0;
}

// What the window of a route lost against its whole record: it must keep
// the events from the read before the last one on, exactly as they are at
// the end of the whole record, and know whether an answer was refused.
std::vector<std::string> window_faults(const std::vector<ConsoleEvent>& whole, bool refused_in_whole,
                                       const std::vector<ConsoleEvent>& kept, bool let_go, bool refused) {
    std::vector<std::string> faults;
    if (refused != refused_in_whole)
        faults.push_back(std::string("the window ") + (refused ? "saw" : "missed") + " a refused answer");
    const std::size_t need = whole.size() - from_read_before_last(whole);
    if (kept.size() > whole.size() || kept.size() < need ||
        !std::equal(kept.begin(), kept.end(), whole.end() - static_cast<std::ptrdiff_t>(kept.size())))
        faults.push_back("the window keeps other events than the end of the whole record");
    else if (let_go != (kept.size() < whole.size()))
        faults.push_back("the window tells wrongly whether it let events go");
    return faults;
}

// Made-up console traffic, played into a window and into a whole record
// alike: reads by the thousand, text in pieces of every length, colours,
// key waits, and the refusal's message nowhere, early, late, or split over
// two writes with a colour between them; and the message split at every
// byte by the read where the window lets the events before it go.
std::vector<std::string> made_up_window_faults() {
    std::vector<std::string> faults;
    const std::string watched = wrong_input_message;
    auto compare = [&](const std::string& name, const ScriptedPlatform& whole, const ScriptedPlatform& kept) {
        const bool refused_in_whole = whole.plain().find(watched) != std::string::npos;
        for (const std::string& f : window_faults(whole.events, refused_in_whole, kept.events,
                                                  kept.window.let_go(), kept.window.watched_seen()))
            faults.push_back(name + ": " + f);
    };
    for (std::size_t cut = 0; cut <= watched.size(); ++cut) {
        for (int ahead : {0, 1, 300}) {
            ScriptedPlatform whole, kept;
            kept.open_window(watched);
            for (ScriptedPlatform* p : {&whole, &kept}) {
                for (int i = 0; i < 300; ++i) p->set_attribute(i % 16);
                for (int i = 0; i < ahead; ++i) p->write("Ы");
                p->write(std::string_view(watched).substr(0, cut));
                p->reading(ReadKind::Menu);
                p->reading(ReadKind::None);
                p->write(std::string_view(watched).substr(cut));
                p->reading(ReadKind::YesNo);
                p->write("1\n");
            }
            kept.close_window();
            compare("the message cut at byte " + std::to_string(cut) + " after " + std::to_string(ahead) +
                        " letters",
                    whole, kept);
            if (!kept.window.let_go()) faults.push_back("made-up traffic let nothing go");
        }
    }
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const char* const pieces[] = {"\t\t\t\t", "HP гостя:", "99998", "\n", "Ы", "-", "", " "};
    for (int scenario = 0; scenario < 60; ++scenario) {
        ScriptedPlatform whole, kept;
        kept.open_window(watched);
        const int steps = 200 + static_cast<int>(next(6000));
        const int watched_at = scenario % 4 == 0 ? -1 : static_cast<int>(next(static_cast<std::uint32_t>(steps)));
        for (int step = 0; step < steps; ++step) {
            if (step == watched_at) {
                const std::size_t cut = next(static_cast<std::uint32_t>(watched.size() + 1));
                const int colour = static_cast<int>(next(2));
                for (ScriptedPlatform* p : {&whole, &kept}) {
                    p->write(std::string_view(watched).substr(0, cut));
                    if (colour) p->set_attribute(12);
                    p->write(std::string_view(watched).substr(cut));
                }
                continue;
            }
            const std::uint32_t what = next(11);
            const char* piece = pieces[next(static_cast<std::uint32_t>(std::size(pieces)))];
            const int attribute = static_cast<int>(next(256));
            const auto kind = static_cast<ReadKind>(1 + next(3));
            for (ScriptedPlatform* p : {&whole, &kept}) {
                if (what < 5) {
                    p->write(piece);
                } else if (what < 7) {
                    p->set_attribute(attribute);
                } else if (what == 7) {
                    p->wait_key();
                } else if (what < 10) {
                    p->reading(kind);
                    p->reading(ReadKind::None);
                } else {
                    p->reading(kind);  // a reader that announces itself again
                }
            }
        }
        kept.close_window();
        compare("made-up traffic " + std::to_string(scenario), whole, kept);
    }
    return faults;
}

// What a worker hands on to the next chapter.
struct Onward {
    Frontier next;
    Continuations continued;
};

// Routes played again with all their events, to check the window on the
// story itself: the first few of a chapter's first start, and the first
// route of every thirty-second start that lets events go.
struct WindowChecks {
    int first = 0;
    int letting_go = 0;
};

std::vector<std::string> played_window_faults(const RoutePlan& plan, const RouteResult& r, int policy) {
    RoutePlan whole_plan = plan;
    whole_plan.all_events = true;
    const RouteResult whole = play_route(whole_plan);
    std::vector<std::string> faults =
        window_faults(whole.events, whole.answer_refused, r.events, r.events_let_go, r.answer_refused);
    if (fingerprint(whole, policy) != fingerprint(r, policy))
        faults.push_back("the window changes the route's fingerprint");
    if (route_faults(whole_plan, whole) != route_faults(plan, r))
        faults.push_back("the window changes what the route is found to break");
    return faults;
}

// Every route from one start.
void explore(int chapter, const RoutePlan& base, const Node& prefix, bool keep_checkpoints,
             WindowChecks checks, Figures& fig, Onward& onward) {
    std::vector<Node> stack{prefix};
    std::set<std::string> seen;
    while (!stack.empty()) {
        Node node = stack.back();
        stack.pop_back();
        RoutePlan plan = base;
        plan.all_events = false;
        plan.answers.assign(node.answers.begin(), node.answers.end());
        plan.story_draws = node.draws;
        plan.stone_answer = node.stone;
        plan.battle_policy = node.policy >= 0;
        const char* policy_name = "no battle";
        if (node.policy >= 0) {
            const Policy& policy = policies[node.policy];
            policy_name = policy.name;
            plan.zone_answer = policy.zone;
            plan.heal_answers = policy.heal;
            if (policy.dice >= 0) {
                const int v = policy.dice;
                plan.battle_dice = [v](Draw) { return v; };
            }
        }
        const RouteResult r = play_route(plan);
        ++fig.runs;
        if (checks.first > 0 || (checks.letting_go > 0 && r.events_let_go)) {
            if (checks.first > 0)
                --checks.first;
            else
                --checks.letting_go;
            const std::vector<std::string> faults = played_window_faults(plan, r, node.policy);
            if (!faults.empty()) {
                ++fig.faults;
                std::string report = "FAULT in chapter " + std::to_string(chapter) + " (" +
                                     std::to_string(node.answers.size()) + " answers), the window:\n";
                for (const std::string& f : faults) report += "    " + f + "\n";
                if (fig.fault_reports.size() < 20) fig.fault_reports.push_back(report);
            }
        }
        if (fig.reached.size() < r.reached.size()) fig.reached.resize(r.reached.size(), false);
        for (std::size_t i = 0; i < r.reached.size(); ++i)
            if (r.reached[i]) fig.reached[i] = true;

        if (r.needs_policy) {
            for (int p = static_cast<int>(std::size(policies)) - 1; p >= 0; --p) {
                Node child = node;
                child.policy = p;
                stack.push_back(child);
            }
            continue;
        }
        if (r.needs_stone_move) {
            for (int move = 4; move >= 1; --move) {
                Node child = node;
                child.stone = move;
                stack.push_back(child);
            }
            continue;
        }
        if (r.needs_story_draw) {
            for (int v : {1, 0}) {
                Node child = node;
                child.draws.push_back(v);
                stack.push_back(child);
            }
            continue;
        }
        if (r.end && r.end->kind == EndKind::InputClosed && !r.stopped_at_checkpoint) {
            const std::vector<std::string> answers = answers_for(r.pending);
            if (!answers.empty() && node.answers.size() < 400) {
                if (!seen.insert(fingerprint(r, node.policy)).second) {
                    ++fig.merged;
                    continue;
                }
                for (auto a = answers.rbegin(); a != answers.rend(); ++a) {
                    Node child = node;
                    child.answers.push_back(*a);
                    stack.push_back(child);
                }
                continue;
            }
        }

        ++fig.routes;
        ++fig.routes_by_chapter[chapter];
        const std::string end = r.stopped_at_checkpoint ? "checkpoint" : end_kind_name(r.end->kind);
        ++fig.ends[end];
        if (r.end && r.end->kind == EndKind::StoryFinished) ++fig.endings[ending_of(r)];
        const std::vector<std::string> faults = route_faults(plan, r);
        if (!faults.empty()) {
            ++fig.faults;
            if (fig.fault_reports.size() < 20) {
                std::string report = "FAULT in chapter " + std::to_string(chapter) + " (" + policy_name +
                                     "), " + std::to_string(node.answers.size()) + " answers:";
                for (std::size_t i = node.answers.size() > 30 ? node.answers.size() - 30 : 0;
                     i < node.answers.size(); ++i)
                    report += " " + node.answers[i];
                report += " | draws:";
                for (int d : node.draws) report += " " + std::to_string(d);
                report += "\n";
                for (const std::string& f : faults) report += "    " + f + "\n";
                // The route again, with all its events, for the report.
                RoutePlan whole = plan;
                whole.all_events = true;
                const RouteResult shown = play_route(whole);
                const std::string text = shown.plain();
                report += "    ..." + text.substr(text.size() > 700 ? text.size() - 700 : 0) + "\n";
                if (fig.fault_reports.empty()) report += "\x01" + shown.transcript();
                fig.fault_reports.push_back(report);
            }
        }
        if (r.stopped_at_checkpoint) {
            if (keep_checkpoints) carry(onward.next, r.files_after);
            if (r.state.ending_flag)
                onward.continued.try_emplace(merge_key(r.files_after), Continued{base, node});
        }
    }
}

// One start of a chapter: a loaded checkpoint, or a route that goes on.
struct Start {
    RoutePlan plan;
    Node prefix;
    bool keep_checkpoints = true;
};

// Plays every start on worker threads; adds the results up in the order of
// the starts.
void explore_all(int chapter, const std::vector<Start>& starts, Figures& fig, Onward& onward) {
    std::vector<Figures> figs(starts.size());
    std::vector<Onward> onwards(starts.size());
    std::atomic<std::size_t> next_start{0};
    auto work = [&] {
        for (std::size_t i; (i = next_start++) < starts.size();)
            explore(chapter, starts[i].plan, starts[i].prefix, starts[i].keep_checkpoints,
                    WindowChecks{i == 0 ? 8 : 0, i % 32 == 0 ? 1 : 0}, figs[i], onwards[i]);
    };
    unsigned jobs = std::thread::hardware_concurrency();
    if (const char* env = std::getenv("TQ_EXPLORER_JOBS")) jobs = static_cast<unsigned>(std::atoi(env));
    if (jobs == 0) jobs = 1;
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        fig.add(figs[i]);
        for (const auto& [key, files] : onwards[i].next) carry(onward.next, files);
        for (const auto& [key, route] : onwards[i].continued) onward.continued.try_emplace(key, route);
    }
}

// Heroes of the classes that have not come this far start the chapter by a
// load too, with their class's full HP.
void add_loaded_classes(Frontier& frontier) {
    if (frontier.empty()) return;
    std::set<int> present;
    for (const auto& [key, files] : frontier) present.insert(class_of(files));
    const SaveFiles model = frontier.begin()->second;
    for (int hero_class : {0, 1, 2, 3, 4}) {
        if (present.count(hero_class)) continue;
        SaveFiles files = model;
        const std::string& c = files[checkpoint_file];
        const std::string chapter = c.substr(0, c.find(' '));
        files[checkpoint_file] = chapter + ' ' + std::to_string(hero_class) + ' ' +
                                 std::to_string(heal_cap(hero_class));
        carry(frontier, files);
    }
}

}  // namespace

int main() {
    Figures fig;
    fig.reached.assign(all_steps().size(), false);
    for (const std::string& f : made_up_window_faults()) {
        ++fig.faults;
        if (fig.fault_reports.size() < 20) fig.fault_reports.push_back("FAULT in the window: " + f + "\n");
    }

    Onward onward;  // what the next chapter starts from
    std::map<int, std::size_t> starts_by_chapter;
    {
        // Chapter 1: from an empty folder, every answer at the title too;
        // and from a loaded checkpoint 1 of a new game.
        std::vector<Start> starts(2);
        starts[0].plan.stop_at_checkpoint = 2;
        starts[1].plan.files = {{checkpoint_file, "1"}, {death_file, "0"}};
        starts[1].plan.typed = "n\ny\n";
        starts[1].plan.stop_at_checkpoint = 2;
        explore_all(1, starts, fig, onward);
        starts_by_chapter[1] = starts.size();
        std::fprintf(stderr, "chapter 1: %ld runs, %zu checkpoints onward\n", fig.runs, onward.next.size());
    }
    for (int chapter = 2; chapter <= last_chapter; ++chapter) {
        add_loaded_classes(onward.next);
        const int stop = chapter < last_chapter ? chapter + 1 : 0;
        std::vector<Start> starts;
        for (const auto& [key, files] : onward.next) {
            Start start;
            start.plan.files = files;
            // The title was played in chapter 1; the load is where it leads.
            start.plan.from_load = true;
            start.plan.stop_at_checkpoint = stop;
            starts.push_back(start);
        }
        // Their checkpoints are among the loaded ones already.
        for (const auto& [key, route] : onward.continued) {
            Start start{route.start, route.prefix, false};
            start.plan.stop_at_checkpoint = stop;
            starts.push_back(start);
        }
        starts_by_chapter[chapter] = starts.size();
        onward = Onward{};
        explore_all(chapter, starts, fig, onward);
        std::fprintf(stderr, "chapter %d: %zu starts, %ld runs so far, %zu checkpoints onward\n", chapter,
                     starts.size(), fig.runs, onward.next.size());
    }

    for (const std::string& report : fig.fault_reports) {
        const std::size_t cut = report.find('\x01');
        std::fputs(report.substr(0, cut).c_str(), stdout);
        if (cut == std::string::npos) continue;
        if (const char* dump = std::getenv("TQ_EXPLORER_DUMP")) {
            if (std::FILE* f = std::fopen(dump, "w")) {
                std::fputs(report.c_str() + cut + 1, f);
                std::fclose(f);
            }
        }
    }

    std::vector<const StoryStep*> unreached;
    long unexplained = 0;
    for (const StoryStep* step : all_steps())
        if (!fig.reached[static_cast<std::size_t>(step->index)]) unreached.push_back(step);

    std::printf("explorer: %ld routes, %ld merged, %ld runs, %zu steps, %zu unreached, %ld faults",
                fig.routes, fig.merged, fig.runs, all_steps().size(), unreached.size(), fig.faults);
    for (const auto& [end, n] : fig.ends) std::printf(", %s %ld", end.c_str(), n);
    for (const auto& [ending, n] : fig.endings)
        std::printf(", ending \"%s\" %ld", ending.c_str(), n);
    std::printf("\n\n");

    std::printf("| chapter | starts | routes |\n|---|---|---|\n");
    for (const auto& [chapter, n] : fig.routes_by_chapter)
        std::printf("| %d | %zu | %ld |\n", chapter, starts_by_chapter[chapter], n);
    std::printf("\n| ends | routes |\n|---|---|\n");
    for (const auto& [end, n] : fig.ends) std::printf("| %s | %ld |\n", end.c_str(), n);
    std::printf("\n| unreached step | chapter | why |\n|---|---|---|\n");
    for (const StoryStep* step : unreached) {
        const auto why = unreachable_by_design.find(step->name);
        if (why == unreachable_by_design.end()) ++unexplained;
        std::printf("| %s | %d | %s |\n", step->name, step->chapter,
                    why == unreachable_by_design.end() ? "NOT EXPLAINED: a fault" : why->second.c_str());
    }
    if (unreached.empty()) std::printf("| (none) | | |\n");

    return fig.faults == 0 && unexplained == 0 ? 0 : 1;
}
