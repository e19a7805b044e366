#pragma once
// The top-level flow: title, new game or load, the chapters, the end.

#include <array>

#include "app/chapters.h"

struct Session;

using Chapter = void (*)(Session&);
// The chapter scripts by number (index 0 is chapter 1), as `chapters` lists
// them.
using ChapterTable = std::array<Chapter, chapters.size()>;
// The number of the last chapter, the one with the ending and the credits.
inline constexpr int last_chapter = static_cast<int>(chapters.size());

// Title screen; returns after the new game, the load, or neither.
void title_screen(Session& s);
// The load sequence, with the loading screen and its tip.
void load_game(Session& s);
// One of the eleven loading tips, drawn by the dice.
void loading_tip(Session& s);
// Runs the chapters of the table from the current number through the last,
// keeping the chapter number equal to the chapter that is running. Returns
// false, having run nothing, for a number outside 1 to the last.
bool dispatch(Session& s, const ChapterTable& table = chapters);
// The whole game after start-up: title, chapters, the closing pause, and
// the end of the game with its reason. Never returns.
[[noreturn]] void run_game(Session& s);
// What follows the title: the chapters from the current one on, the pause
// and the end.
[[noreturn]] void play_on(Session& s);
