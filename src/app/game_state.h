#pragma once
// Everything the chapters share, owned by the top level for the whole run.

#include <cstdint>

#include "hero/hero.h"
#include "hero/items.h"

struct GameState {
    Hero hero;
    Backpack backpack;
    Equipment equipment;
    ExtraInventory extra;
    std::int32_t chapter = 1;
    // Set by the shop answer of chapter 13, read by chapter 15; never saved.
    bool ending_flag = false;

    // A fresh run: cleared containers, a constructed hero, chapter 1.
    GameState();
};
