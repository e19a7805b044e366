// The folder store against a real folder: whole sets, the marker left by an
// interrupted save, leftovers, and the line a failed checkpoint prints.
// What only POSIX folders have (links, permission bits, pipes, full disks,
// held signals) is tested in save_store_posix_test.cpp.

#include "save/save_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/game_test.h"
#include "save/folder_fixture.h"

using namespace folder_test;

TEST_F(FolderTest, ASetReplacesEveryFileAndLeavesNothingBehind) {
    put_set(old_set);
    put("DeadFile.txt", "3");
    EXPECT_EQ(describe(store->commit(new_set)), "saved");
    expect_set(new_set);
    EXPECT_EQ(get("DeadFile.txt"), "3");
    expect_no_leftovers();
    EXPECT_EQ(entries().size(), new_set.size() + 1);
}

TEST_F(FolderTest, ASingleFileIsReplacedWithoutAMarker) {
    put("text_setting.txt", "0");
    EXPECT_EQ(describe(store->write("text_setting.txt", "1")), "saved");
    EXPECT_EQ(get("text_setting.txt"), "1");
    expect_no_leftovers();
    EXPECT_EQ(entries(), std::set<std::string>{"text_setting.txt"});
}

// Every state a checkpoint can be interrupted in, and what the next start
// must make of it: before the marker is complete the old set stands, after
// it the new one.
TEST_F(FolderTest, AnInterruptedSetIsFinishedOrUndoneAtStartUp) {
    const std::vector<std::string> names = names_of(new_set);
    const std::string full = marker_of(names);
    const std::string header = std::string(pending_set_header) + '\n';
    struct Row {
        const char* what;
        int temporaries;     // files whose temporary was written (from the first)
        bool last_cut;       // the last of them cut short
        std::string marker;  // empty: none
        int renamed;         // temporaries already renamed over their files
        bool expect_new;
    };
    const std::vector<Row> rows = {
        {"no save begun", 0, false, "", 0, false},
        {"two temporaries written", 2, false, "", 0, false},
        {"the third temporary cut short", 3, true, "", 0, false},
        {"every temporary, no marker", 5, false, "", 0, false},
        {"the last temporary cut short", 5, true, "", 0, false},
        {"marker cut after its first line", 5, false, header, 0, false},
        {"marker cut inside the first line", 5, false, header.substr(0, 7), 0, false},
        {"marker cut inside the names", 5, false, header + "outfile.txt\nName_hero.txt\nouti", 0,
         false},
        {"marker without its last line", 5, false, full.substr(0, full.size() - 4), 0, false},
        {"marker without its last line end", 5, false, full.substr(0, full.size() - 1), 0,
         false},
        {"complete marker, nothing renamed", 5, false, full, 0, true},
        {"complete marker, one renamed", 5, false, full, 1, true},
        {"complete marker, four renamed", 5, false, full, 4, true},
        {"complete marker, all renamed", 5, false, full, 5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& e : entries()) fs::remove(at(e));
        put_set(old_set);
        for (int i = 0; i < row.temporaries; ++i) {
            const auto& [name, content] = new_set[static_cast<std::size_t>(i)];
            const bool cut = row.last_cut && i == row.temporaries - 1;
            if (i < row.renamed) put(name, content);
            else put(name + ".tmp", cut ? content.substr(0, content.size() / 2) : content);
        }
        if (!row.marker.empty()) put(pending_set_file, row.marker);

        store->recover(all_save_files);

        expect_set(row.expect_new ? new_set : old_set);
        expect_no_leftovers();
        EXPECT_EQ(entries().size(), old_set.size());
    }
}

TEST_F(FolderTest, AMarkerNamingAnythingButSaveFilesIsNotObeyed) {
    put_set(old_set);
    put("notes.txt", "mine");
    put("notes.txt.tmp", "also mine");
    for (const auto& [name, content] : new_set) put(name + ".tmp", content);
    put(pending_set_file, marker_of({"outfile.txt", "notes.txt"}));
    store->recover(all_save_files);
    // Not a marker the game wrote: the set it names is not finished, and
    // files that are not save files are left alone.
    expect_set(old_set);
    EXPECT_EQ(get("notes.txt"), "mine");
    EXPECT_EQ(get("notes.txt.tmp"), "also mine");
    EXPECT_FALSE(get(pending_set_file));
    EXPECT_FALSE(get("outfile.txt.tmp"));
}

TEST_F(FolderTest, LeftoverTemporariesOfTheSingleFilesAreRemoved) {
    put("text_setting.txt", "1");
    put("DeadFile.txt", "4");
    put("text_setting.txt.tmp", "0");
    put("DeadFile.txt.tmp", "");
    store->recover(all_save_files);
    EXPECT_EQ(get("text_setting.txt"), "1");
    EXPECT_EQ(get("DeadFile.txt"), "4");
    EXPECT_EQ(entries(), (std::set<std::string>{"text_setting.txt", "DeadFile.txt"}));
}

TEST_F(FolderTest, AFolderInPlaceOfASaveFileReadsAsNothingAndFailsTheSet) {
    put_set(old_set);
    fs::remove(at("outinventar.txt"));
    fs::create_directory(at("outinventar.txt"));
    EXPECT_FALSE(store->read("outinventar.txt"));
    EXPECT_EQ(describe(store->commit(new_set)), failed(SaveProblem::NotAFile, "outinventar.txt"));
    for (const auto& [name, content] : old_set)
        if (name != "outinventar.txt") {
            EXPECT_EQ(get(name), content) << name;
        }
    EXPECT_TRUE(fs::is_directory(at("outinventar.txt")));
    expect_no_leftovers();
}

class CheckpointFailureTest : public GameTest {};

// The line the player reads for each reason a checkpoint could not be saved.
TEST_F(CheckpointFailureTest, AFailedCheckpointIsToldInOneLineAndPlayGoesOn) {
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
    };
    Hero hero;
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        clear_out();
        MemoryStore refusing;
        refusing.refuse = row.failure;
        EXPECT_FALSE(run([&] { Save_chapter(con, refusing, 5, hero, pack, eq, dop); }));
        EXPECT_EQ(out(), "{14/0}Автосохранение...\n{key}{15/0}{12/0}" + row.line + "\n{15/0}");
        EXPECT_TRUE(refusing.files.empty());
    }
}

TEST_F(CheckpointFailureTest, ACheckpointThatIsSavedSaysNothingMore) {
    Hero hero;
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    MemoryStore memory;
    run([&] { Save_chapter(con, memory, 5, hero, pack, eq, dop); });
    EXPECT_EQ(out(), "{14/0}Автосохранение...\n{key}{15/0}");
    EXPECT_EQ(memory.writes.size(), 1u);
}

TEST_F(CheckpointFailureTest, AFolderInPlaceOfASaveFileIsToldAtTheCheckpoint) {
    std::filesystem::create_directory("outeqipment.txt");
    write_file("outfile.txt", "4 1 100");
    Hero hero;
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    run([&] { Save_chapter(con, store, 5, hero, pack, eq, dop); });
    EXPECT_EQ(plain(),
              "Автосохранение...\nИгра не сохранена: outeqipment.txt — не обычный файл. Прежнее "
              "сохранение цело.\n");
    EXPECT_EQ(read_file("outfile.txt"), "4 1 100");
    EXPECT_FALSE(file_exists("Name_hero.txt"));
}
