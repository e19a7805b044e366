#pragma once
// A table row of the early chapters' golden routes: one road from a loaded
// checkpoint, the route it shows, and where it ends: at the next checkpoint
// with the files it writes, or in a death that leaves the checkpoint as it
// was.

#include <deque>
#include <optional>
#include <string>

#include "console/game_end.h"
#include "support/checkpoint_plans.h"
#include "support/golden.h"
#include "support/route_runner.h"

namespace golden {

// The plan of a row: a load of the hero's checkpoint with these answers,
// every throw 5, every zone answer 1 and no dose taken (a row may change
// the rest).
RoutePlan road_plan(const SavedHero& hero, std::deque<std::string> answers);

struct ChapterCase {
    const char* name;
    RoutePlan plan;
    // Everything after the loading screen.
    Route route;
    // Stopped at the checkpoint: its checkpoint file, and the backpack and
    // extra files it writes (the name and the equipment stay as loaded).
    std::optional<std::string> checkpoint;
    std::string backpack;
    std::string extra;
    // Otherwise the death file after the death, and how it ended.
    std::string death_file_after;
    EndKind end = EndKind::CountedDeath;
};

// Checks a road that was played against its row: the route is the events
// after the loading screen to the last one, the run keeps the rules of every
// route, and it ends where the row says.
void expect_road(const ChapterCase& c, const RouteResult& r);

}  // namespace golden
