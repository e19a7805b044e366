#include "hero/heal.h"

#include <climits>
#include <string>
#include <vector>

#include "hero/hero.h"
#include "hero/items.h"
#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

// The powder's lines and the extra inventory's, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }
const std::string offer = hero_line("heal_offer");
const std::string healed = hero_line("healed");
const std::string run_out = hero_line("run_out");
const std::string no_need = hero_line("no_need");

// The extra inventory's listing: the powder's count in the first slot (none
// at 0), the other two empty.
std::string extra_listing(int powder) {
    const std::string slot = hero_line("slot"), count = hero_line("count"), empty = hero_line("empty");
    return slot + "1" + (powder > 0 ? hero_line("powder") + count + std::to_string(powder) : empty + count + "0") +
           "\n" + slot + "2" + empty + count + "0\n" + slot + "3" + empty + count + "0\n";
}

}  // namespace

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
    EXPECT_NE(text.find(offer + "3)?(y/n):" + healed + "170\n" + hero_line("heal_more") + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find(offer + "2)?(y/n):" + healed + "220\n"), std::string::npos);
    EXPECT_NE(text.find(offer + "1)?(y/n):" + healed + "220\n"), std::string::npos);
    EXPECT_EQ(count_of(text, run_out), 0);
    EXPECT_EQ(text.rfind(extra_listing(3), 0), 0u);
}

TEST_F(HealTest, OfferEndsWhenThePowderRunsOut) {
    const int hp = heal(2, 10, 2, "y y y y\n");
    EXPECT_EQ(hp, 150);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(count_of(plain(), run_out + "\n"), 1);
    EXPECT_EQ(unread(), "\n");
}

TEST_F(HealTest, AtTheCapNothingIsOffered) {
    EXPECT_EQ(heal(2, 240, 2, "y\n"), 240);
    EXPECT_EQ(plain(), extra_listing(2) + no_need + "\n");
    EXPECT_EQ(left, 2);
    EXPECT_EQ(unread(), "y\n");
}

TEST_F(HealTest, AboveTheCapSilentlyReturns) {
    EXPECT_EQ(heal(1, 500, 2, "y\n"), 500);
    EXPECT_EQ(count_of(plain(), no_need), 0);
    EXPECT_EQ(count_of(plain(), offer), 0);
    EXPECT_EQ(left, 2);
}

TEST_F(HealTest, NoPowderBelowTheCap) {
    EXPECT_EQ(heal(2, 239, 0, "y\n"), 239);
    EXPECT_EQ(plain(), extra_listing(0) + run_out + "\n");
}

TEST_F(HealTest, TheWordYesIsReadACharacterAtATime) {
    // y heals; e answers "go on?" (not n: the offer again); s answers that
    // offer (neither y nor n: again); n stops.
    const int hp = heal(1, 100, 3, "yes\nn\n");
    EXPECT_EQ(hp, 170);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(count_of(plain(), offer + "2)?(y/n):"), 2);
    EXPECT_EQ(count_of(plain(), healed), 1);
}

TEST_F(HealTest, AnyOtherAnswerRepeatsTheOffer) {
    const int hp = heal(1, 100, 1, "x д n\n");
    EXPECT_EQ(hp, 100);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(count_of(plain(), offer), 3);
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
        EXPECT_NE(plain().find(no_need), std::string::npos);
    }
}

TEST_F(HealTest, HugelyNegativeHpDoesNotOverflow) {
    // Neither 220 - INT_MIN nor INT_MAX + 70 fits in an int, so the cap must be applied without
    // computing them.
    EXPECT_EQ(heal(1, INT_MIN, 1, "y n\n"), INT_MIN + 70);
    EXPECT_EQ(heal(1, INT_MAX, 1, "y n\n"), INT_MAX);
}

TEST_F(HealTest, EndOfInputEndsTheOffer) {
    heal(1, 100, 2, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(left, 2);
}
