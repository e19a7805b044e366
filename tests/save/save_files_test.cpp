#include "save/save_files.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_test.h"

class SaveFilesTest : public GameTest {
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

TEST_F(SaveFilesTest, WorkedExampleOfASwordsmanAfterChapterOne) {
    Hero hero;
    hero.hero_class = 2;
    hero.hp = 240;
    hero.name = "Иван";
    eq.slots[0].id = Sword;
    pack.slots[0].id = Empty_Flask;
    dop.push_id(0, 1, 2);
    EXPECT_FALSE(Save_chapter(store, 2, hero, pack, eq, dop));
    EXPECT_EQ(read_file("outfile.txt"), "2 2 240");
    EXPECT_EQ(read_file("Name_hero.txt"), "Иван");
    EXPECT_EQ(read_file("outinventar.txt"), "20\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(read_file("outeqipment.txt"), "1\n0\n0\n0\n");
    EXPECT_EQ(read_file("outdop_inv.txt"), "1 2\n0 0\n0 0\n");
    // The save files say nothing on the screen and wait for no key.
    EXPECT_EQ(out(), "");
    EXPECT_EQ(console.keys, 0);
}

TEST_F(SaveFilesTest, CheckpointRoundTrip) {
    Hero hero;
    hero.hero_class = 4;
    hero.hp = -35;
    hero.name = "Ёжик";
    pack.slots[0].id = Keys;
    pack.slots[1].id = air_gas;
    eq.slots[0].id = Dagger;
    dop.slots[0].id = 1;
    dop.slots[0].count = 7;
    dop.slots[2].id = 5;
    dop.slots[2].count = -1;
    EXPECT_FALSE(Save_chapter(store, 11, hero, pack, eq, dop));
    save_text(store, 1);
    Save_dead(store, 3);
    Backpack p2;
    Equipment e2;
    ExtraInventory d2;
    p2.obnylenie();
    e2.obnylenie();
    d2.obnylenie();
    Load_inv_and_eqip(store, p2, e2, d2);
    EXPECT_EQ(Load_et(store), 11);
    EXPECT_EQ(Load_Class(store), 4);
    EXPECT_EQ(Load_hp_hero(store), -35);
    EXPECT_EQ(Load_name_hero(store), "Ёжик");
    EXPECT_EQ(Load_text(store), 1);
    EXPECT_EQ(Load_dead(store), 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p2.slots[i].id, pack.slots[i].id);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e2.slots[i].id, eq.slots[i].id);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d2.slots[i].id, dop.slots[i].id);
        EXPECT_EQ(d2.slots[i].count, dop.slots[i].count);
    }
}

TEST_F(SaveFilesTest, NewGameResetsOnlyCheckpointAndDeaths) {
    write_file("outfile.txt", "7 1 100");
    write_file("DeadFile.txt", "5");
    write_file("Name_hero.txt", "Old");
    write_file("text_setting.txt", "1");
    EXPECT_FALSE(NewGame(store));
    EXPECT_EQ(read_file("outfile.txt"), "1");
    EXPECT_EQ(read_file("DeadFile.txt"), "0");
    EXPECT_EQ(read_file("Name_hero.txt"), "Old");
    EXPECT_EQ(read_file("text_setting.txt"), "1");
    // After a new game there is no class or HP to read.
    EXPECT_EQ(Load_et(store), 1);
    EXPECT_EQ(Load_Class(store), 0);
    EXPECT_EQ(Load_hp_hero(store), 0);
    // Both in one set: never the new checkpoint with the old death count.
    MemoryStore memory;
    EXPECT_FALSE(NewGame(memory));
    ASSERT_EQ(memory.writes.size(), 1u);
    EXPECT_EQ(memory.writes[0], (SaveFiles{{"outfile.txt", "1"}, {"DeadFile.txt", "0"}}));
}

