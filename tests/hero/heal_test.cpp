#include "hero/heal.h"

#include <climits>
#include <string>
#include <vector>

#include "hero/hero.h"
#include "hero/items.h"
#include "support/game_test.h"

class HealTest : public GameTest {
protected:
    int heal(int hero_class, int hp, int powder, const std::string& input) {
        ExtraInventory dop;
        dop.obnylenie();
        if (powder > 0) dop.push_id(0, 1, powder);
        Hero hero;
        hero.hero_class = hero_class;
        type(input);
        int result = 0;
        status = run([&] { result = dop.hill(con, hero, hp); });
        left = dop.find(1);
        return result;
    }
    std::optional<int> status;
    int left = 0;
};

TEST_F(HealTest, RogueSpendsThreeUnitsAndStopsAtTheCap) {
    // y heals to 170, y to go on, y heals to 220 (capped), y, y uses the last
    // unit at the cap, n stops.
    const int hp = heal(1, 100, 3, "y y y y y n\n");
    EXPECT_EQ(hp, 220);
    EXPECT_EQ(left, 0);
    const std::string text = plain();
    EXPECT_NE(text.find("Желаете отхилить 70 HP Р`льехом(3)?(y/n):HP героя:170\nПополнить ещё хп?(y/n):\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Р`льехом(2)?(y/n):HP героя:220\n"), std::string::npos);
    EXPECT_NE(text.find("Р`льехом(1)?(y/n):HP героя:220\n"), std::string::npos);
    EXPECT_EQ(count_of(text, "Порошок кончился!"), 0);
    EXPECT_EQ(text.rfind("В ячейке №1 Р`льех|Кол:3\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n", 0), 0u);
}

TEST_F(HealTest, OfferEndsWhenThePowderRunsOut) {
    const int hp = heal(2, 10, 2, "y y y y\n");
    EXPECT_EQ(hp, 150);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(count_of(plain(), "Порошок кончился!\n"), 1);
    EXPECT_EQ(unread(), "\n");
}

TEST_F(HealTest, AtTheCapNothingIsOffered) {
    EXPECT_EQ(heal(2, 240, 2, "y\n"), 240);
    EXPECT_EQ(plain(), "В ячейке №1 Р`льех|Кол:2\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n"
                       "Вам не нужен порошок!\n");
    EXPECT_EQ(left, 2);
    EXPECT_EQ(unread(), "y\n");
}

TEST_F(HealTest, AboveTheCapSilentlyReturns) {
    EXPECT_EQ(heal(1, 500, 2, "y\n"), 500);
    EXPECT_EQ(count_of(plain(), "Вам не нужен"), 0);
    EXPECT_EQ(count_of(plain(), "Желаете"), 0);
    EXPECT_EQ(left, 2);
}

TEST_F(HealTest, NoPowderBelowTheCap) {
    EXPECT_EQ(heal(2, 239, 0, "y\n"), 239);
    EXPECT_EQ(plain(), "В ячейке №1 Пусто|Кол:0\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n"
                       "Порошок кончился!\n");
}

TEST_F(HealTest, TheWordYesIsReadACharacterAtATime) {
    // y heals; e answers "go on?" (not n: the offer again); s answers that
    // offer (neither y nor n: again); n stops.
    const int hp = heal(1, 100, 3, "yes\nn\n");
    EXPECT_EQ(hp, 170);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(count_of(plain(), "Желаете отхилить 70 HP Р`льехом(2)?(y/n):"), 2);
    EXPECT_EQ(count_of(plain(), "HP героя:"), 1);
}

TEST_F(HealTest, AnyOtherAnswerRepeatsTheOffer) {
    const int hp = heal(1, 100, 1, "x д n\n");
    EXPECT_EQ(hp, 100);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(count_of(plain(), "Желаете отхилить"), 3);
}

TEST_F(HealTest, CapsByClass) {
    struct Case {
        int hero_class;
        int cap;
    };
    // Every class heals up to the HP it starts with.
    const std::vector<Case> cases = {{1, 220}, {2, 240}, {3, 250}, {4, 99999}, {0, 10}, {7, 10}, {-2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero_class);
        clear_out();
        EXPECT_EQ(heal(c.hero_class, c.cap - 1, 1, "y n\n"), c.cap);
        clear_out();
        EXPECT_EQ(heal(c.hero_class, c.cap, 1, ""), c.cap);
        EXPECT_NE(plain().find("Вам не нужен порошок!"), std::string::npos);
    }
}

TEST_F(HealTest, HugelyNegativeHpDoesNotOverflow) {
    EXPECT_EQ(heal(1, INT_MIN, 1, "y n\n"), INT_MIN + 70);
    EXPECT_EQ(heal(1, INT_MAX, 1, "y n\n"), INT_MAX);
}

TEST_F(HealTest, EndOfInputEndsTheOffer) {
    heal(1, 100, 2, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(left, 2);
}
