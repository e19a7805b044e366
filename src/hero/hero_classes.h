#pragma once
// The numbers each hero class starts with, as constant data.

#include <cstdint>
#include <iterator>

#include "hero/hero.h"

struct HeroClassRow {
    HeroClass hero_class;
    // HP at creation; the powder heals up to it and no further.
    std::int32_t hp;
    std::int32_t defence;
    // What the fall on the stones takes from; the hero lives only if it
    // ends on exactly 0.
    std::int32_t stone_pool;
};

// One row a class, in the order of the class numbers.
inline constexpr HeroClassRow hero_classes[] = {
    {Tramp, 10, -10, 0},
    {Rogue, 220, 10, 200},
    {Swordsman, 240, 30, 220},
    {Fishman, 250, 20, 250},
    {Creator, 99999, 99999, 99999},
};

constexpr bool hero_classes_in_order() {
    for (std::size_t i = 0; i < std::size(hero_classes); ++i)
        if (hero_classes[i].hero_class != static_cast<std::int32_t>(i)) return false;
    return true;
}
static_assert(std::size(hero_classes) == 5, "five hero classes");
static_assert(hero_classes_in_order(), "the row of class n is row n");

// The row of a class number. A number that is no class (a checkpoint may
// hold one) counts as a tramp, as it does at creation.
constexpr const HeroClassRow& class_row(std::int32_t hero_class) {
    if (hero_class < 0 || hero_class >= static_cast<std::int32_t>(std::size(hero_classes)))
        return hero_classes[Tramp];
    return hero_classes[hero_class];
}
