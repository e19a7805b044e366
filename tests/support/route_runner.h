#pragma once
// Plays one route of the game in-process and checks the rules that every
// route keeps. A route is where it starts (the save files), what the player
// types, how the dice fall, and where it stops. The route explorer and the
// chapter tests share it.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "console/game_end.h"
#include "console/read_kind.h"
#include "save/save_store.h"
#include "support/scripted_platform.h"

struct RouteSpec {
    // The save files before the game starts.
    SaveFiles files;
    // Everything the player types, the title's answers included.
    std::string typed;
    // Typed on demand whenever the typed input runs out at a battle's zone
    // question (0: never) or at the fall on the stones (0: never).
    int zone_answer = 0;
    int stone_answer = 0;
    // Values of the story's own coin tosses, in order. When they run out,
    // the route needs a further choice (RouteResult::needs_story_draw).
    std::deque<int> story_draws;
    // Raw values for the throws of battles and loading tips; without it,
    // the game's own dice on the scripted clock.
    std::function<int(Draw)> battle_dice;
    std::int64_t clock_second = 1000;
    // The run stops as soon as the checkpoint of this chapter is written
    // (0: it plays on to the end of the game).
    int stop_at_checkpoint = 0;
};

struct RouteResult {
    std::vector<ConsoleEvent> events;
    // How the game ended; nothing when it stopped at the checkpoint or
    // needs a story draw.
    std::optional<GameEnd> end;
    bool stopped_at_checkpoint = false;
    bool needs_story_draw = false;
    // When the input ran out: the kind of the read that was waiting.
    ReadKind pending = ReadKind::None;
    // How many answers were typed on demand (zones and stone moves).
    int typed_on_demand = 0;

    SaveFiles files_before;
    SaveFiles files_after;
    // Every set of files written, in order.
    std::vector<SaveFiles> writes;
    // The session's state and death counter when the stop checkpoint was
    // written (or at the end).
    GameState state;
    std::int32_t dead_count = 0;
    std::vector<bool> reached;
    std::vector<std::string> slips;

    std::string plain() const;
    std::string transcript() const;
    // The game ended for good (not a route that needs more input or a draw).
    bool finished() const {
        return stopped_at_checkpoint ||
               (end && end->kind != EndKind::InputClosed && !needs_story_draw);
    }
};

RouteResult play_route(const RouteSpec& spec);

// The state a load of these files gives, as the game's own load sequence
// reads it.
GameState loaded_state(const SaveFiles& files);

// What a finished route did against the rules every route keeps: the files
// of its checkpoint load back into the state that wrote them; a counted
// death raises the death file by exactly one and writes nothing else; an
// uncounted death writes nothing; nothing is put into a full container or
// onto a filled slot; no valid answer is refused. Empty when all is well.
std::vector<std::string> route_faults(const RouteSpec& spec, const RouteResult& result);
