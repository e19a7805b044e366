#pragma once
#include <cstdint>

// HP to which the powder can heal a hero of the given class: the class's
// starting HP (a tramp's 10 for any class number the game does not know).
std::int32_t heal_cap(std::int32_t hero_class);

// HP restored by one unit of powder.
inline constexpr std::int32_t powder_heal = 70;
