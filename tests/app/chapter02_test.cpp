// Chapter 2 played through each of its roads: the goblins on the road, the
// sentries by class, the rusty door, the store room, the hole and the chest.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/chapters.h"
#include "app/game.h"
#include "app/game_state.h"
#include "app/narration.h"
#include "console/prompts.h"
#include "hero/hero_classes.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/story_checks.h"

namespace {

class Chapter02Test : public GameTest {
protected:
    void fresh_row() {
        next_row();
        quick_battles();
    }

    // A second whose first value v gives the critical roll random(dice, 1, 15) = 6
    // (v % 14 == 5): every strike is a critical blow of 90. Such a v is odd,
    // so random_miss(dice) gives 1 and the finishing blow always comes. A
    // hobgoblin (90 HP) is left at 0 by the critical, and a dinokhrest
    // (110 HP) at 20; either is finished in that same first turn.
    void quick_battles() {
        console.seconds = second_where([](int v) { return v % 14 == 5; });
        value_ = first_value(console.seconds);
    }

    // A hobgoblin's attack: random(dice, 1, 10) and random(dice, 1, 5).
    int hobgoblin_hit() const { return (1 + value_ % 9) + (1 + value_ % 4); }
    // A dinokhrest's attack: random(dice, 7, 11).
    int dinokhrest_hit() const { return 7 + value_ % 4; }
    // Turns of the fight with the five dinokhrests: a pool of 50 loses
    // random(dice, 10, 30) a turn, until it is below 0 or five turns are over.
    int dinokhrest_gang_turns() const {
        const int loss = 10 + value_ % 20;
        int pool = 50;
        int turns = 0;
        while (turns < 5 && pool >= 0) {
            pool -= loss;
            ++turns;
        }
        return turns;
    }

    GameState hero_of_class(int hero_class) {
        state.hero.name = "Иван";
        state.hero.hero_class = hero_class;
        state.hero.hp = start_hp(hero_class);
        state.hero.reading_mode = true;
        if (hero_class == Rogue) state.equipment.slots[0].id = Dagger;
        if (hero_class == Swordsman || hero_class == Fishman) state.equipment.slots[0].id = Sword;
        return state;
    }

