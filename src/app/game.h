#pragma once
// The top-level flow: title, new game or load, the chapters, the end.

#include <array>

struct Session;

using Chapter = void (*)(Session&);
using ChapterTable = std::array<Chapter, 15>;

// The fifteen chapter scripts by number (index 0 is chapter 1).
extern const ChapterTable chapters;

// Title screen; returns after the new game, the load, or neither.
void title_screen(Session& s);
// The load sequence, with the loading screen and its tip.
void load_game(Session& s);
// One of the eleven loading tips, drawn by the dice.
void loading_tip(Session& s);
// Runs the chapters of the table from the current number through 15,
// keeping the chapter number equal to the chapter that is running. Returns
// false, having run nothing, for a number outside 1 to 15.
bool dispatch(Session& s, const ChapterTable& table = chapters);
// The whole game after start-up: title, chapters, the closing pause, and
// the end of the game with its reason. Never returns.
[[noreturn]] void run_game(Session& s);
// What follows the title: the chapters from the current one on, the pause
// and the end.
[[noreturn]] void play_on(Session& s);
