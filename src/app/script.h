#pragma once
// The vocabulary of the chapter scripts, so that a chapter reads like its
// story: paragraphs, direct lines, colours, questions, battles, loot.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/game_state.h"

// One narration paragraph: paced by the reading mode, a key wait, a line end.
void para(GameState& state, std::string_view text);
// Several paragraphs in a row.
void paras(GameState& state, std::initializer_list<std::string_view> texts);

// Direct print, at once, with a line end.
void line(std::string_view text);
// Direct print without a line end.
void print(std::string_view text);
// A line end on its own.
void newline();

// Text colour on a background; `rest` goes back to white on black.
void colour(int text, int background = 0);
void rest();

// A bare key wait.
void key();

// A question in cyan answered y or n; `typed_in_cyan` keeps the cyan until
// the answer is in.
char ask_yn(GameState& state, std::string_view question, bool typed_in_cyan = false);
// A numbered menu answered 1, 2 or 3.
std::int32_t ask_123(GameState& state, std::string_view question, bool typed_in_cyan = false);

// One battle against the enemy kind; the hero's HP becomes what it returns.
void battle(GameState& state, int kind);
// Separator, the battles in order, separator, heal offer.
void battle_block(GameState& state, std::initializer_list<int> kinds);
// The heal offer; the hero's HP becomes what it returns.
void heal(GameState& state);

// Healing powder into the extra inventory, without a message.
void powder(GameState& state, std::int32_t amount);
// An item into the backpack, after the filled slots.
void pack_add(GameState& state, std::int32_t item_id);
// An item out of the backpack (prints its own message).
void pack_remove(GameState& state, std::int32_t item_id);

// A scripted death: counted, written, and the game ends.
[[noreturn]] void death();

// The checkpoint of the next chapter.
void checkpoint(GameState& state, std::int32_t next_chapter);
