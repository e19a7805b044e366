#pragma once
// The seven save files in the working directory: the checkpoint (five
// files), the reading mode and the death counter.

#include <cstdint>
#include <string>

#include "hero/hero.h"
#include "hero/items.h"

// The death counter of the whole run.
extern std::int32_t dead_count;

void NewGame();
void Save(std::int32_t chapter, std::int32_t hero_class, std::int32_t hp, const std::string& name);
void Save_inv_and_eqip(Backpack backpack, Equipment equipment, ExtraInventory extra);
void Save_chapter(std::int32_t chapter, Hero hero, Backpack backpack, Equipment equipment,
                  ExtraInventory extra);
void save_text(std::int32_t reading_mode);
void Save_dead(std::int32_t count);
// One more death: raises the counter and writes it.
void count_death();

// Every number that cannot be read (missing file, too few numbers, text)
// loads as 0; a number beyond the 32-bit range loads as the nearest end of
// that range.
std::int32_t Load_text();
std::int32_t Load_dead();
std::int32_t Load_et();
std::int32_t Load_Class();
std::int32_t Load_hp_hero();
// The first word of the name file, or empty.
std::string Load_name_hero();
void Load_inv_and_eqip(Backpack& backpack, Equipment& equipment, ExtraInventory& extra);

// Longest name a load takes from the name file.
inline constexpr std::size_t max_loaded_name = 65536;