// The three loaders read the same file by position, and the first thing that isn't a number ends
// the reading. "4 x 3" therefore gives chapter 4, then 0 for the class and 0 for HP, although a 3
// follows. Out-of-range numbers go to the nearest int limit instead of wrapping or counting as
// damage.
TEST_F(SaveFilesTest, LoadersTolerateLayoutAndDamage) {
    struct Case {
        const char* name;
        std::string outfile;
        int chapter, hero_class, hp;
    };
    const std::vector<Case> cases = {
        {"one line", "5 2 180", 5, 2, 180},
        {"one per line, CR LF", "5\r\n2\r\n180\r\n", 5, 2, 180},
        {"tabs and blanks", "\t 5 \t2\n\n 180 trailing", 5, 2, 180},
        {"negative", "-3 -1 -2147483648", -3, -1, INT_MIN},
        {"beyond 32 bits is clamped", "99999999999 -99999999999 2147483648", INT_MAX, INT_MIN, INT_MAX},
        {"huge digit strings", std::string(5000, '9') + " 1 1", INT_MAX, 1, 1},
        {"text", "abc 2 3", 0, 0, 0},
        {"text stops the rest", "4 x 3", 4, 0, 0},
        {"number glued to text", "4x 2 3", 4, 0, 0},
        {"empty", "", 0, 0, 0},
        {"sign alone", "- 1 2", 0, 0, 0},
        {"binary junk", std::string("\0\xff\x80 1", 5), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("outfile.txt", c.outfile);
        EXPECT_EQ(Load_et(store), c.chapter);
        EXPECT_EQ(Load_Class(store), c.hero_class);
        EXPECT_EQ(Load_hp_hero(store), c.hp);
    }
}

TEST_F(SaveFilesTest, MissingFilesLoadAsNothing) {
    EXPECT_EQ(Load_et(store), 0);
    EXPECT_EQ(Load_Class(store), 0);
    EXPECT_EQ(Load_hp_hero(store), 0);
    EXPECT_EQ(Load_text(store), 0);
    EXPECT_EQ(Load_dead(store), 0);
    EXPECT_EQ(Load_name_hero(store), "");
    // Stale values are put in first, to tell a slot that is reset from one that is left alone: the
    // backpack id 9 becomes 0.
    pack.slots[0].id = 9;
    dop.slots[0].id = 1;
    dop.slots[0].count = 4;
    Load_inv_and_eqip(store, pack, eq, dop);
    EXPECT_EQ(pack.slots[0].id, 0);
    // An unreadable extra-inventory slot keeps what it had.
    EXPECT_EQ(dop.slots[0].id, 1);
    EXPECT_EQ(dop.slots[0].count, 4);
}

// Covers files with too few or too many numbers. Backpack slots past the end of the file load as
// 0, and the two surplus 9s after the fourth equipment id are ignored.
TEST_F(SaveFilesTest, ShortContainerFiles) {
    write_file("outinventar.txt", "21\n20\n");
    write_file("outeqipment.txt", "1 2 3 1 9 9");
    // The second line has an id but no count, and the third slot has no line.
    write_file("outdop_inv.txt", "1 3\n0");
    Load_inv_and_eqip(store, pack, eq, dop);
    EXPECT_EQ(pack.slots[0].id, 21);
    EXPECT_EQ(pack.slots[1].id, 20);
    EXPECT_EQ(pack.slots[2].id, 0);
    EXPECT_EQ(eq.slots[3].id, 1);
    EXPECT_EQ(dop.slots[0].id, 1);
    EXPECT_EQ(dop.slots[0].count, 3);
    EXPECT_EQ(dop.slots[1].id, 0);
    EXPECT_EQ(dop.slots[1].count, 0);
}

// An extra-inventory slot takes a pair only when both of its numbers are
// there; otherwise it stays as it was, neither half-filled nor cleared.
TEST_F(SaveFilesTest, AnExtraSlotTakesOnlyAWholePair) {
    struct Row {
        const char* file;
        std::vector<std::pair<int, int>> slots;
    };
    const std::vector<Row> rows = {
        {"2 3\n4", {{2, 3}, {1, 6}, {1, 7}}},
        {"2", {{1, 5}, {1, 6}, {1, 7}}},
        {"2 3\n4 5\n6", {{2, 3}, {4, 5}, {1, 7}}},
        {"", {{1, 5}, {1, 6}, {1, 7}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        write_file("outdop_inv.txt", row.file);
        for (int i = 0; i < 3; ++i) {
            dop.slots[static_cast<std::size_t>(i)].id = 1;
            dop.slots[static_cast<std::size_t>(i)].count = 5 + i;
        }
        Load_inv_and_eqip(store, pack, eq, dop);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dop.slots[i].id, row.slots[i].first) << i;
            EXPECT_EQ(dop.slots[i].count, row.slots[i].second) << i;
        }
    }
}

// Leading blanks and line breaks are skipped and the name ends at the next blank. An overlong word
// is cut to max_loaded_name, which size() counts in bytes, so Cyrillic letters use two each in
// UTF-8.
TEST_F(SaveFilesTest, NameIsTheFirstWord) {
    write_file("Name_hero.txt", "\n  Иван Грозный\n");
    EXPECT_EQ(Load_name_hero(store), "Иван");
    write_file("Name_hero.txt", std::string(max_loaded_name + 100, 'a'));
    EXPECT_EQ(Load_name_hero(store).size(), max_loaded_name);
}

TEST_F(SaveFilesTest, DeathCounterAndReadingMode) {
    write_file("DeadFile.txt", "3");
    // Follows the counter through load, increment and save: 3 is read and 4 must be written.
    session.dead_count = Load_dead(store);
    session.dead_count += 1;
    Save_dead(store, session.dead_count);
    EXPECT_EQ(read_file("DeadFile.txt"), "4");
    save_text(store, 0);
    EXPECT_EQ(read_file("text_setting.txt"), "0");
    save_text(store, 1);
    EXPECT_EQ(read_file("text_setting.txt"), "1");
}

TEST_F(SaveFilesTest, SavesLeaveNoTemporariesAndReplaceOldContent) {
    write_file("outfile.txt", "15 4 99999 and a long tail that must go");
    EXPECT_FALSE(Save(store, 2, 1, 7, "N"));
    EXPECT_EQ(read_file("outfile.txt"), "2 1 7");
    EXPECT_FALSE(Save_inv_and_eqip(store, pack, eq, dop));
    save_text(store, 1);
    Save_dead(store, 1);
    EXPECT_FALSE(NewGame(store));
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
}

TEST_F(SaveFilesTest, AFileThatCannotBeReplacedKeepsTheWholeSetAsItWas) {
    std::filesystem::create_directory("outfile.txt");  // cannot be replaced by a file
    write_file("Name_hero.txt", "Old");
    EXPECT_FALSE(run([&] { EXPECT_TRUE(Save(store, 2, 1, 7, "N").has_value()); }).has_value());
    EXPECT_TRUE(std::filesystem::is_directory("outfile.txt"));
    // Never half a set: the name stays with the checkpoint it belongs to.
    EXPECT_EQ(read_file("Name_hero.txt"), "Old");
    EXPECT_FALSE(file_exists("outfile.txt.tmp"));
    EXPECT_FALSE(file_exists("Name_hero.txt.tmp"));
}
