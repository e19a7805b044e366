#include "hero/items.h"

#include <string>

#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

// The inventory's lines, from their one copy.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }
const std::string removed = hero_line("removed") + "\n\n";
const std::string empty = hero_line("empty");
const std::string count = hero_line("count");

// One slot's line: the slot's words, its number, the name.
std::string slot(int number, const std::string& name) {
    return hero_line("slot") + std::to_string(number) + name + "\n";
}

}  // namespace

class ItemsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pack.obnylenie();
        eq.obnylenie();
        dop.obnylenie();
    }
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
};

TEST_F(ItemsTest, ClearingEmptiesEverySlot) {
    for (int i = 0; i < 6; ++i) pack.slots[i].id = Keys;
    for (int i = 0; i < 4; ++i) eq.slots[i].id = Sword;
    for (int i = 0; i < 3; ++i) {
        dop.slots[i].id = Powder;
        dop.slots[i].count = 4;
    }
    pack.obnylenie();
    eq.obnylenie();
    dop.obnylenie();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pack.slots[i].id, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(eq.slots[i].id, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dop.slots[i].id, 0);
        EXPECT_EQ(dop.slots[i].count, 0);
    }
    EXPECT_EQ(pack.kol_pust(), 6);
    EXPECT_EQ(pack.kol_zap(), 0);
    EXPECT_EQ(eq.kol_zapol(), 0);
    EXPECT_EQ(dop.kol_zap(), 0);
}

TEST_F(ItemsTest, BackpackAddFindRemove) {
    pack.push_id(pack.kol_zap(), Keys);
    pack.push_id(pack.kol_zap(), Empty_Flask);
    EXPECT_EQ(pack.slots[0].id, Keys);
    EXPECT_EQ(pack.slots[1].id, Empty_Flask);
    EXPECT_EQ(pack.kol_zap(), 2);
    EXPECT_TRUE(pack.find(Keys));
    EXPECT_FALSE(pack.find(air_gas));
    EXPECT_TRUE(pack.find(0));  // an empty slot is there

    run([&] { pack.delete_item_id(con, air_gas); });
    EXPECT_EQ(plain(), "");
    run([&] { pack.delete_item_id(con, Keys); });
    EXPECT_EQ(plain(), removed);
    EXPECT_EQ(pack.slots[0].id, 0);  // nothing moves up
    EXPECT_EQ(pack.slots[1].id, Empty_Flask);
}

TEST_F(ItemsTest, RemovingAnItemHeldTwiceClearsBoth) {
    pack.slots[1].id = Sword;
    pack.slots[4].id = Sword;
    run([&] { pack.delete_item_id(con, Sword); });
    EXPECT_EQ(count_of(plain(), removed), 2);
    EXPECT_FALSE(pack.find(Sword));
}

TEST_F(ItemsTest, FullBackpackIgnoresAnIndexBeyondIt) {
    for (int i = 0; i < 6; ++i) pack.push_id(pack.kol_zap(), Keys);
    pack.push_id(pack.kol_zap(), air_gas);
    pack.push_id(-1, air_gas);
    EXPECT_FALSE(pack.find(air_gas));
    eq.push_id(4, Sword);
    EXPECT_EQ(eq.kol_zapol(), 0);
}

TEST_F(ItemsTest, BackpackListing) {
    pack.slots[0].id = Sword;
    pack.slots[2].id = Epigon;
    pack.slots[3].id = air_gas;
    pack.slots[4].id = 99;  // no name: not listed
    pack.slots[5].id = -3;
    run([&] { pack.show_invent(con); });
    EXPECT_EQ(plain(), slot(1, hero_line("sword")) + slot(2, empty) + slot(3, hero_line("epigon")) +
                           slot(4, hero_line("fire_flask")));
}

TEST_F(ItemsTest, EveryBackpackName) {
    const std::pair<int, std::string> names[] = {
        {0, empty},
        {1, hero_line("sword")},
        {2, hero_line("dagger")},
        {3, hero_line("bastard")},
        {20, hero_line("empty_flask")},
        {21, hero_line("rusty_keys")},
        {22, hero_line("epigon")},
        {23, hero_line("fire_flask")},
    };
    for (const auto& [id, name] : names) {
        SCOPED_TRACE(id);
        EXPECT_EQ(backpack_item_name(id), name);
    }
    EXPECT_EQ(backpack_item_name(4), "");
}

TEST_F(ItemsTest, EquipmentListsOnlyWeapons) {
    eq.slots[0].id = Dagger;
    eq.slots[1].id = Empty_Flask;  // backpack-only id
    eq.slots[2].id = Bastard;
    eq.slots[3].id = 0;
    run([&] { eq.show_eqip(con); });
    EXPECT_EQ(plain(), slot(1, hero_line("dagger")) + slot(3, hero_line("bastard")) + slot(4, empty));
}

TEST_F(ItemsTest, PowderStacksInItsSlot) {
    dop.push_id(dop.kol_zap(), 1, 2);
    dop.push_id(dop.kol_zap(), 1, 3);
    EXPECT_EQ(dop.slots[0].id, 1);
    EXPECT_EQ(dop.slots[0].count, 5);
    EXPECT_EQ(dop.slots[1].id, 0);
    EXPECT_EQ(dop.find(1), 5);
    EXPECT_EQ(dop.find(7), 0);
    run([&] { dop.show_dop_invent(con); });
    EXPECT_EQ(plain(), slot(1, hero_line("powder") + count + "5") + slot(2, empty + count + "0") +
                           slot(3, empty + count + "0"));
}

TEST_F(ItemsTest, PushOfAPresentIdDoesNotTouchTheGivenSlot) {
    dop.slots[1].id = 1;
    dop.slots[1].count = 1;
    dop.slots[2].id = 5;
    dop.slots[2].count = 9;
    dop.push_id(2, 1, 4);
    EXPECT_EQ(dop.slots[1].count, 5);
    EXPECT_EQ(dop.slots[2].id, 5);
    EXPECT_EQ(dop.slots[2].count, 9);
}

TEST_F(ItemsTest, LastUnitEmptiesTheSlotAndTheNextGainReusesIt) {
    dop.push_id(dop.kol_zap(), 1, 1);
    dop.delete_item(1);
    EXPECT_EQ(dop.slots[0].id, 0);
    EXPECT_EQ(dop.slots[0].count, 0);
    EXPECT_EQ(dop.find(1), 0);
    run([&] { dop.show_dop_invent(con); });
    EXPECT_EQ(count_of(plain(), empty + count + "0\n"), 3);
    dop.push_id(dop.kol_zap(), 1, 2);
    EXPECT_EQ(dop.slots[0].id, 1);
    EXPECT_EQ(dop.slots[0].count, 2);
}

TEST_F(ItemsTest, ExtraInventoryListsOnlyKnownIds) {
    dop.slots[0].id = 1;
    dop.slots[0].count = 2;
    dop.slots[1].id = 9;
    dop.slots[1].count = 3;
    run([&] { dop.show_dop_invent(con); });
    EXPECT_EQ(plain(), slot(1, hero_line("powder") + count + "2") + slot(3, empty + count + "0"));
}
