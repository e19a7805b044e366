// The folder store against a real folder: whole sets, the marker left by an
// interrupted save, leftovers, and what a failed checkpoint gives back.
// What only POSIX folders have (links, permission bits, pipes, full disks,
// held signals) is tested in save_store_posix_test.cpp.

#include "save/save_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "save/set_marker.h"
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

        EXPECT_EQ(describe(store->recover(all_save_files)), "saved");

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
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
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
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    EXPECT_EQ(get("text_setting.txt"), "1");
    EXPECT_EQ(get("DeadFile.txt"), "4");
    EXPECT_EQ(entries(), (std::set<std::string>{"text_setting.txt", "DeadFile.txt"}));
}

TEST_F(FolderTest, AFolderInPlaceOfASaveFileReadsAsNothingAndFailsTheSet) {
    put_set(old_set);
    fs::remove(at("outinventar.txt"));
    fs::create_directory(at("outinventar.txt"));
    EXPECT_FALSE(store->read("outinventar.txt").content);
    EXPECT_EQ(describe(store->commit(new_set)), failed(SaveProblem::NotAFile, "outinventar.txt"));
    for (const auto& [name, content] : old_set)
        if (name != "outinventar.txt") {
            EXPECT_EQ(get(name), content) << name;
        }
    EXPECT_TRUE(fs::is_directory(at("outinventar.txt")));
    expect_no_leftovers();
}

// A set killed while it was put back after a file refused its new content,
// or while it was finished: each file's copy of its old content
// ("<name>.old") and the markers, in every state the next start can find.
TEST_F(FolderTest, AnInterruptedUndoIsFinishedAtStartUp) {
    const std::vector<std::string> names = names_of(new_set);
    struct Row {
        const char* what;
        int replaced;        // files that took their new content (from the first)
        int put_back;        // of them, the ones whose copy is back already
        bool undo_marker;    // the undo had begun
        bool pending_marker; // still there
        bool expect_new;
    };
    const std::vector<Row> rows = {
        {"copies made, nothing replaced", 0, 0, false, true, true},
        {"three replaced, then killed", 3, 0, false, true, true},
        {"three replaced, undo begun", 3, 0, true, true, false},
        {"three replaced, two put back", 3, 2, true, true, false},
        {"every one put back, markers left", 3, 3, true, true, false},
        {"the pending marker gone, the undo one left", 3, 3, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& e : entries()) fs::remove(at(e));
        for (std::size_t i = 0; i < new_set.size(); ++i) {
            const int n = static_cast<int>(i);
            const auto& [name, content] = new_set[i];
            const std::string& old = old_set[i].second;
            if (n < row.put_back) {
                put(name, old);
            } else {
                put(name + ".old", old);
                if (n < row.replaced) put(name, content);
                else {
                    put(name, old);
                    put(name + ".tmp", content);
                }
            }
        }
        if (row.pending_marker) put(pending_set_file, marker_of(names));
        if (row.undo_marker) put(undo_set_file, marker_of(names));

        EXPECT_EQ(describe(store->recover(all_save_files)), "saved");

        expect_set(row.expect_new ? new_set : old_set);
        expect_no_leftovers();
        EXPECT_EQ(entries().size(), old_set.size());
    }
}

// A file of the set that was not there before the save goes again when the
// set is undone; one whose temporary is still there was never made.
TEST_F(FolderTest, AnUndoneSetRemovesTheFilesItMade) {
    put_set(old_set);
    fs::remove(at("outdop_inv.txt"));
    for (const auto& [name, content] : old_set)
        if (name != "outdop_inv.txt") put(name + ".old", content);
    put("outfile.txt", "13 3 250");
    put("outdop_inv.txt", "1 2\n0 0\n0 0\n");
    for (const auto& [name, content] : new_set)
        if (name != "outfile.txt" && name != "outdop_inv.txt") put(name + ".tmp", content);
    std::string marker = marker_of(names_of(new_set));
    marker.replace(marker.find("outdop_inv.txt\n"), 15, "outdop_inv.txt new\n");
    put(pending_set_file, marker);
    put(undo_set_file, marker);
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    for (const auto& [name, content] : old_set)
        if (name != "outdop_inv.txt") {
            EXPECT_EQ(get(name), content) << name;
        }
    EXPECT_FALSE(get("outdop_inv.txt"));
    expect_no_leftovers();
}

