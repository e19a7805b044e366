// The checkpoint at the end of a chapter: "Автосохранение...", a key, the
// five files, and the red line when they cannot be written.

#include <filesystem>
#include <string>
#include <vector>

#include "app/script.h"
#include "console/colors.h"
#include "save/save_files.h"
#include "support/game_test.h"

class CheckpointTest : public GameTest {};

TEST_F(CheckpointTest, ASwordsmanAfterChapterOneIsSavedAfterTheMessageAndItsKey) {
    state.hero.hero_class = 2;
    state.hero.hp = 240;
    state.hero.name = "Иван";
    state.equipment.slots[0].id = Sword;
    state.backpack.slots[0].id = Empty_Flask;
    state.extra.push_id(0, 1, 2);
    EXPECT_FALSE(run([&] { checkpoint(session, 2); }));
    EXPECT_EQ(read_file("outfile.txt"), "2 2 240");
    EXPECT_EQ(read_file("Name_hero.txt"), "Иван");
    EXPECT_EQ(read_file("outinventar.txt"), "20\n0\n0\n0\n0\n0\n");
    EXPECT_EQ(read_file("outeqipment.txt"), "1\n0\n0\n0\n");
    EXPECT_EQ(read_file("outdop_inv.txt"), "1 2\n0 0\n0 0\n");
    EXPECT_EQ(out(), "{14/0}Автосохранение...\n{key}{15/0}");
}

TEST_F(CheckpointTest, TheCheckpointIsWrittenOnlyAfterTheKey) {
    write_file("outfile.txt", "3 1 100");
    state.hero.hero_class = 1;
    state.hero.hp = 50;
    // The key at "Автосохранение..." never comes: the game is closed there.
    console.close_at_key = 1;
    EXPECT_EQ(run([&] { checkpoint(session, 4); }), 0);
    EXPECT_EQ(read_file("outfile.txt"), "3 1 100");
    EXPECT_FALSE(file_exists("outinventar.txt"));
    EXPECT_EQ(out(), "{14/0}Автосохранение...\n{key}");
}

// The line the player reads for each reason a checkpoint could not be saved.
TEST_F(CheckpointTest, AFailedCheckpointIsToldInOneLineAndPlayGoesOn) {
    struct Row {
        SaveFailure failure;
        std::string line;
    };
    const std::vector<Row> rows = {
        {{SaveProblem::NoSpace, "outfile.txt", true},
         "Игра не сохранена: на диске нет места. Прежнее сохранение цело."},
        {{SaveProblem::ReadOnly, "outfile.txt", true},
         "Игра не сохранена: диск только для чтения. Прежнее сохранение цело."},
        {{SaveProblem::NoPermission, "outdop_inv.txt", true},
         "Игра не сохранена: запись в outdop_inv.txt запрещена. Прежнее сохранение цело."},
        {{SaveProblem::NotAFile, "Name_hero.txt", true},
         "Игра не сохранена: Name_hero.txt — не обычный файл. Прежнее сохранение цело."},
        {{SaveProblem::Other, "outinventar.txt", false},
         "Игра не сохранена: ошибка записи outinventar.txt. Сохранение могло испортиться."},
        {{SaveProblem::NoSpace, "outfile.txt", false},
         "Игра не сохранена: на диске нет места. Сохранение могло испортиться."},
        {{SaveProblem::NotAFile, "save_set.pending", true},
         "Игра не сохранена: save_set.pending — не обычный файл. Прежнее сохранение цело."},
        {{SaveProblem::FolderGone, "outfile.txt", false},
         "Игра не сохранена: папка удалена. Что с прежним сохранением, неизвестно."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        clear_out();
        MemoryStore refusing;
        refusing.refuse = row.failure;
        Session refused{console, dice, refusing};
        EXPECT_FALSE(run([&] { checkpoint(refused, 5); }));
        EXPECT_EQ(out(), "{14/0}Автосохранение...\n{key}{15/0}{12/0}" + row.line + "\n{15/0}");
        EXPECT_TRUE(refusing.files.empty());
    }
}

TEST_F(CheckpointTest, ACheckpointThatIsSavedSaysNothingMore) {
    MemoryStore memory;
    Session saved{console, dice, memory};
    EXPECT_FALSE(run([&] { checkpoint(saved, 5); }));
    EXPECT_EQ(out(), "{14/0}Автосохранение...\n{key}{15/0}");
    EXPECT_EQ(memory.writes.size(), 1u);
    EXPECT_EQ(memory.files[checkpoint_file], "5 0 150");
}

TEST_F(CheckpointTest, AFolderInPlaceOfASaveFileIsToldAtTheCheckpoint) {
    std::filesystem::create_directory("outeqipment.txt");
    write_file("outfile.txt", "4 1 100");
    EXPECT_FALSE(run([&] { checkpoint(session, 5); }));
    EXPECT_EQ(plain(),
              "Автосохранение...\nИгра не сохранена: outeqipment.txt — не обычный файл. Прежнее "
              "сохранение цело.\n");
    EXPECT_EQ(read_file("outfile.txt"), "4 1 100");
    EXPECT_FALSE(file_exists("Name_hero.txt"));
}
