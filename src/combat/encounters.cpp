#include "combat/encounters.h"

#include <iostream>
#include <optional>

#include "combat/dice.h"
#include "console/colors.h"
#include "console/input.h"
#include "console/platform.h"
#include "console/tabs.h"
#include "hero/hp_math.h"

namespace {

// A plain number; anything else is no move, with the rest of its line dropped.
int read_move() { return read_number_or_drop_line().value_or(0); }

int lose_damage(int type) {
    switch (type) {
    case 1: return random(10, 20);
    case 2: return random(20, 40);
    case 3: return random(10, 30);
    case 4: {
        const int first = random(20, 30);
        return first + random(1, 15);
    }
    case 5: return random(1, 15);
    default: return 0;
    }
}

int lose_dead_damage(int type) {
    switch (type) {
    case 1: return random(10, 15);
    case 2: return random(20, 40);
    case 3: return random(10, 30);
    case 4: return random(20, 30);
    case 5: return random(1, 15);
    case 6: return random(15, 20);
    default: return 0;
    }
}

struct StoneMove {
    int loss;
    const char* line;
    const char* damage;
};

const StoneMove stone_moves[4] = {
    {50, "Камень неплохо так треснул вас по голове ", "Урон телу:50"},
    {40, "Ударом об камень вы раздираете спину ", "Урон телу:40"},
    {20, "Упс, руку в обратную строну вывернулась ", "Урон телу:20"},
    {30, "Ну зато не прийдёться расказывать что случтлось с задом ", "Урон телу:30"},
};

int stone_pool(int hero_class) {
    switch (hero_class) {
    case 1: return 200;
    case 2: return 220;
    case 3: return 250;
    case 4: return 99999;
    default: return 0;
    }
}

}  // namespace

void fight_lose(Hero /*hero*/, int type) {
    int pool = 50;
    for (int turn = 0; turn < 5; ++turn) {
        SetColor(LightRed, Black);
        std::cout << "Куда бить(1-в голову/2-в тело):";
        SetColor(White, Black);
        read_move();
        pool -= lose_damage(type);
        tabulation7();
        if (pool < 0) {
            std::cout << '\n';
            SetColor(Black, LightRed);
            std::cout << "Герой теряет сознание.";
            SetColor(White, Black);
            return;
        }
        std::cout << "HP героя:" << pool << '\n';
    }
}

void fight_lose_dead(Hero /*hero*/, int type) {
    int pool = 50;
    for (int turn = 0; turn < 5; ++turn) {
        SetColor(LightRed, Black);
        std::cout << "Куда бить(1-по голове/2-по телу/3-по ногам):";
        SetColor(White, Black);
        read_move();
        if (type == 6) {
            tabulation4();
            std::cout << "Битва с Волками!\n";
        }
        pool -= lose_dead_damage(type);
        tabulation7();
        if (pool < 0) {
            std::cout << '\n';
            SetColor(Black, LightRed);
            std::cout << "Герой Мёртв." << "Попробуй снова.\n";
            SetColor(White, Black);
            return;
        }
        std::cout << "HP героя:" << pool << '\n';
    }
}

void fight_with_stone(Hero hero) {
    int pool = stone_pool(hero.hero_class);
    for (;;) {
        SetColor(DarkRed, Black);
        std::cout << "Герой бьётся о камни(1-головой/2-спиной/3-конечностями/4-ягодицами):";
        SetColor(White, Black);
        const int answer = read_move();
        if (answer >= 1 && answer <= 4) {
            const StoneMove& move = stone_moves[answer - 1];
            pool -= move.loss;
            std::cout << move.line << '\n';
            tabulation7();
            SetColor(White, LightRed);
            std::cout << move.damage;
            SetColor(White, Black);
        }
        if (pool < 0) {
            tabulation7();
            std::cout << '\n';
            SetColor(Black, LightRed);
            std::cout << "В бою Вы смертельно ранили самого себя…" << "Попробуй снова.\n";
            SetColor(White, Black);
            end_process(0);
        }
        tabulation2();
        tabulation3();
        tabulation4();
        std::cout << "HP героя:" << pool << '\n';
        if (pool <= 0) return;
    }
}

int fight_with_human(Hero /*hero*/, int type, int hp) {
    int hero_hp = hp;
    int opponent = type == 1 ? 90 : 0;
    SetColor(DarkCyan, Black);
    tabulation4();
    std::cout << "БИТВА С БУХИМ УРОДОМ\n";
    SetColor(White, Black);
    for (;;) {
        const int critical = random(1, 15);
        SetColor(LightRed, Black);
        std::cout << "Куда бить(1-в голову/2-в тело/3-в ноги):";
        SetColor(White, Black);
        const int answer = read_move();
        if (critical == 6) {
            opponent -= 90;
            tabulation7();
            SetColor(Black, LightRed);
            std::cout << "Критический удар!";
            SetColor(White, Black);
            std::cout << '\n';
        } else if (answer == 1) {
            opponent -= 30;
        } else if (answer == 2) {
            if (random_miss() == 1)
                opponent -= random(1, 20);
            else
                std::cout << "Промах\n";
        } else if (answer == 3) {
            opponent -= 10;
        }

        hero_hp = hp_sub(hero_hp, random(1, 10));

        if (hero_hp < 0) {
            tabulation7();
            SetColor(DarkRed, Black);
            std::cout << "HP героя:0|Герой мёртв!\n" << "Попробуй снова.\n";
            end_process(0);
        }
        tabulation7();
        std::cout << "HP героя:" << hero_hp << '\n';
        if (opponent <= 0) {
            tabulation7();
            SetColor(LightRed, Black);
            std::cout << "Бухая скотина мертва!\n";
            SetColor(White, Black);
        } else {
            tabulation7();
            std::cout << "HP Человека: " << opponent << '\n';
        }
        if (opponent <= 0) return hero_hp;
    }
}
