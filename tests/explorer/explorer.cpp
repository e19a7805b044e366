// The route explorer: plays every route of the story in-process and checks
// on each the rules that hold everywhere.
//
// It goes chapter by chapter. Chapter 1 starts from an empty folder at the
// title; every later chapter starts from the checkpoints that the routes of
// the chapter before wrote, loaded as a player would load them. At every
// read it tries every answer that makes sense for the read's kind; at every
// coin toss of the story it tries both sides. Battles are fought under a few
// fixed policies (how the dice fall and where the hero strikes), and the fall
// on the stones with each of its four moves repeated. Checkpoints that differ
// only in HP, the reading mode or the death count are merged (the one with
// the most HP is kept). The heroes of the classes that the story never
// lets through (or that creation gives only by a hidden answer) also start
// every chapter by a load, as the tramp, the fishman and the creator.
//
// Prints one line of figures ("explorer: N routes, ...") and the table of
// ends and unreached steps; exits with status 1 if any route broke a rule or
// a step was reached by no route without a reason written below.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/steps.h"
#include "hero/heal.h"
#include "save/save_files.h"
#include "support/route_runner.h"

namespace {

// Steps that no route can reach, and why.
const std::map<std::string, std::string> unreachable_by_design = {
};

struct Policy {
    const char* name;
    int zone;
    int dice;  // the raw value of every battle throw; -1: the clock's second
};

// Low throws and blows to the head; the throw that makes every blow
// critical (1 + 19 % 14 == 6) and every even chance come up; high throws;
// the game's own dice in one second.
constexpr Policy policies[] = {
    {"low, head", 1, 0},
    {"critical, body", 2, 19},
    {"high, legs", 3, 27719},
    {"clock, head", 1, -1},
};

std::vector<std::string> answers_for(ReadKind kind) {
    switch (kind) {
    case ReadKind::YesNo:
    case ReadKind::HealChar: return {"y", "n"};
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
};

struct Figures {
    long runs = 0;
    long routes = 0;
    std::map<std::string, long> ends;
    std::map<int, long> routes_by_chapter;
    std::map<std::string, long> endings;
    long faults = 0;
};

std::string join(const std::vector<std::string>& answers) {
    std::string s;
    for (const std::string& a : answers) s += a + "\n";
    return s;
}

// The checkpoint with the HP left out: what decides the later chapters.
std::string merge_key(const SaveFiles& files) {
    SaveFiles key = files;
    key.erase(setting_file);
    key.erase(death_file);
    std::string out = key[checkpoint_file];
    out = out.substr(0, out.rfind(' '));
    key[checkpoint_file] = out;
    std::string flat;
    for (const auto& [name, content] : key) flat += name + "=" + content + ";";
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

using Frontier = std::map<std::string, SaveFiles>;

void carry(Frontier& next, SaveFiles files) {
    files[setting_file] = "1";
    files[death_file] = "0";
    const std::string key = merge_key(files);
    auto it = next.find(key);
    if (it == next.end() || hp_of(files) > hp_of(it->second)) next[key] = files;
}

std::string ending_of(const RouteResult& r) {
    for (const StoryStep* step : all_steps())
        if (step->chapter == 15 && r.reached[static_cast<std::size_t>(step->index)] &&
            std::string(step->name).find("ending") != std::string::npos)
            return step->name;
    return "";
}

// Every route from one start under one policy.
void explore(int chapter, const RouteSpec& base, const Policy& policy, Figures& fig,
             Frontier& next, std::vector<bool>& reached) {
    std::vector<Node> stack{Node{}};
    while (!stack.empty()) {
        Node node = stack.back();
        stack.pop_back();
        RouteSpec spec = base;
        spec.typed += join(node.answers);
        spec.story_draws = node.draws;
        spec.zone_answer = policy.zone;
        spec.stone_answer = node.stone;
        if (policy.dice >= 0) {
            const int v = policy.dice;
            spec.battle_dice = [v](Draw) { return v; };
        }
        const RouteResult r = play_route(spec);
        ++fig.runs;
        for (std::size_t i = 0; i < r.reached.size(); ++i)
            if (r.reached[i]) reached[i] = true;

        if (r.needs_story_draw) {
            for (int v : {0, 1}) {
                Node child = node;
                child.draws.push_back(v);
                stack.push_back(child);
            }
            continue;
        }
        if (r.end && r.end->kind == EndKind::InputClosed && !r.stopped_at_checkpoint) {
            if (r.pending == ReadKind::StoneMove && node.stone == 0) {
                for (int move = 1; move <= 4; ++move) {
                    Node child = node;
                    child.stone = move;
                    stack.push_back(child);
                }
                continue;
            }
            const std::vector<std::string> answers = answers_for(r.pending);
            if (!answers.empty() && node.answers.size() < 400) {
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
        const std::vector<std::string> faults = route_faults(spec, r);
        if (!faults.empty()) {
            ++fig.faults;
            if (fig.faults <= 20) {
                std::printf("FAULT in chapter %d (%s), answers:", chapter, policy.name);
                for (const std::string& a : node.answers) std::printf(" %s", a.c_str());
                std::printf(" | draws:");
                for (int d : node.draws) std::printf(" %d", d);
                std::printf("\n");
                for (const std::string& f : faults) std::printf("    %s\n", f.c_str());
            }
        }
        if (r.stopped_at_checkpoint) carry(next, r.files_after);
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
    std::vector<bool> reached(all_steps().size(), false);

    Frontier frontier;  // the checkpoints to start the next chapter from
    std::map<int, std::size_t> starts;
    {
        // Chapter 1: from an empty folder, every answer at the title too;
        // and from a loaded checkpoint 1 of a new game.
        Frontier next;
        for (const Policy& policy : policies) {
            RouteSpec fresh;
            fresh.stop_at_checkpoint = 2;
            explore(1, fresh, policy, fig, next, reached);
            RouteSpec loaded;
            loaded.files = {{checkpoint_file, "1"}, {death_file, "0"}};
            loaded.typed = "n\ny\n";
            loaded.stop_at_checkpoint = 2;
            explore(1, loaded, policy, fig, next, reached);
        }
        starts[1] = 2;
        frontier = next;
    }
    for (int chapter = 2; chapter <= 15; ++chapter) {
        add_loaded_classes(frontier);
        starts[chapter] = frontier.size();
        Frontier next;
        for (const auto& [key, files] : frontier) {
            for (const Policy& policy : policies) {
                RouteSpec spec;
                spec.files = files;
                spec.typed = "n\ny\n";
                spec.stop_at_checkpoint = chapter < 15 ? chapter + 1 : 0;
                explore(chapter, spec, policy, fig, next, reached);
            }
        }
        frontier = next;
    }

    std::vector<const StoryStep*> unreached;
    long unexplained = 0;
    for (const StoryStep* step : all_steps())
        if (!reached[static_cast<std::size_t>(step->index)]) unreached.push_back(step);

    std::printf("explorer: %ld routes, %ld runs, %zu steps, %zu unreached, %ld faults",
                fig.routes, fig.runs, all_steps().size(), unreached.size(), fig.faults);
    for (const auto& [end, n] : fig.ends) std::printf(", %s %ld", end.c_str(), n);
    for (const auto& [ending, n] : fig.endings)
        std::printf(", ending \"%s\" %ld", ending.c_str(), n);
    std::printf("\n\n");

    std::printf("| chapter | starts | routes |\n|---|---|---|\n");
    for (const auto& [chapter, n] : fig.routes_by_chapter)
        std::printf("| %d | %zu | %ld |\n", chapter, starts[chapter], n);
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
