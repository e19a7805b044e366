#pragma once
// The vocabulary of the chapter scripts, so that a chapter reads like its
// story: paragraphs, direct lines, colours, questions, battles, loot.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "app/session.h"
#include "app/steps.h"
#include "combat/enemy_kind.h"

// One narration paragraph: paced by the reading mode, a key wait, a line end.
void para(Session& s, std::string_view text);
// Several paragraphs in a row.
void paras(Session& s, std::initializer_list<std::string_view> texts);

// Direct print, at once, with a line end.
void line(Session& s, std::string_view text);
// Direct print without a line end.
void print(Session& s, std::string_view text);
// A line end on its own.
void newline(Session& s);
// Four tabs, where the scene titles stand.
void tab4(Session& s);

// Text colour on a background; `rest` goes back to white on black.
void colour(Session& s, int text, int background = 0);
void rest(Session& s);

// A bare key wait.
void key(Session& s);
// The separator: 80 dashes at 30 ms each, no line end.
void separator(Session& s);

// A question in cyan answered y or n; `typed_in_cyan` keeps the cyan until
// the answer is in.
char ask_yn(Session& s, std::string_view question, bool typed_in_cyan = false);
// A numbered menu answered 1, 2 or 3 (the question printed as it stands).
std::int32_t ask_123(Session& s, std::string_view question, bool typed_in_cyan = false);
// Valid_123 on its own, after a menu the chapter printed itself; kept as
// the last menu answer.
std::int32_t answer_123(Session& s);

// One battle against the enemy kind; the hero's HP becomes what it returns.
void battle(Session& s, EnemyKind kind);
// Separator, the battles in order, separator, heal offer.
void battle_block(Session& s, std::initializer_list<EnemyKind> kinds);
// The heal offer; the hero's HP becomes what it returns.
void heal(Session& s);
// The brawl with a drunk (fight_with_human); the hero's HP becomes what it
// returns. No heal offer follows.
void brawl(Session& s, int type);

// Healing powder into the extra inventory, without a message.
void powder(Session& s, std::int32_t amount);
// An item into the backpack, after the filled slots.
void pack_add(Session& s, std::int32_t item_id);
// An item into the equipment, after the filled slots.
void equip(Session& s, std::int32_t item_id);
// An item out of the backpack (prints its own message).
void pack_remove(Session& s, std::int32_t item_id);
// Whether the backpack holds the item.
bool pack_has(Session& s, std::int32_t item_id);

// A coin toss of the dice (random_miss): 1 means "it happens".
int coin(Session& s);

// The death counter raised and written, with no death.
void count_death_only(Session& s);
// A scripted death: counted, written, and the game ends. The scene names it
// in the end reason.
[[noreturn]] void death(Session& s, const char* scene);
// A death the story does not count: the game ends, no file changes.
[[noreturn]] void uncounted_death(Session& s, const char* scene);

// The checkpoint of the next chapter.
void checkpoint(Session& s, std::int32_t next_chapter);
