#pragma once
// The routes that the in-process tests and the end-to-end tests both play,
// and the in-process tests' whole games, read from their one copy:
// tests/data/routes/<route>.txt, which tests/CMakeLists.txt builds into the
// suite (expected_routes.h). The format is in tests/data/routes/README.md;
// the end-to-end tests read the same files with tests/e2e/route_fixture.py.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/checkpoint_plans.h"
#include "support/golden.h"

namespace fixture {

// What a chapter of the route does to the hero's HP and powder, in order.
struct Op {
    enum Kind { Fight, Heal, Powder, Brawl, Reset } kind;
    int n = 0;  // Fight: the enemy kind; Powder: the units the story adds
};

struct Chapter {
    int number = 0;
    std::deque<std::string> answers;  // one per read, in order
    std::deque<int> draws;            // the story's coin tosses
    std::vector<Op> ops;
    // The backpack's first slots at the checkpoint that ends the chapter.
    std::optional<std::vector<int>> backpack;
    // Every text and question the route expects, in order: one find() each.
    golden::Route checks;
    // Texts the route never prints.
    std::vector<std::string> absent;
};

struct Route {
    std::string file;
    int hero_class = 0;
    std::string name;
    // The checkpoint the route starts from; none for a new game.
    std::optional<golden::SavedHero> load;
    std::vector<Chapter> chapters;
    std::string ending;  // prison, takeover or guard, when the route gets there

    const Chapter& chapter(int number) const;
};

// The route of tests/data/routes/<file>.txt; a line it cannot read fails
// the test that asked for it, naming the line.
Route read_route(const std::string& file);

// The texts of a piece that routes include and golden routes splice (a
// file of "say" lines only, without {name}), one after another as pieces.
golden::Route piece(const std::string& file);

// One text of a file of named texts, tests/data/texts/<file>.txt (its
// "text <name> <text>" lines, the texts without {name}), that route
// fixtures take as {=file:name}, golden routes splice and the other tests
// compare with: every text that several tests show, written once.
golden::Route shared(const std::string& file, const std::string& name);
// The same text as bytes, when it has no colours or key waits.
std::string shared_string(const std::string& file, const std::string& name);

}  // namespace fixture
