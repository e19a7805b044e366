#pragma once
// The kinds of the scripted fights by name, as the chapters call them. The
// numbers are those of the fights' rows in their tables (encounters.cpp).

// A fight the hero loses and lives (fight_lose): what each turn takes from
// his pool.
enum class LostFight : int {
    Hobgoblins = 1,  // random(10, 20), the ambush of chapter 1
    Heavy = 2,       // random(20, 40)
    Wild = 3,        // random(10, 30)
    TwoBlows = 4,    // random(20, 30) and random(1, 15)
    Light = 5,       // random(1, 15)
};

// A fight the hero cannot survive (fight_lose_dead).
enum class DeadlyFight : int {
    Steady = 1,       // random(10, 15)
    Heavy = 2,        // random(20, 40)
    Dinokhrests = 3,  // random(10, 30), the five at the door in chapter 2
    Hard = 4,         // random(20, 30)
    Light = 5,        // random(1, 15)
    Wolves = 6,       // random(15, 20), "Битва с Волками!" every turn
};

// A brawl (fight_with_human): who the hero fights.
enum class Brawl : int {
    Drunk = 1,  // the drunk of chapter 6, 90 HP
};