// What the save itself puts beside the files, taken by a folder: the save
// fails before it touches anything and names what is in the way.
TEST_F(FolderTest, ANameTheSaveNeedsTakenByAFolderIsNamed) {
    for (const std::string taken :
         {"outfile.txt.tmp", "outeqipment.txt.tmp", "Name_hero.txt.old", pending_set_file,
          undo_set_file}) {
        SCOPED_TRACE(taken);
        for (const std::string& e : entries()) fs::remove_all(at(e));
        put_set(old_set);
        fs::create_directory(at(taken));
        EXPECT_EQ(describe(store->commit(new_set)), failed(SaveProblem::NotAFile, taken));
        expect_set(old_set);
        EXPECT_TRUE(fs::is_directory(at(taken)));
        // And the next start leaves it alone too.
        EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
        expect_set(old_set);
        EXPECT_TRUE(fs::is_directory(at(taken)));
    }
}

TEST_F(FolderTest, AFolderThatIsGoneCannotVouchForTheOldSet) {
    fs::remove(dir);
    const SaveResult result = store->commit(new_set);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->problem, SaveProblem::FolderGone);
    EXPECT_FALSE(result->old_files_whole);
    fs::create_directory(dir);
}

// A file of numbers longer than any the game writes, or a name file longer
// than a name and its blanks, loads as a damaged one: as nothing.
TEST_F(FolderTest, AFileOverItsLimitLoadsAsDamaged) {
    put("outfile.txt", "7 2 100" + std::string(max_number_file, ' '));
    put("DeadFile.txt", "3" + std::string(max_number_file - 1, '\n'));
    put("Name_hero.txt", std::string(max_name_file + 1, 'a'));
    put("outinventar.txt", "21\n" + std::string(max_number_file, '0'));
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    EXPECT_EQ(Load_et(*store), 0);
    EXPECT_EQ(Load_hp_hero(*store), 0);
    EXPECT_EQ(Load_dead(*store), 3);  // just at the limit
    EXPECT_EQ(Load_name_hero(*store), "");
    Load_inv_and_eqip(*store, pack, eq, dop);
    EXPECT_EQ(pack.slots[0].id, 0);
    put("Name_hero.txt", std::string(max_number_file, '\n') + std::string(max_loaded_name, 'b'));
    EXPECT_EQ(Load_name_hero(*store), std::string(max_loaded_name, 'b'));
}

class CheckpointFailureTest : public GameTest {};

// A checkpoint that cannot be written gives back why, exactly as the store
// tells it, and changes nothing; the files say nothing on the screen.
TEST_F(CheckpointFailureTest, AFailedCheckpointGivesBackTheStoresReason) {
    const std::vector<SaveFailure> failures = {
        {SaveProblem::NoSpace, "outfile.txt", true},
        {SaveProblem::NoPermission, "outdop_inv.txt", true},
        {SaveProblem::Other, "outinventar.txt", false},
        {SaveProblem::FolderGone, "outfile.txt", false},
    };
    Hero hero;
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    for (const SaveFailure& failure : failures) {
        SCOPED_TRACE(failure.file);
        MemoryStore refusing;
        refusing.refuse = failure;
        const SaveResult result = Save_chapter(refusing, 5, hero, pack, eq, dop);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->problem, failure.problem);
        EXPECT_EQ(result->file, failure.file);
        EXPECT_EQ(result->old_files_whole, failure.old_files_whole);
        EXPECT_TRUE(refusing.files.empty());
    }
    EXPECT_EQ(out(), "");
}