    static int start_hp(int hero_class) { return class_row(hero_class).hp; }

private:
    int value_ = 0;
};

std::string times(int n, const std::string& s) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

const std::string autosave = "{14/0}Автосохранение...\n{key}{15/0}";
const std::string stone_death = "В бою Вы смертельно ранили самого себя…Попробуй снова.\n{15/0}";
const std::string game_over =
    "\n\n{0/12}Лучше так чем в плену у гоблинов.{15/0}\n{0/12}Конец игры.\n{15/0}";

struct Route {
    const char* name;
    int hero_class;
    bool start_with_keys;  // a bunch of keys already in backpack slot 1
    int start_powder;
    int start_deaths;
    std::string input;
    bool dinokhrest_gang;  // the zone answers of the fatal fight follow the input
    int hobgoblins;
    int dinokhrests;
    // afterwards
    std::array<int, 6> backpack;
    int powder;
    int keys;
    bool ends_the_game;
    int deaths;  // the death file's number; -1: no death file at all
    std::string last;
    std::vector<std::string> shown;
    std::vector<std::string> not_shown;
};

// Key waits every road has up to the store room, the sentries and the door
// aside: the road 2 + 1, the cave in sight 2, the den 3 paragraphs and
// 3 keys, the ambush's key, the room 3 paragraphs and a key: 3 + 2 + 11 = 16.
// Then: the torch 1 (all but the swordsman); the sentries talked past
// 3 + 1 + 1 + 2 + 1 = 8; the door tried 1 + 1; a wardrobe look 3 + 3 = 6;
// a floor look 2 + 2 = 4; the left door taken 1; the wardrobe seen 2; behind
// the left door 3; behind the left of two doors 2; the edge 5 + 2 = 7; the
// chest seen 1; the chest looked at 1; behind the wardrobe 3; the autosave 1.
// Battles and heal offers wait for no key.
const std::vector<Route>& routes() {
    static const std::vector<Route> table = {
        {"tramp keeps out of the way and edges round the hole by the left door, taking the flask",
         Tramp, false, 0, 0,
         "n\n"  // in their way
         "n\n"  // the backpack
         "3\n"  // the left door
         "1\n"  // round the edge
         "y\ny\n",
         false, 0, 0,
         {Empty_Flask, 0, 0, 0, 0, 0}, 3,
         16 + 1 + 1 + 3 + 7 + 1 + 1,
         false, -1, autosave,
         {"{3/0}Встать у них на пути(y/n)?:{15/0} Вы решили подождать пока они пройдут...\n"
          "После того как они прошли Герой двинулся в путь.\n",
          "{key}\nОпасно обходить по краю!..{key}\n{3/0}Герой...(1-обошёл по краю/2-Перепрыгнул)\n"
          "{15/0} ",
          "Пройдя пару шагов слева от себя он увидел сундук,а справа-проход.{key}\n"
          "{3/0}Открыть сундук(y/n):{15/0} В сундуке вы видете флягу и разный мусор.\n"
          "{3/0}Положить флягу в инвентарь(y/n):{15/0} "
          "Посе чего зашагали в сторону прохода справа.\n{14/0}"},
         {"БИТВА", "Подойдя к двери", "Попробовать открыть?", "В какую дверь", "{7/0}"}},

        {"creator robs the road goblins, looks in the wardrobe twice and goes behind it",
         Creator, false, 0, 0,
         "y\n"
         "1\n1\n1\n"  // one critical blow each; no powder yet, so no offer is read
         "y\n"        // the backpack
         "1\n1\n"     // the wardrobe twice
         "2\n",       // behind the wardrobe
         false, 3, 0,
         {Keys, 0, 0, 0, 0, 0}, 2,
         16 + 1 + 6 + 6 + 2 + 3 + 1,
         false, -1, autosave,
         {"Вы решаете наказать грязных воров!\n" + dashes + "{3/0}\t\t\t\tБИТВА С ХОБГОБЛИНОМ\n",
          "ГОЛОВУ!!!{15/0}\n" + dashes + "В ячейке №1 Пусто|Кол:0\n",
          "Порошок кончился!\nОсматривая вещи герой находит несколько весьма забавных вещиц-\n"
          "Золотые и серебряные украшения,фигурку Код`ера,кожаную папку,связку ржавых ключей,"
          "факел и два мешочка Р`льеха\n"
          "В папке лежали штук 7 грамот Сынов Марса на имя разных людей,некоторые из имён были "
          "Вам знакомы.\n",
          "{3/0}Показать инвентарь:(y/n){15/0} В ячейке №1 Ржавые ключи\nВ ячейке №2 Пусто\n",
          "{key}\n{key}{7/0}",
          "{key}\n{15/0}{3/0}В какую дверь пройти?(1-Слева/2-За шкафом):{15/0} "},
         {"Подойдя к двери", "Герой...(1-", "Герой прошёл в дверь слева..."}},

        {"rogue talks past the sentries, takes the left door after one look and turns back",
         Rogue, false, 0, 0,
         "n\nn\n"
         "1\n3\n"  // the wardrobe, then the left door
         "3\n",    // neither round nor over the hole
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 8 + 1 + 6 + 1 + 3 + 1,
         false, -1, autosave,
         {"Подойдя к двери с поднятыми руками Иван начал говорить\n" + dashes,
          "Гоблины посовещались и решили...{key}\n{12/0}",
          "Вам это удалось и воспользовавшись ситуацией {12/2}зарезали гадов\n{15/0}",
          "{3/0}1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:{15/0} "
          "Герой прошёл в дверь слева...{key}\n",
          "(1-обошёл по краю/2-Перепрыгнул)\n{15/0} {14/0}Автосохранение..."},
         {"БИТВА", "Пройдя пару шагов", "Посе чего", "{7/0}", "Попробовать открыть?"}},

        {"fishman fights on the road, looks at the floor twice and leaves the flask behind the "
         "left of two doors",
         Fishman, false, 0, 0,
         "y\n1\n1\n1\n"
         "y\n"
         "2\n2\n"  // the floor twice
         "1\n"     // the left of the two doors
         "1\n"     // round the edge
         "y\nn\n",
         false, 3, 0,
         {Keys, 0, 0, 0, 0, 0}, 2,
         16 + 8 + 1 + 4 + 4 + 2 + 2 + 7 + 1 + 1 + 1,
         false, -1, autosave,
         {"Подойдя к двери с поднятыми руками Иван начал говорить\n",
          "{3/0}Герой...(1-Обошёл по краю/2-Перепрыгнул)\n{15/0} ",
          "Пройдя пару шагов слева от себя он увидел сундук,а справа проход.{key}\n"
          "{3/0}Открыть сундук?(y/n):{15/0} В сундуке вы видете флягу и разный мусор.\n"
          "{3/0}Положить флягу в инвентарь?(y/n):{15/0} "
          "Вы с недоверием смотрите на флягу и ложите на место...\n"
          "Вы смотрите в сторону прохода справа.\n"
          "Осмотрев сундук герой направился к следующей комнате.{key}\n{14/0}"},
         {"Посе чего", "Герой прошёл в дверь слева..."}},

        {"swordsman opens the rusty door with his keys and lives through the uncounted fall",
         Swordsman, false, 2, 0,
         "y\n1\n1\n1\n"
         "n\n"     // the offer after the road: he has the powder of chapter 1
         "1\n1\n"  // the two sentries
         "n\n"     // the offer after them
         "y\n"     // the backpack
         "y\ny\n"  // try the door, with the keys
         "1\n2\n"  // the wardrobe, the floor
         "1\n"     // the left of the two doors
         "2\n"     // over the hole
         "1\n1\n1\n1\n3\n",  // a pool of 220: 170, 120, 70, 20, exactly 0
         false, 5, 0,
         {0, 0, 0, 0, 0, 0}, 4,
         16 + 1 + 1 + 1 + 6 + 4 + 2 + 2 + 1 + 1 + 1,  // door 1, prompt 1, opened 1, fall 1
         false, -1, autosave,
         {dashes + dashes + "{3/0}\t\t\t\tБИТВА С ХОБГОБЛИНОМ",
          // the offer after the sentries has no separator before it
          "ГОЛОВУ!!!{15/0}\nВ ячейке №1 Р`льех|Кол:4\n",
          dashes + "Обыскав часовых Вы не находите ничего,достойного внимания.\n"
                   "{3/0}Показать инвентарь:(y/n)",
          "{3/0}Попробовать открыть?(y/n):{key}\n{15/0} {3/0}Открыть ключами(y/n):{15/0} "
          "Предмет удалён!\n\n"
          "Дверь со скрипом открылась.Осветив светом зловонние пещеры гоблинов.{key}\n",
          "{4/0}Герой рискнул перепрыгнуть через тьму но, он сорвался!!!{key}\n{15/0}" + dashes +
              "{4/0}Герой бьётся о камни",
          "HP героя:0\n\nОсмотрев сундук герой направился к следующей комнате.{key}\n"},
         {"Дверь не поддалась", "Подойдя к двери", "Попробуй снова."}},

        {"swordsman keeps his keys, the door opens anyway, and the chest stays shut",
         Swordsman, false, 0, 0,
         "y\n1\n1\n1\n"  // no powder yet: no offer read
         "1\n1\n"
         "n\n"           // the offer after the sentries
         "n\n"           // the backpack
         "y\nn\n"        // try the door, without the keys
         "2\n3\n"        // the floor, then the left door
         "1\n"           // round the edge
         "n\n",          // the chest
         false, 5, 0,
         {Keys, 0, 0, 0, 0, 0}, 2,
         16 + 3 + 4 + 1 + 3 + 7 + 1 + 1,
         false, -1, autosave,
         {"{3/0}Открыть ключами(y/n):{15/0} Дверь со скрипом открылась.",
          "{3/0}Открыть сундук(y/n):{15/0} Посе чего зашагали в сторону прохода справа.\n"},
         {"Предмет удалён!", "В сундуке вы видете", "Дверь не поддалась"}},

        {"swordsman without keys waits under the door and is killed",
         Swordsman, false, 0, 0,
         "n\n"
         "1\n1\n"  // the sentries; no powder, so no offer is read
         "n\n"
         "y\n"     // try the door
         "1\n"     // under the door
         "1\n1\n", // the two hobgoblins that come out
         true, 4, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         3 + 2 + 1 + 1 + 1 + 1 + 1,  // road, cave, door, prompt, steps, door opens, dinokhrests
         true, 1, game_over,
         {"{15/0} Дверь не поддалась.Герой решает подождать когда кто нибудь выйдет.\n"
          "Где подождать?(1-под дверью/2-спрятаться в кустах):\n"
          "Через какое-то время герой услышал шаги и крики за дверью...{key}\n"
          "Дверь открылась и выскочило трое хобгоблинов.Вы ринулись в бой!{key}\n" +
              dashes + "{3/0}\t\t\t\tБИТВА С ХОБГОБЛИНОМ",
          // no heal offer after the door's battles
          "ГОЛОВУ!!!{15/0}\n" + dashes +
              " Пока герой был увлечён боем из-за двери показались 5 рож Динохрестов{key}\n"
              "{12/0}Куда бить(1-по голове/2-по телу/3-по ногам):"},
         {"Открыть ключами", "Автосохранение"}},

        {"swordsman without keys hides in the bushes and is killed",
         Swordsman, false, 0, 0,
         "n\n1\n1\nn\ny\n"
         "2\n"  // in the bushes
         "1\n1\n",
         true, 4, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         3 + 2 + 1 + 1 + 1 + 1 + 1,
         true, 1, game_over,
         {"Через какое-то время герой услышал шаги и крики за дверью..."},
         {"Открыть ключами", "Автосохранение"}},

        {"a word for the waiting place hears no steps and the battles read afresh",
         Swordsman, false, 0, 0,
         "n\n1\n1\nn\ny\n"
         "под дверью\n"
         "1\n1\n",
         true, 4, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         3 + 2 + 1 + 1 + 1 + 1,  // no steps heard
         true, 1, game_over,
         {"Где подождать?(1-под дверью/2-спрятаться в кустах):\n"
          "Дверь открылась и выскочило трое хобгоблинов."},
         {"Через какое-то время", wrong_input_message}},

        {"a number other than 1 or 2 for the waiting place hears no steps",
         Swordsman, false, 0, 0,
         "n\n1\n1\nn\ny\n"
         "3\n"
         "1\n1\n",
         true, 4, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         3 + 2 + 1 + 1 + 1 + 1,
         true, 1, game_over,
         {"Где подождать?(1-под дверью/2-спрятаться в кустах):\n"
          "Дверь открылась и выскочило трое хобгоблинов."},
         {"Через какое-то время"}},

        {"swordsman with two bunches of keys cannot open the door either",
         Swordsman, true, 0, 0,
         "y\n1\n1\n1\n"  // the second bunch; no powder yet
         "1\n1\n"
         "n\n"           // the offer after the sentries
         "n\n"
         "y\n"
         "1\n"
         "1\n1\n",
         true, 7, 0,
         {Keys, Keys, 0, 0, 0, 0}, 2,
         3 + 2 + 1 + 1 + 1 + 1 + 1,
         true, 1, game_over,
         {"Дверь не поддалась."},
         {"Открыть ключами"}},

        {"swordsman waits for nightfall, then jumps the hole by the left door and lives, counted "
         "dead all the same",
         Swordsman, false, 0, 0,
         "n\n1\n1\nn\n"
         "n\n"     // leave the door for the night
         "1\n1\n"  // a hobgoblin and a dinokhrest
         "3\n"     // the left door
         "2\n"     // over the hole
         "1\n1\n1\n1\n3\n",  // 170, 120, 70, 20, exactly 0
         false, 3, 1,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 1 + 1 + 2 + 1 + 3 + 2,  // door, prompt, night, left door, behind it, the fall
         true, 1, "HP героя:0\n\n",
         {"ОТРУБИВ УШИ ДИНОХРЕСТУ РАЗРУБИЛИ ЕГО НА ПОПОЛАМ!!!{15/0}\n" + dashes +
              std::string(proh_logova1_o) + "{key}\n{key}",
          "{4/0}Герой рискнул перепрыгнуть через тьму но...{key}\nОн сорвался!!!{key}\n{15/0}" +
              dashes + "{4/0}Герой бьётся о камни"},
         {"Дверь не поддалась", "Открыть ключами", "Автосохранение"}},

        {"rogue jumps the hole by the left door and breaks on the stones, counted before the fall",
         Rogue, false, 0, 2,
         "n\nn\n"
         "3\n2\n"
         "1\n1\n1\n2\n1\n",  // a pool of 200: 150, 100, 50, 10, -40
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 8 + 1 + 1 + 3 + 2,
         true, 3, stone_death,
         {"Он сорвался!!!{key}\n{15/0}" + dashes},
         {"Автосохранение"}},

        {"tramp lives through the uncounted fall behind the left of two doors by not moving",
         Tramp, false, 0, 0,
         "n\nn\n"
         "2\n1\n"  // the floor, the wardrobe
         "1\n2\n"  // the left of the two doors, over the hole
         "0\n",    // no move: a pool of 0 stays exactly 0
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 1 + 4 + 6 + 2 + 2 + 1 + 1 + 1,
         false, -1, autosave,
         {"HP героя:0\n\nОсмотрев сундук герой направился к следующей комнате.{key}\n{14/0}"},
         {"Пройдя пару шагов", "Попробуй снова."}},

        {"tramp breaks on the stones behind the left of two doors and nobody counts it",
         Tramp, false, 0, 2,
         "n\nn\n2\n1\n1\n2\n"
         "1\n",  // a pool of 0 takes 50
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 1 + 4 + 6 + 2 + 2 + 1,
         true, 2, stone_death,
         {"{4/0}Герой рискнул перепрыгнуть через тьму но, он сорвался!!!{key}\n"},
         {"Осмотрев сундук", "Автосохранение"}},

        {"creator answers 3 at the two doors and goes behind the wardrobe",
         Creator, false, 0, 0,
         "n\nn\n2\n1\n"
         "3\n",
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 1 + 4 + 6 + 2 + 3 + 1,
         false, -1, autosave,
         {"(1-Слева/2-За шкафом):{15/0} "},
         {"Герой...(1-", "Осмотрев сундук"}},

        {"creator turns back at the hole behind the left of two doors",
         Creator, false, 0, 0,
         "n\nn\n1\n2\n"
         "1\n"
         "3\n",  // neither round nor over
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 1 + 6 + 4 + 2 + 2 + 1 + 1,
         false, -1, autosave,
         {"(1-Обошёл по краю/2-Перепрыгнул)\n{15/0} "
          "Осмотрев сундук герой направился к следующей комнате.{key}\n{14/0}"},
         {"Пройдя пару шагов", "Герой бьётся о камни"}},

        {"rogue edges round behind the left of two doors and takes the flask",
         Rogue, false, 0, 0,
         "n\nn\n1\n1\n"
         "1\n1\n"
         "y\ny\n",
         false, 0, 0,
         {Empty_Flask, 0, 0, 0, 0, 0}, 3,
         16 + 8 + 1 + 6 + 6 + 2 + 2 + 7 + 1 + 1 + 1,
         false, -1, autosave,
         {"{3/0}Положить флягу в инвентарь?(y/n):{15/0} Вы смотрите в сторону прохода справа.\n"},
         {"Вы с недоверием"}},

        {"fishman leaves the chest behind the left of two doors shut",
         Fishman, false, 0, 0,
         "n\nn\n2\n2\n"
         "1\n1\n"
         "n\n",
         false, 0, 0,
         {0, 0, 0, 0, 0, 0}, 0,
         16 + 8 + 1 + 4 + 4 + 2 + 2 + 7 + 1 + 1 + 1,
         false, -1, autosave,
         {"{3/0}Открыть сундук?(y/n):{15/0} Вы смотрите в сторону прохода справа.\n"},
         {"В сундуке вы видете"}},
    };
    return table;
}

TEST_F(Chapter02Test, EveryRoadThroughTheChapter) {
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        fresh_row();
        state = hero_of_class(route.hero_class);
        if (route.start_with_keys) state.backpack.slots[0].id = Keys;
        if (route.start_powder > 0) state.extra.slots[0] = {Powder, route.start_powder};
        session.dead_count = route.start_deaths;
        if (route.start_deaths > 0) write_file("DeadFile.txt", std::to_string(route.start_deaths));
        type(route.input + (route.dinokhrest_gang ? times(dinokhrest_gang_turns(), "1\n") : ""));

        const std::optional<int> status = run([&] { chapter2(session); });

        const int hp = start_hp(route.hero_class) - route.hobgoblins * hobgoblin_hit() -
                       route.dinokhrests * dinokhrest_hit();
        EXPECT_EQ(state.hero.hp, hp);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(state.backpack.slots[i].id, route.backpack[i]) << i;
        EXPECT_EQ(state.extra->find(1), route.powder);
        EXPECT_EQ(console.keys, route.keys);
        EXPECT_EQ(count_of(out(), "БИТВА С ХОБГОБЛИНОМ"), route.hobgoblins);
        EXPECT_EQ(count_of(out(), "БИТВА С ДИНОХРЕСТОМ"), route.dinokhrests);
        // Every answer typed was asked for, and nothing more was asked.
        EXPECT_EQ(unread().find_first_not_of(" \n"), std::string::npos) << unread();
        EXPECT_EQ(out().find("{14/0}\t\t\t<Второй этап:Путь к чертогам...>\n{15/0}"), 0u);
        ASSERT_GE(out().size(), route.last.size());
        EXPECT_EQ(out().substr(out().size() - route.last.size()), route.last);
        for (const std::string& s : route.shown) EXPECT_NE(out().find(s), std::string::npos) << s;
        for (const std::string& s : route.not_shown)
            EXPECT_EQ(out().find(s), std::string::npos) << s;

        if (route.deaths < 0) {
            EXPECT_FALSE(file_exists("DeadFile.txt"));
            EXPECT_EQ(session.dead_count, 0);
        } else {
            EXPECT_EQ(read_file("DeadFile.txt"), std::to_string(route.deaths));
            EXPECT_EQ(session.dead_count, route.deaths);
        }

        if (route.ends_the_game) {
            EXPECT_EQ(status, std::optional<int>(0));
            EXPECT_FALSE(file_exists("outfile.txt"));
        } else {
            EXPECT_EQ(status, std::nullopt);
            EXPECT_EQ(read_file("outfile.txt"),
                      "3 " + std::to_string(route.hero_class) + " " + std::to_string(hp));
            EXPECT_EQ(read_file("Name_hero.txt"), "Иван");
            EXPECT_EQ(read_file("outinventar.txt"),
                      lines_of({route.backpack.begin(), route.backpack.end()}));
            const int weapon = route.hero_class == Rogue ? Dagger
                               : route.hero_class == Swordsman || route.hero_class == Fishman
                                   ? Sword
                                   : 0;
            EXPECT_EQ(read_file("outeqipment.txt"), lines_of({weapon, 0, 0, 0}));
            EXPECT_EQ(read_file("outdop_inv.txt"),
                      route.powder > 0 ? "1 " + std::to_string(route.powder) + "\n0 0\n0 0\n"
                                       : "0 0\n0 0\n0 0\n");
        }
    }
}

