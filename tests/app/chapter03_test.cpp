// Chapter 3: the dining hall, the corpses, the ghash and the two flasks.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/chapters.h"
#include "app/game_state.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/story_checks.h"

namespace {

// The dice of every battle here come from one clock second whose first
// generator value v has v % 14 == 5. Then the critical roll random(dice, 1, 15)
// = 1 + v % 14 is 6 on every turn, and v is odd, so random_miss(dice) is 1.
// Hobgoblin (90 HP): the critical blow leaves 0, its attack costs the hero
// random(dice, 1, 10) + random(dice, 1, 5) = (1 + v % 9) + (1 + v % 4), and at 0 <= 20
// with random_miss(dice) == 1 its own finishing blow ends the battle at once.
// Dinokhrest (110 HP): the critical blow leaves 20, its attack costs
// random(dice, 7, 11) = 7 + v % 4, and the finishing blow ends it the same way.
// So every battle takes exactly one zone answer.
// The block of the dining hall: hobgoblin, dinokhrest, hobgoblin, hobgoblin.
int dining_hall_loss(int v) { return 3 * hobgoblin_loss(v) + dinokhrest_loss(v); }

class Chapter03Test : public GameTest {
protected:
    GameState start(std::int32_t hero_class, std::int32_t hp, std::int32_t powder) {
        state = cave_hero(hero_class, hp, powder);
        // What chapters 1 and 2 leave: the empty flask and the rusty keys.
        state.backpack->push_id(0, Empty_Flask);
        state.backpack->push_id(1, Keys);
        state.equipment->push_id(0, Sword);
        return state;
    }
};

struct Route {
    const char* name;
    std::int32_t hp;      // a swordsman's HP on entering (heal cap 240)
    std::int32_t powder;  // units of healing powder on entering
    std::string input;
    std::optional<int> exit;  // set for a scripted death
    int keys;
    std::vector<int> backpack;
    bool healed_to_cap;  // otherwise the HP is the entry HP minus the block
    std::int32_t powder_after;
    std::vector<std::string> marks;
    std::vector<std::string> absent;
    std::string ending;  // how the transcript ends, for a death
};

const std::string corpses_question = "{3/0}Осмотреть трупы на столах(y/n): {15/0}";
const std::string bastard_found = "На одном из трупов Герой находит:мини-Бастард{key}\n";
const std::string take_it = "{3/0}Положить в инвентарь(y/n):{15/0} ";
const std::string empty_flask = "Обыскав тело Г`хаша герой нашёл {14/0}ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ\n{15/0}";
const std::string two_flasks = "{key}\nОдна медная,другая бронзовая\n";
const std::string copper_question = "{3/0}Взять медную?(y/n):{15/0} ";
const std::string ghash_waits = "За дверью его ждал разъерённый Г`хаш!{key}\n";
const std::string burnt = "{0/12}Герой не успел среагировать и благополучно сгорел!!!{15/0}";
const std::string essence =
    "{0/12}Дабы узнать что внутри Герой открывает флягу и в тот же момент ЕССЕНЦИЯ ПЛАМЕНИ "
    "обжигает ему голову до костей и ГЕРОЙ УМИРАЕТ{key}\n{15/0}";
const std::string autosave = "{14/0}Автосохранение...\n{key}{15/0}";

TEST_F(Chapter03Test, RoutesThroughTheDiningHall) {
    const std::vector<Route> routes = {
        {"the bastard taken, the bronze flask drunk, healed after the block",
         240, 2, "1\n1\n1\n1\ny\nn\ny\ny\nn\n", std::nullopt,
         // 2 paragraphs + 1 + the bastard's 1 + 3 + 2 + 1 + 3 + the checkpoint 1
         14, {Empty_Flask, Keys, Bastard, 0, 0, 0}, true, 1,
         {corpses_question, bastard_found, take_it, "В ячейке №3 Мини-Бастард\n", empty_flask,
          two_flasks, copper_question, "Желаете отхилить 70 HP Р`льехом(2)?(y/n):HP героя:240\n",
          "{key}\n" + autosave},
         {burnt, essence, "Предмет удалён!"}, ""},
        {"the bastard left on the body, the bronze flask drunk",
         5000, 0, "1\n1\n1\n1\ny\nn\nn\n", std::nullopt,
         // the same paragraphs as above: 2 + 1 + 1 + 3 + 2 + 1 + 3 + 1
         14, {Empty_Flask, Keys, 0, 0, 0, 0}, false, 0,
         {corpses_question, bastard_found, take_it, "В ячейке №3 Пусто\n", empty_flask, two_flasks,
          copper_question,
          // HP above the cap: the heal offer only lists the extra inventory
          dashes + "В ячейке №1 Пусто|Кол:0\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n"},
         {burnt, essence, "Вам не нужен порошок!", "Порошок кончился!"}, ""},
        {"the corpses left alone: the ghash burns the hero at the door",
         5000, 0, "1\n1\n1\n1\nn\n", 0,
         // 2 paragraphs + 1 + the 2 paragraphs at the door
         5, {Empty_Flask, Keys, 0, 0, 0, 0}, false, 0,
         {corpses_question, ghash_waits},
         {bastard_found, empty_flask, "Автосохранение..."}, "{key}\n" + ghash_waits + burnt},
        {"the copper flask opened: the essence of flame",
         5000, 0, "1\n1\n1\n1\ny\ny\ny\n", 0,
         // 2 + 1 + the bastard's 1 + 3 + 2 + 1 + the essence's 1
         11, {Empty_Flask, Keys, Bastard, 0, 0, 0}, false, 0,
         {bastard_found, empty_flask, two_flasks, copper_question},
         {burnt, "Автосохранение..."}, copper_question + essence},
    };

    const std::int64_t second = second_where([](int v) { return v % 14 == 5; });
    const int v = first_value(second);

    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        next_row();
        console.seconds = second;
        session.dead_count = 3;
        state = start(Swordsman, route.hp, route.powder);
        type(route.input);

        const std::optional<int> status = run([&] { chapter3(session); });
        const std::string text = out();

        EXPECT_EQ(status, route.exit);
        EXPECT_EQ(console.keys, route.keys);
        EXPECT_TRUE(only_blanks(unread())) << unread();

        // Four battles of one answer each, in this order, between two separators.
        EXPECT_EQ(banners(text),
                  (std::vector<std::string>{"БИТВА С ХОБГОБЛИНОМ", "БИТВА С ДИНОХРЕСТОМ",
                                            "БИТВА С ХОБГОБЛИНОМ", "БИТВА С ХОБГОБЛИНОМ"}));
        EXPECT_EQ(count_of(text, dashes), 2);

        // Where the paragraphs stand: 2 before the block, 1 after the heal
        // offer, and then by the branch taken.
        EXPECT_TRUE(plain_paragraphs(text.substr(0, text.find(dashes)), 2));
        const std::string heal_to_question = between(text, "В ячейке №3 Пусто|Кол:0\n", corpses_question);
        // after "Пополнить ещё хп?(y/n):" when the powder was offered
        const std::size_t offer_end = heal_to_question.rfind(":\n");
        const std::string look_around =
            heal_to_question.substr(offer_end == std::string::npos ? 0 : offer_end + 2);
        EXPECT_TRUE(plain_paragraphs(look_around, 1)) << heal_to_question;
        if (text.find(bastard_found) != std::string::npos) {
            EXPECT_TRUE(plain_paragraphs(between(text, "В ячейке №6 Пусто\n", empty_flask), 3));
            EXPECT_TRUE(plain_paragraphs(between(text, empty_flask, two_flasks) + "{key}\n", 2));
            EXPECT_TRUE(plain_paragraphs(between(text, two_flasks, copper_question), 1));
        } else {
            EXPECT_TRUE(plain_paragraphs(between(text, corpses_question, burnt), 2));
        }
        if (!route.exit) {
            EXPECT_TRUE(plain_paragraphs(between(text, copper_question, autosave), 3));
        }

        EXPECT_EQ(ids(state.backpack), route.backpack);
        EXPECT_EQ(ids(state.equipment), (std::vector<int>{Sword, 0, 0, 0}));
        if (route.healed_to_cap) {
            // One unit of powder (70) is more than the whole block can take.
            ASSERT_GE(route.hp - dining_hall_loss(v) + 70, 240);
            EXPECT_EQ(state.hero.hp, 240);
        } else {
            EXPECT_EQ(state.hero.hp, route.hp - dining_hall_loss(v));
        }
        EXPECT_EQ(state.extra->find(1), route.powder_after);

        for (const std::string& mark : route.marks) EXPECT_NE(text.find(mark), std::string::npos) << mark;
        for (const std::string& mark : route.absent) EXPECT_EQ(text.find(mark), std::string::npos) << mark;

        if (route.exit) {
            ASSERT_GE(text.size(), route.ending.size());
            EXPECT_EQ(text.substr(text.size() - route.ending.size()), route.ending);
            EXPECT_EQ(session.dead_count, 4);
            EXPECT_EQ(read_file("DeadFile.txt"), "4");
            EXPECT_FALSE(file_exists("outfile.txt"));
            EXPECT_FALSE(file_exists("outinventar.txt"));
        } else {
            EXPECT_TRUE(text.ends_with(autosave)) << text.substr(text.size() - 60);
            EXPECT_EQ(session.dead_count, 3);
            EXPECT_FALSE(file_exists("DeadFile.txt"));
            EXPECT_EQ(read_file("outfile.txt"), "4 2 " + std::to_string(state.hero.hp));
            EXPECT_EQ(read_file("Name_hero.txt"), "Ратибор");
            EXPECT_EQ(read_file("outinventar.txt"), lines_of(route.backpack));
            EXPECT_EQ(read_file("outeqipment.txt"), "1\n0\n0\n0\n");
            const std::string powder_line =
                route.powder_after > 0 ? "1 " + std::to_string(route.powder_after) + "\n" : "0 0\n";
            EXPECT_EQ(read_file("outdop_inv.txt"), powder_line + "0 0\n0 0\n");
        }
    }
}

}  // namespace
