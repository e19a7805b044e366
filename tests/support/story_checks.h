#pragma once
// Small checks shared by the chapter tests: container contents, pieces of a
// transcript, and what the usual battles cost on a critical second.

#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "hero/items.h"

inline const std::string dashes(80, '-');

// The item ids of a container, slot by slot.
std::vector<int> ids(const Backpack& b);
std::vector<int> ids(const Equipment& e);
// Item id and count of each extra-inventory slot.
std::vector<std::pair<int, int>> pairs(const ExtraInventory& x);
// One id per line, as the container files hold them.
std::string lines_of(const std::vector<int>& v);

bool only_blanks(const std::string& s);
// The text between two marks (both must be there, in this order).
std::string between(const std::string& text, const std::string& from, const std::string& to);
// Everything after the first mark / before it.
std::string after(const std::string& text, const std::string& from);
std::string before(const std::string& text, const std::string& to);
// n narration paragraphs in plain white: text, the key wait, the line end,
// and no colour change in between.
bool plain_paragraphs(const std::string& chunk, int n);
// A fast-reading hero "Ратибор" of the class with the HP, the powder (if
// any) in the first extra slot, everything else empty.
GameState cave_hero(std::int32_t hero_class, std::int32_t hp, std::int32_t powder);
// The banners of the cave's battles in the order they were shown.
std::vector<std::string> banners(const std::string& text);

// On a second whose first generator value v has v % 14 == 5, every critical
// roll random(1, 15) = 1 + v % 14 is 6 and random_miss() = v % 2 is 1.
// Hobgoblin (90 HP): the critical blow leaves 0, it strikes back for
// random(1, 10) + random(1, 5) = (1 + v % 9) + (1 + v % 4), and its own
// finishing blow (HP 0 <= 20, random_miss() 1) ends the battle.
// Dinokhrest (110 HP): the critical blow leaves 20, it strikes back for
// random(7, 11) = 7 + v % 4, and its finishing blow ends the battle.
// So each of these battles takes one zone answer.
inline int hobgoblin_loss(int v) { return (1 + v % 9) + (1 + v % 4); }
inline int dinokhrest_loss(int v) { return 7 + v % 4; }
