// The checkpoint at the end of a chapter: its yellow line, a key, the five
// files, and the red line when they cannot be written.

#include <filesystem>
#include <string>
#include <vector>

#include "app/script.h"
#include "console/colors.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

std::string game_text(const char* name) { return fixture::shared_string("game_texts", name); }

// The checkpoint's line in yellow with its key wait, white again.
const std::string autosave_line = game_text("autosave");
const std::string autosave = "{14/0}" + autosave_line + "\n{key}{15/0}";

// A failed save's line: the opening, the reason, what became of the
// previous save.
std::string not_saved(const std::string& reason, const std::string& previous) {
    return game_text("not_saved") + reason + ". " + previous;
}
// The reasons that name a file.
std::string not_a_file(const std::string& file) { return file + game_text("not_a_file"); }
std::string forbidden(const std::string& file) { return game_text("write_to") + file + game_text("forbidden"); }
const std::string whole = game_text("old_save_whole");
const std::string spoilt = game_text("old_save_spoilt");

}  // namespace

// Runs checkpoint() through GameTest's run and compares two things afterwards: the console
// transcript, colour switches and key waits included, and what the store holds. The order pinned
// down is message, key wait, return to colour 15/0, write, and then a red line only if the write
// failed. Some tests use the fixture's session and real files, while others build a Session around
// a MemoryStore that can be told to refuse. An empty result from run means checkpoint() returned
// and play goes on; a value means the game ended there.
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
    EXPECT_EQ(out(), autosave);
}

TEST_F(CheckpointTest, TheCheckpointIsWrittenOnlyAfterTheKey) {
    write_file("outfile.txt", "3 1 100");
    state.hero.hero_class = 1;
    state.hero.hp = 50;
    // The key at the checkpoint's line never comes: the game is closed there.
    console.close_at_key = 1;
    EXPECT_EQ(run([&] { checkpoint(session, 4); }), 0);
    EXPECT_EQ(read_file("outfile.txt"), "3 1 100");
    EXPECT_FALSE(file_exists("outinventar.txt"));
    EXPECT_EQ(out(), "{14/0}" + autosave_line + "\n{key}");
}

// The line the player reads for each reason a checkpoint could not be saved.
TEST_F(CheckpointTest, AFailedCheckpointIsToldInOneLineAndPlayGoesOn) {
    struct Row {
        SaveFailure failure;
        std::string line;
    };
    const std::vector<Row> rows = {
        {{SaveProblem::NoSpace, "outfile.txt", true}, not_saved(game_text("no_space"), whole)},
        {{SaveProblem::ReadOnly, "outfile.txt", true}, not_saved(game_text("read_only"), whole)},
        {{SaveProblem::NoPermission, "outdop_inv.txt", true}, not_saved(forbidden("outdop_inv.txt"), whole)},
        {{SaveProblem::NotAFile, "Name_hero.txt", true}, not_saved(not_a_file("Name_hero.txt"), whole)},
        {{SaveProblem::Other, "outinventar.txt", false}, not_saved("ошибка записи outinventar.txt", spoilt)},
        {{SaveProblem::NoSpace, "outfile.txt", false}, not_saved(game_text("no_space"), spoilt)},
        {{SaveProblem::NotAFile, "save_set.pending", true}, not_saved(not_a_file("save_set.pending"), whole)},
        {{SaveProblem::FolderGone, "outfile.txt", false}, game_text("folder_gone")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        clear_out();
        MemoryStore refusing;
        refusing.refuse = row.failure;
        Session refused{console, dice, refusing};
        EXPECT_FALSE(run([&] { checkpoint(refused, 5); }));
        EXPECT_EQ(out(), autosave + "{12/0}" + row.line + "\n{15/0}");
        EXPECT_TRUE(refusing.files.empty());
    }
}

TEST_F(CheckpointTest, ACheckpointThatIsSavedSaysNothingMore) {
    MemoryStore memory;
    Session saved{console, dice, memory};
    EXPECT_FALSE(run([&] { checkpoint(saved, 5); }));
    EXPECT_EQ(out(), autosave);
    EXPECT_EQ(memory.writes.size(), 1u);
    EXPECT_EQ(memory.files[checkpoint_file], "5 0 150");
}

TEST_F(CheckpointTest, AFolderInPlaceOfASaveFileIsToldAtTheCheckpoint) {
    std::filesystem::create_directory("outeqipment.txt");
    write_file("outfile.txt", "4 1 100");
    EXPECT_FALSE(run([&] { checkpoint(session, 5); }));
    EXPECT_EQ(plain(), autosave_line + "\n" + not_saved(not_a_file("outeqipment.txt"), whole) + "\n");
    EXPECT_EQ(read_file("outfile.txt"), "4 1 100");
    EXPECT_FALSE(file_exists("Name_hero.txt"));
}
