// A save brought in from elsewhere: a set the game could have written is
// taken whole, anything else is refused and leaves the old save as it was.

#include <string>
#include <vector>

#include "app/save_import.h"
#include "console/utf8.h"
#include "save/save_files.h"
#include "save/save_store.h"

namespace {

// A swordsman named Иван at chapter 2, as the Linux build writes him.
SaveFiles good_set() {
    return {
        {"outfile.txt", "2 2 240"},
        {"Name_hero.txt", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
        {"outinventar.txt", "21\n0\n0\n0\n0\n0\n"},
        {"outeqipment.txt", "1\n0\n0\n0\n"},
        {"outdop_inv.txt", "1 2\n0 0\n0 0\n"},
        {"text_setting.txt", "1"},
        {"DeadFile.txt", "0"},
    };
}

const SaveFiles old_save = {
    {"outfile.txt", "5 1 180"}, {"Name_hero.txt", "Oleg"}, {"outinventar.txt", "0 0 0 0 0 0"},
    {"outeqipment.txt", "2 0 0 0"}, {"outdop_inv.txt", "0 0 0 0 0 0"},
    {"text_setting.txt", "0"}, {"DeadFile.txt", "4"},
};

}  // namespace

TEST(SaveImport, ASetOfEitherProgramReplacesTheOldOneWhole) {
    const std::string utf8 = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";
    const std::string cp1251 = "\xC8\xE2\xE0\xED";
    for (const std::string& name : {utf8, cp1251 + "\r\n"}) {
        SaveFiles offered = good_set();
        offered["Name_hero.txt"] = name;
        MemoryStore store(old_save);
        EXPECT_EQ(import_save(offered, store), std::nullopt);
        SaveFiles expected = good_set();
        expected["Name_hero.txt"] = text_is_utf8 ? utf8 : cp1251;
        EXPECT_EQ(store.files, expected);
        ASSERT_EQ(store.writes.size(), 1u);  // one set, not seven writes
        EXPECT_EQ(store.writes[0].size(), 7u);
    }
}

TEST(SaveImport, ADamagedForeignOrMissingFileIsRefusedAndTheOldSaveStays) {
    struct Row {
        const char* what;
        const char* file;
        std::optional<std::string> content;  // nothing: the file is not offered
        ImportProblem problem;
    };
    const std::vector<Row> rows = {
        {"no name file", "Name_hero.txt", std::nullopt, ImportProblem::Missing},
        {"no death counter", "DeadFile.txt", std::nullopt, ImportProblem::Missing},
        {"a checkpoint cut short", "outfile.txt", "2 2", ImportProblem::Damaged},
        {"a backpack cut short", "outinventar.txt", "21\n0\n0\n", ImportProblem::Damaged},
        {"an empty extra inventory", "outdop_inv.txt", "", ImportProblem::Damaged},
        {"a number file past 8 KiB", "outeqipment.txt", std::string(8193, '0'),
         ImportProblem::TooLarge},
        {"a name file past a name and its blanks", "Name_hero.txt",
         std::string(65536 + 8192 + 1, 'a'), ImportProblem::TooLarge},
        {"a blank name", "Name_hero.txt", "  \n", ImportProblem::Damaged},
        {"chapter 16", "outfile.txt", "16 2 240", ImportProblem::Damaged},
        {"chapter 0", "outfile.txt", "0 2 240", ImportProblem::Damaged},
        {"a class that is none", "outfile.txt", "2 7 240", ImportProblem::Damaged},
        {"a dead hero", "outfile.txt", "2 2 0", ImportProblem::Damaged},
        {"more HP than any class", "outfile.txt", "2 2 100000", ImportProblem::Damaged},
        {"a number past 32 bits", "outfile.txt", "2 2 99999999999", ImportProblem::Damaged},
        {"a fourth number", "outfile.txt", "2 2 240 7", ImportProblem::Damaged},
        {"an unknown item", "outinventar.txt", "21 0 0 0 0 99", ImportProblem::Damaged},
        {"a backpack item worn", "outeqipment.txt", "21 0 0 0", ImportProblem::Damaged},
        {"a negative count", "outdop_inv.txt", "1 -2 0 0 0 0", ImportProblem::Damaged},
        {"an unknown reading mode", "text_setting.txt", "2", ImportProblem::Damaged},
        {"a negative death count", "DeadFile.txt", "-1", ImportProblem::Damaged},
        {"a file of text", "outfile.txt", "<html>not a save</html>", ImportProblem::Damaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SaveFiles offered = good_set();
        if (row.content)
            offered[row.file] = *row.content;
        else
            offered.erase(row.file);
        MemoryStore store(old_save);
        const std::optional<ImportRefusal> refused = import_save(offered, store);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->problem, row.problem);
        EXPECT_EQ(refused->file, row.file);
        EXPECT_EQ(store.files, old_save);
        EXPECT_TRUE(store.writes.empty());
    }
}

TEST(SaveImport, AStoreThatRefusesTheSetIsSaid) {
    MemoryStore store(old_save);
    store.refuse = SaveFailure{SaveProblem::NoSpace, "outinventar.txt", true};
    const std::optional<ImportRefusal> refused = import_save(good_set(), store);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->problem, ImportProblem::NotSaved);
    ASSERT_TRUE(refused->failure);
    EXPECT_EQ(refused->failure->problem, SaveProblem::NoSpace);
    EXPECT_EQ(store.files, old_save);
}
