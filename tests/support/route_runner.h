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

struct RoutePlan {
    // The save files before the game starts.
    SaveFiles files;
    // Typed before the game starts (the title's answers, as a rule).
    std::string typed;
    // Starts at the load itself, as the title's "n" then "y" lead to it,
    // without the title screen.
    bool from_load = false;
    // Then one answer per read, each typed as a line when that read finds
    // nothing more typed; battle zones and stone moves are not among them.
    std::deque<std::string> answers;
    // Typed whenever the input runs out at a battle's zone question, and at
    // the fall on the stones (0: nothing, the route needs a choice).
    int zone_answer = 0;
    int stone_answer = 0;
    // The answers at the powder's offers, over and over: "y" takes a dose at
    // every offer, "n" none, "yn" one dose an offer. Without a battle
    // policy the first offer needs one (RouteResult::needs_policy); with one
    // but no answers here, a heal policy (RouteResult::needs_heal_policy).
    std::string heal_answers;
    // Values of the story's own coin tosses, in order. When they run out,
    // the route needs a further choice (RouteResult::needs_story_draw).
    std::deque<int> story_draws;
    // Raw values for the throws of battles and loading tips; without it,
    // the game's own dice on the scripted clock.
    std::function<int(Draw)> battle_dice;
    // Without a battle policy, the first battle throw or zone question stops
    // the route: it needs a policy (RouteResult::needs_policy). With one,
    // zones and throws are as above.
    bool battle_policy = true;
    std::int64_t clock_second = 1000;
    // The run stops as soon as the checkpoint of this chapter is written
    // (0: it plays on to the end of the game).
    int stop_at_checkpoint = 0;
    // Off: the result keeps only the events since the read before the last
    // one, as the route explorer needs them; the rest of the text is only
    // searched for the refusal of an answer (RouteResult::answer_refused).
    bool all_events = true;
};

struct RouteResult {
    // Every event, or those since the read before the last one when some
    // were let go (RoutePlan::all_events off); plain() and transcript() show
    // what is kept.
    std::vector<ConsoleEvent> events;
    bool events_let_go = false;
    // The game refused an answer: its message is somewhere in the text.
    bool answer_refused = false;
    // How the game ended; nothing when it stopped at the checkpoint or
    // needs a story draw.
    std::optional<GameEnd> end;
    bool stopped_at_checkpoint = false;
    bool needs_story_draw = false;
    bool needs_policy = false;
    bool needs_stone_move = false;
    bool needs_heal_policy = false;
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
        return stopped_at_checkpoint || (end && end->kind != EndKind::InputClosed);
    }
};

RouteResult play_route(const RoutePlan& plan);

// The state a load of these files gives, as the game's own load sequence
// reads it.
GameState loaded_state(const SaveFiles& files);

// What a finished route did against the rules every route keeps: the files
// of its checkpoint load back into the state that wrote them; a counted
// death raises the death file by exactly one and writes nothing else; an
// uncounted death writes nothing; nothing is put into a full container or
// onto a filled slot; no valid answer is refused. Empty when all is well.
std::vector<std::string> route_faults(const RoutePlan& plan, const RouteResult& result);
