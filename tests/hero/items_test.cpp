#include "hero/items.h"

#include <string>

#include "support/game_test.h"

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
    EXPECT_EQ(plain(), "Предмет удалён!\n\n");
    EXPECT_EQ(pack.slots[0].id, 0);  // nothing moves up
    EXPECT_EQ(pack.slots[1].id, Empty_Flask);
}

TEST_F(ItemsTest, RemovingAnItemHeldTwiceClearsBoth) {
    pack.slots[1].id = Sword;
    pack.slots[4].id = Sword;
    run([&] { pack.delete_item_id(con, Sword); });
    EXPECT_EQ(count_of(plain(), "Предмет удалён!\n\n"), 2);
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
    EXPECT_EQ(plain(),
              "В ячейке №1 Меч\nВ ячейке №2 Пусто\nВ ячейке №3Епигон Тварей\n"
              "В ячейке №4Фляга с горючей смесью\n");
}

TEST_F(ItemsTest, EveryBackpackName) {
    const std::pair<int, std::string> names[] = {
        {0, " Пусто"},         {1, " Меч"},          {2, " Кинжал"},        {3, " Мини-Бастард"},
        {20, " Пустая фляга"}, {21, " Ржавые ключи"}, {22, "Епигон Тварей"}, {23, "Фляга с горючей смесью"},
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
    EXPECT_EQ(plain(), "В ячейке №1 Кинжал\nВ ячейке №3 Мини-Бастард\nВ ячейке №4 Пусто\n");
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
    EXPECT_EQ(plain(), "В ячейке №1 Р`льех|Кол:5\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n");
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
    EXPECT_EQ(count_of(plain(), "Пусто|Кол:0"), 3);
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
    EXPECT_EQ(plain(), "В ячейке №1 Р`льех|Кол:2\nВ ячейке №3 Пусто|Кол:0\n");
}