TEST_F(CheckpointFailureTest, ACheckpointThatIsSavedIsOneSetOfTheFiveFiles) {
    Hero hero;
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    MemoryStore memory;
    EXPECT_FALSE(Save_chapter(memory, 5, hero, pack, eq, dop));
    ASSERT_EQ(memory.writes.size(), 1u);
    EXPECT_EQ(memory.writes[0].size(), 5u);
    for (const char* file : {checkpoint_file, name_file, backpack_file, equipment_file, extra_file})
        EXPECT_EQ(memory.writes[0].count(file), 1u) << file;
    EXPECT_EQ(out(), "");
}

TEST_F(CheckpointFailureTest, AFolderInPlaceOfASaveFileIsNamedInTheFailure) {
    std::filesystem::create_directory("outeqipment.txt");
    write_file("outfile.txt", "4 1 100");
    Hero hero;
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    const SaveResult result = Save_chapter(store, 5, hero, pack, eq, dop);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->problem, SaveProblem::NotAFile);
    EXPECT_EQ(result->file, "outeqipment.txt");
    EXPECT_TRUE(result->old_files_whole);
    EXPECT_EQ(read_file("outfile.txt"), "4 1 100");
    EXPECT_FALSE(file_exists("Name_hero.txt"));
}

// What a set records of each file, written the way the game writes it.
std::string marker_for(const std::vector<MarkedFile>& files) { return marker_text(files); }

// The undo of a new game left unfinished (its reset of the checkpoint refused
// to be put back, the game killed), and a death written since: the death
// counter was not there before that set, but what it holds now is not what
// the set put there, so the start-up leaves it.
TEST_F(FolderTest, TheStartUpNeverRemovesAFileTheSetDidNotMake) {
    put("outfile.txt", "7 2 100");
    put("outfile.txt.old", "7 2 100");
    put("outfile.txt.tmp", "1");
    put("DeadFile.txt", "3");
    const std::string marker = marker_for({{"outfile.txt", digest_of("7 2 100"), digest_of("1"), false, true},
                                           {"DeadFile.txt", std::nullopt, digest_of("0"), false, true}});
    put(pending_set_file, marker);
    put(undo_set_file, marker);
    for (int start = 0; start < 3; ++start) {
        EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
        EXPECT_EQ(get("DeadFile.txt"), "3");
        EXPECT_EQ(get("outfile.txt"), "7 2 100");
        expect_no_leftovers();
        EXPECT_EQ(entries(), (std::set<std::string>{"outfile.txt", "DeadFile.txt"}));
    }
}

// The same undo, with the counter still holding what the set put there: it
// goes, since there was none before.
TEST_F(FolderTest, TheStartUpRemovesAFileTheSetMadeWhenItIsUndone) {
    put("outfile.txt", "7 2 100");
    put("outfile.txt.old", "7 2 100");
    put("outfile.txt.tmp", "1");
    put("DeadFile.txt", "0");
    const std::string marker = marker_for({{"outfile.txt", digest_of("7 2 100"), digest_of("1"), false, true},
                                           {"DeadFile.txt", std::nullopt, digest_of("0"), false, true}});
    put(pending_set_file, marker);
    put(undo_set_file, marker);
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    EXPECT_EQ(entries(), (std::set<std::string>{"outfile.txt"}));
    EXPECT_EQ(get("outfile.txt"), "7 2 100");
}

// A file half written in place (its rename was refused) is told from its
// content and put back from its copy, though its temporary is still there.
TEST_F(FolderTest, AFileHalfWrittenInPlaceIsPutBackFromItsCopy) {
    put_set(old_set);
    std::vector<MarkedFile> listed;
    for (std::size_t i = 0; i < new_set.size(); ++i) {
        listed.push_back({new_set[i].first, digest_of(old_set[i].second), digest_of(new_set[i].second), false, true});
        put(new_set[i].first + ".old", old_set[i].second);
        put(new_set[i].first + ".tmp", new_set[i].second);
    }
    put("outfile.txt", new_set[0].second);  // renamed
    fs::remove(at("outfile.txt.tmp"));
    put("Name_hero.txt", "IvanX\r\n");  // half the new content over the old
    put(pending_set_file, marker_for(listed));
    put(undo_set_file, marker_for(listed));
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    expect_set(old_set);
    expect_no_leftovers();
    EXPECT_EQ(entries().size(), old_set.size());
}
