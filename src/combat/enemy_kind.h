#pragma once
// The enemy kinds by name. The numbers are those of the kinds' rows in the
// battle table; there is no kind 4.

enum class EnemyKind : int {
    Hobgoblin = 1,
    Hydroponi = 2,
    Dinokhrest = 3,
    Bhut = 5,
    Bukhalts = 6,
    Rabbits = 7,
    YoungKaliz = 8,
    MiddleKaliz = 9,
    ElderKaliz = 10,
    Guard = 11,
    Wolf = 12,
    Harry = 13,
    Bear = 14,
    Kumar = 15,
    Robber = 16,
    Moll = 17,
    HorkFirstBout = 18,
    HorkSecondBout = 19,
    HorkThirdBout = 20,
};
