#pragma once
// The vocabulary of the chapter scripts, so that a chapter reads like its
// story: paragraphs, direct lines, colours, questions, battles, loot.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/session.h"
#include "app/steps.h"
#include "combat/encounter_kind.h"
#include "combat/enemy_kind.h"
#include "console/game_end.h"
#include "console/read_kind.h"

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
// Three and four tabs, where the stage and scene titles stand.
void tab3(Session& s);
void tab4(Session& s);
// The screen cleared.
void clear_screen(Session& s);

// Text colour on a background; `rest` goes back to white on black.
void colour(Session& s, int text, int background = 0);
void rest(Session& s);

// What `body` prints, in the colour, then white on black again. A game
// that ends inside the body ends in its colour.
template <typename Body>
void in_colour(Session& s, int text, int background, Body&& body) {
    colour(s, text, background);
    body();
    rest(s);
}
template <typename Body>
void in_colour(Session& s, int text, Body&& body) {
    in_colour(s, text, 0, body);
}
// One line in a colour, then white on black again.
void coloured_line(Session& s, int text, std::string_view words);
void coloured_line(Session& s, int text, int background, std::string_view words);
// A stage title: yellow, three tabs, the line.
void title3(Session& s, std::string_view title);
// Black on light red, as the story's deaths are told; with a line end or
// without one.
void death_banner(Session& s, std::string_view words);
void death_banner_unended(Session& s, std::string_view words);

// The hero made: his name and class asked, his biography told.
void make_hero(Session& s);
// The hero's stats, the equipment, the extra inventory, the backpack, each
// listed as the hero sheet shows it.
void show_hero(Session& s);
void show_equipment(Session& s);
void show_extra(Session& s);
void show_backpack(Session& s);

// A bare key wait.
void key(Session& s);
// The separator: 80 dashes at 30 ms each, no line end.
void separator(Session& s);

// A question in cyan answered y or n; `typed_in_cyan` keeps the cyan until
// the answer is in.
char ask_yn(Session& s, std::string_view question, bool typed_in_cyan = false);
// A numbered menu answered 1, 2 or 3 (the question printed as it stands).
std::int32_t ask_123(Session& s, std::string_view question, bool typed_in_cyan = false);
// Valid_y_n and Valid_123 on their own, after a question the chapter
// printed itself.
char answer_yn(Session& s);
std::int32_t answer_123(Session& s);
// A number typed on a line; nothing when the line holds none (the rest of
// such a line is dropped).
std::optional<int> answer_number(Session& s, ReadKind kind);

// One battle against the enemy kind; the hero's HP becomes what it returns.
void battle(Session& s, EnemyKind kind);
// Separator, the battles in order, separator, heal offer.
void battle_block(Session& s, std::initializer_list<EnemyKind> kinds);
// The heal offer; the hero's HP becomes what it returns.
void heal(Session& s);
// The brawl with a drunk (fight_with_human); the hero's HP becomes what it
// returns. No heal offer follows.
void brawl(Session& s, Brawl opponent);
// A fight the hero cannot win (fight_lose): he is beaten senseless and
// robbed, and lives. `beaten_to_death` (fight_lose_dead) leaves him dead;
// the chapter tells the death.
void beaten(Session& s, LostFight fight);
void beaten_to_death(Session& s, DeadlyFight fight);
// The fall on the stones (fight_with_stone); a death there ends the game as
// `on_death` says.
void fall_on_the_stones(Session& s, EndKind on_death = EndKind::UncountedDeath);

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
// The end of a death counted already (count_death_only).
[[noreturn]] void counted_end(Session& s, const char* scene);

// The checkpoint of the next chapter.
void checkpoint(Session& s, std::int32_t next_chapter);
