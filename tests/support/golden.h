#pragma once
// Golden routes: what a route must show, written out by hand piece by piece,
// and a matcher that compares it with the recorded console events.
//
// The fixed lines of the game are written as text, byte for byte; the
// narration, whose wording may be edited, as a count of paragraphs (each one
// non-empty text, a key wait and a line end, with no colour change inside).
// Everything else is there as an event: colours, key waits, screen clears,
// the pause and every read with its kind.

#include <string>
#include <vector>

#include "console/read_kind.h"
#include "support/scripted_platform.h"

namespace golden {

struct Piece {
    enum class Kind { Text, Colour, Key, Read, Clear, Pause, Paragraphs, Until, Some, Find };
    Kind kind;
    std::string text;   // Text, Until: the bytes
    int number = 0;     // Colour: the attribute; Paragraphs: how many
    ReadKind read = ReadKind::None;
    std::vector<Piece> pieces = {};  // Find: what must come, one after another
};

using Route = std::vector<Piece>;

// Text written as it stands (direct print); line() adds the line end.
Piece text(std::string bytes);
Piece line(std::string bytes);
// An empty line.
Piece newline();
// SetColor with text colour fg on background bg.
Piece colour(int fg, int bg = 0);
Piece key();
Piece read(ReadKind kind);
Piece clear();
Piece pause();
// n paragraphs of narration in their own words.
Piece paras(int n);
// Anything at all, up to and including these bytes (a battle, a hero sheet).
Piece until(std::string bytes);
// Any text of at least one byte and no other event (a name, a number).
Piece some_text();
// Anything at all, up to and including these pieces one after another (a
// text in its colours).
Piece find(std::vector<Piece> pieces);

// A narration paragraph whose words are fixed: the text, a key wait, a line
// end.
Route para(const std::string& bytes);
// The 80 dashes of the separator.
Piece punk();
// The checkpoint: its line (game_texts.txt) in its colours and a key wait.
Route checkpoint();

// Joins pieces and routes into one route.
Route operator+(Route a, const Route& b);
Route operator+(Route a, const Piece& b);

// Empty when the events are exactly the route (to the last event when
// `whole`, otherwise a prefix of the events); otherwise where they part,
// with the expected piece and the events that were there instead.
std::string mismatch(const std::vector<ConsoleEvent>& events, const Route& route, bool whole = true);

// The same for a part of the events: matches from the first event at or
// after `from_text` (a text that must be there) on.
std::string mismatch_from(const std::vector<ConsoleEvent>& events, const std::string& from_text,
                          const Route& route, bool whole = true);

// How many narration paragraphs (text, key wait, line end) stand in a row
// from the first event that holds `from_text`; for counting checks.
int paragraphs_after(const std::vector<ConsoleEvent>& events, const std::string& from_text);

}  // namespace golden