// The way from the torch to the store room's first question, in order.
TEST_F(Chapter02Test, IntoTheDenAndTheStoreRoom) {
    state = hero_of_class(Tramp);
    type("n\nn\n3\n3\n");
    run([&] { chapter2(session); });

    EXPECT_NE(out().find("{key}\n\nЗвуки всё ближе и ближе...{key}\n{3/0}Встать у них на "
                         "пути(y/n)?:{15/0} "),
              std::string::npos);
    EXPECT_NE(out().find(dashes + "{3/0}Показать инвентарь:(y/n){15/0} "), std::string::npos);
    EXPECT_NE(out().find(std::string(proh_logova1_o) + "{key}\n{key}" + std::string(proh_logovo1_2_o) + "{key}\n{key}" +
                         std::string(proh_logovo1_3_o) + "{key}\n{key}" +
                         "Когда они пошли проверить откуда звук.Герой внезапно выскочил из нычки "
                         "и {12/2}зарубилгоблинов как свиней!\n{15/0}{key}"
                         "Герой вошёл в комнату.{key}\n" +
                         std::string(S_Hlam1_o) + "{key}\n" + std::string(S_Hlam2_o) + "{key}\n{key}" +
                         "{3/0}1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:{15/0} "),
              std::string::npos);
}

// A loaded checkpoint of chapter 2 plays the chapter from its title, with
// the hero and the containers as they were saved.
TEST_F(Chapter02Test, LoadedCheckpointReplaysTheChapter) {
    write_file("outfile.txt", "2 1 150");
    write_file("Name_hero.txt", "Вор");
    write_file("outinventar.txt", "20\n0\n0\n0\n0\n0\n");
    write_file("outeqipment.txt", "2\n0\n0\n0\n");
    write_file("outdop_inv.txt", "1 4\n0 0\n0 0\n");
    write_file("text_setting.txt", "1");
    write_file("DeadFile.txt", "2");
    // In nobody's way, the backpack shown, the left door, back from the hole.
    type("n\ny\n3\n3\n");
    const std::optional<int> status = run([&] {
        load_game(session);
        chapter2(session);
    });

    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(state.chapter, 2);
    EXPECT_EQ(state.hero.hero_class, Rogue);
    EXPECT_EQ(state.hero.name, "Вор");
    EXPECT_TRUE(state.hero.reading_mode);
    EXPECT_EQ(session.dead_count, 2);
    // The loading screen ends with a clear; the chapter starts with its title.
    EXPECT_NE(out().find("{cls}{14/0}\t\t\t<Второй этап:Путь к чертогам...>\n{15/0}"),
              std::string::npos);
    EXPECT_NE(out().find("Подойдя к двери с поднятыми руками Вор начал говорить\n"),
              std::string::npos);
    EXPECT_NE(out().find("{3/0}Показать инвентарь:(y/n){15/0} В ячейке №1 Пустая фляга\n"),
              std::string::npos);
    // The tip 1, the road 3, the cave 2, the talk 8, the torch 1, the den 11,
    // the left door 1, behind it 3, the autosave 1.
    EXPECT_EQ(console.keys, 1 + 3 + 2 + 8 + 1 + 11 + 1 + 3 + 1);
    EXPECT_EQ(read_file("outfile.txt"), "3 1 150");
    EXPECT_EQ(read_file("Name_hero.txt"), "Вор");
    EXPECT_EQ(read_file("outinventar.txt"), "20\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(read_file("outeqipment.txt"), "2\n0\n0\n0\n");
    EXPECT_EQ(read_file("outdop_inv.txt"), "1 4\n0 0\n0 0\n");
    EXPECT_EQ(read_file("DeadFile.txt"), "2");
}

}  // namespace
