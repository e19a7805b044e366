// The title screen, its two questions, the load sequence and the loading
// screen with its eleven tips.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_state.h"
#include "save/save_files.h"
#include "support/expected_screens.h"
#include "support/game_test.h"
#include "support/story_checks.h"

namespace {

using expected::load_question;
using expected::logo;
using expected::new_game_question;

using expected::title;

const std::string wrong_answer = "\t\t\t" + expected::game_text("wrong_input") + "\n";

using expected::loading_screen;

// The seven save files of an earlier game.
struct SaveSet {
    // Every member is a string and the sets below are filled by position, so two swapped values
    // would still compile and end up in the wrong files.
    std::string checkpoint, name, backpack, equipment, extra, reading, deaths;
};

// Chapter 9, class 2, 100 HP, fast reading and three deaths. All of these differ from the values a
// test starts with, so a load that did nothing would be noticed.
const SaveSet old_game = {"9 2 100", "Ратибор", "20\n21\n3\n0\n0\n0\n", "1\n0\n0\n0\n",
                          "1 5\n0 0\n0 0\n", "1", "3"};


// Used both to lay the files down and as the expected snapshot, which is how a test shows that a
// run left them untouched.
Files files_of(const SaveSet& s) {
    return {{"outfile.txt", s.checkpoint},     {"Name_hero.txt", s.name},
            {"outinventar.txt", s.backpack},   {"outeqipment.txt", s.equipment},
            {"outdop_inv.txt", s.extra},       {"text_setting.txt", s.reading},
            {"DeadFile.txt", s.deaths}};
}

// Fixture for both groups of tests here. A test lays down files, sets the clock if a tip will be
// drawn, types the answers and then calls title_screen or load_game through run. The clock has to
// be set before the call, because the tip is drawn from it.
class TitleTest : public GameTest {
protected:

    // A clock second whose first value v draws tip n: 1 + v % 11 == n.
    static std::int64_t second_for_tip(int n) {
        // For tip 4 the first value must leave 3 when divided by 11, such as 3, 14 or 25; for tip
        // 11 it must leave 10.
        return second_where([n](int v) { return 1 + v % 11 == n; });
    }

};

using TitleLoadTest = TitleTest;

// ---------------------------------------------------------------------------
// The title and its questions

struct TitleCase {
    const char* name;
    bool old_files;         // an earlier game's seven files are there
    std::string input;
    std::string questions;  // the transcript after the title's key wait
    // False means the directory must come out exactly as it went in.
    bool new_game;          // outfile.txt becomes 1 and DeadFile.txt 0
};

TEST_F(TitleTest, AnswersToTheTwoQuestions) {
    const std::vector<TitleCase> cases = {
        {"new game in an empty directory", false, "y\n", new_game_question, true},
        {"new game over an earlier one", true, "y\n", new_game_question, true},
        {"a wrong answer, then a new game", true, "x\ny\n",
         new_game_question + wrong_answer + " ", true},
        {"neither a new game nor a load, over an earlier game", true, "n\nn\n",
         new_game_question + load_question, false},
        {"neither a new game nor a load, in an empty directory", false, "n\nn\n",
         new_game_question + load_question, false},
    };

    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before any set-up, because a row without old files expects an empty directory even
        // after a row that wrote seven.
        next_row();
        if (c.old_files) write_files(files_of(old_game));
        // The expectation starts from what was there before, and a new game changes just two
        // entries. Over an earlier game the name, the inventories and the reading mode therefore
        // stay on disk, while in an empty directory only the two files appear.
        Files expected = c.old_files ? files_of(old_game) : Files{};
        if (c.new_game) {
            expected["outfile.txt"] = "1";
            expected["DeadFile.txt"] = "0";
        }

        // A new game sets the chapter to 1 whatever it was; declining both
        // leaves the 1 it starts with.
        if (c.new_game) state.chapter = 7;
        type(c.input);
        const std::optional<int> status = run([&] { title_screen(session); });

        // No value means title_screen returned to its caller and the game can go on to a chapter.
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(out(), title() + c.questions);
        // The single key is the title's own; a second one would mean the loading screen had been
        // shown.
        EXPECT_EQ(console.keys, 1);
        EXPECT_EQ(snapshot(), expected);
        EXPECT_EQ(state.chapter, 1);
        // Every answer typed was taken, and no more was asked for.
        EXPECT_EQ(unread().find_first_not_of('\n'), std::string::npos) << unread();
        // Nothing was loaded: the hero is as constructed, the containers empty,
        // and the death count in memory is still 0 whatever the old file holds.
        EXPECT_EQ(session.dead_count, 0);
        EXPECT_EQ(state.hero.name, "");
        EXPECT_EQ(state.hero.hp, 150);
        EXPECT_EQ(ids(state.backpack), (std::vector<int>{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(ids(state.equipment), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(pairs(state.extra), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}}));
        EXPECT_FALSE(state.ending_flag);
    }
}

TEST_F(TitleTest, YesToTheLoadQuestionRunsTheLoadSequence) {
    write_files(files_of(old_game));
    // Without a fixed second the tip would vary and the transcript could not be compared as a
    // whole.
    console.seconds = second_for_tip(4);
    // The n turns down a new game, which brings up the load question, and the y accepts it.
    type("n\ny\n");

    const std::optional<int> status = run([&] { title_screen(session); });

    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(out(), title() + new_game_question + load_question + loading_screen(4));
    EXPECT_EQ(console.keys, 2);  // the title and the tip
    EXPECT_TRUE(only_blanks(unread()));
    // A load writes nothing.
    EXPECT_EQ(snapshot(), files_of(old_game));
    // The checkpoint line "9 2 100" is split in this order: chapter, class, HP.
    EXPECT_EQ(state.chapter, 9);
    EXPECT_EQ(state.hero.hero_class, 2);
    EXPECT_EQ(state.hero.hp, 100);
    EXPECT_EQ(state.hero.name, "Ратибор");
    EXPECT_TRUE(state.hero.reading_mode);
    EXPECT_EQ(session.dead_count, 3);
    EXPECT_EQ(ids(state.backpack), (std::vector<int>{20, 21, 3, 0, 0, 0}));
    EXPECT_EQ(ids(state.equipment), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(pairs(state.extra), (std::vector<std::pair<int, int>>{{1, 5}, {0, 0}, {0, 0}}));
}

struct EndOfInputCase {
    const char* name;
    std::string input;
    // What is printed after the title up to the point where the input runs out. A wrong answer
    // still gets its reply first.
    std::string questions;
};

TEST_F(TitleTest, EndOfInputAtAQuestionEndsTheGameAndWritesNothing) {
    // Blanks and line ends are skipped and do not count as wrong answers, so the second row prints
    // no reply, while "q" and "7" each get one.
    const std::vector<EndOfInputCase> cases = {
        {"nothing typed at all", "", new_game_question},
        {"only blanks and line ends", "  \n\n ", new_game_question},
        {"a wrong answer, then nothing", "q\n", new_game_question + wrong_answer + " "},
        {"'n', then nothing at the load question", "n\n", new_game_question + load_question},
        {"'n', a wrong answer, then nothing", "n\n7\n",
         new_game_question + load_question + wrong_answer + " "},
    };
    for (const EndOfInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each input runs twice, since an early end must neither create files in an empty
        // directory nor alter an earlier game.
        for (bool old_files : {false, true}) {
            SCOPED_TRACE(old_files ? "over an earlier game" : "in an empty directory");
            next_row();
            if (old_files) write_files(files_of(old_game));
            type(c.input);

            const std::optional<int> status = run([&] { title_screen(session); });

            // Here the result holds 0: the game ended at the question and title_screen did not
            // return, unlike the empty result of an answered one.
            EXPECT_EQ(status, std::optional<int>(0));
            EXPECT_EQ(out(), title() + c.questions);
            EXPECT_EQ(snapshot(), old_files ? files_of(old_game) : Files{});
            // The old game's file says 3, but it is not read unless the load question is answered
            // with y.
            EXPECT_EQ(session.dead_count, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// The load sequence

struct LoadCase {
    const char* name;
    // The raw text of the files; the members after it are what that text must turn into in memory.
    SaveSet files;
    bool fast;
    int deaths, chapter, hero_class, hp;
    std::string hero_name;
    std::vector<int> backpack, equipment;
    std::vector<std::pair<int, int>> extra;
};

TEST_F(TitleLoadTest, LoadGameRestoresTheSavedGame) {
    // The rows also show what a load lets through. Numbers may be parted by spaces, LF or CR LF,
    // and values are not clamped: HP -5, chapters 0 and 16 and a death count of 2147483647 all
    // arrive as written. Only mode "0" gives smooth reading; "1", "-1" and "7" are all fast.
    const std::vector<LoadCase> cases = {
        {"fast reader, a swordsman at chapter 4",
         {"4 2 123", "Ратибор", "20\n21\n3\n0\n0\n0\n", "1\n0\n0\n0\n", "1 5\n0 0\n0 0\n", "1", "3"},
         true, 3, 4, 2, 123, "Ратибор",
         {20, 21, 3, 0, 0, 0}, {1, 0, 0, 0}, {{1, 5}, {0, 0}, {0, 0}}},
        {"smooth reader, a rogue whose negative HP is taken as it is",
         {"9 1 -5", "Oleg", "23\n0\n0\n0\n0\n0\n", "2\n0\n0\n0\n", "0 0\n0 0\n0 0\n", "0", "0"},
         false, 0, 9, 1, -5, "Oleg",
         {23, 0, 0, 0, 0, 0}, {2, 0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}},
        {"any non-zero mode reads fast; one number per line with CR LF",
         {"16\r\n4\r\n99999\r\n", "Vuviviz", "1 2 3 20 21 22", "3\r\n0\r\n0\r\n0\r\n",
          "1 2\r\n1 3\r\n0 0\r\n", "-1", "12"},
         true, 12, 16, 4, 99999, "Vuviviz",
         {1, 2, 3, 20, 21, 22}, {3, 0, 0, 0}, {{1, 2}, {1, 3}, {0, 0}}},
        {"mode 7 reads fast too; a tramp at checkpoint 0",
         {"0 0 10", "Бомж", "0\n0\n0\n0\n0\n0\n", "0\n0\n0\n0\n", "1 1\n0 0\n0 0\n", "7", "2147483647"},
         true, 2147483647, 0, 0, 10, "Бомж",
         {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, {{1, 1}, {0, 0}, {0, 0}}},
    };

    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        next_row();
        write_files(files_of(c.files));
        console.seconds = second_for_tip(1);
        // Start from values the load must replace.
        state.hero.reading_mode = !c.fast;
        state.hero.hero_class = 3;
        state.hero.hp = 777;
        state.hero.name = "Прежний";
        state.chapter = 1;
        session.dead_count = 55;
        // No row expects an id of 9, so a slot the load failed to overwrite would show up in the
        // comparison.
        for (int i = 0; i < 6; ++i) state.backpack.slots[i].id = 9;
        for (int i = 0; i < 4; ++i) state.equipment.slots[i].id = 9;

        // load_game is called directly, so the transcript holds the loading screen alone, without
        // the title or its questions.
        const std::optional<int> status = run([&] { load_game(session); });

        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(out(), loading_screen(1));
        EXPECT_EQ(state.hero.reading_mode, c.fast);
        EXPECT_EQ(session.dead_count, c.deaths);
        EXPECT_EQ(state.chapter, c.chapter);
        EXPECT_EQ(state.hero.hero_class, c.hero_class);
        EXPECT_EQ(state.hero.hp, c.hp);
        EXPECT_EQ(state.hero.name, c.hero_name);
        EXPECT_EQ(ids(state.backpack), c.backpack);
        EXPECT_EQ(ids(state.equipment), c.equipment);
        EXPECT_EQ(pairs(state.extra), c.extra);
        // Reading does not change a file.
        EXPECT_EQ(snapshot(), files_of(c.files));
    }
}

TEST_F(TitleLoadTest, EveryOneOfTheElevenTipsCanBeShown) {
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE("tip " + std::to_string(n));
        next_row();
        write_files(files_of(old_game));
        const std::int64_t second = second_for_tip(n);
        // Checks the chosen second itself first, so that a wrong tip further down can be blamed on
        // load_game and not on the search for the second.
        ASSERT_EQ(1 + first_value(second) % 11, n);
        console.seconds = second;
        const std::optional<int> status = run([&] { load_game(session); });

        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(out(), loading_screen(n));
        // One key, the tip's, because the title is not part of this call.
        EXPECT_EQ(console.keys, 1);
        EXPECT_EQ(state.chapter, 9);
    }
}

TEST_F(TitleLoadTest, MissingFilesLoadAsNothing) {
    // An empty directory: the name is empty, the extra inventory stays as it
    // was cleared, and the loading screen is shown all the same.
    console.seconds = second_for_tip(11);
    // Missing files are no reason to end the game: the result is still empty, as after a full
    // load.
    const std::optional<int> status = run([&] { load_game(session); });

    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(out(), loading_screen(11));
    EXPECT_EQ(state.hero.name, "");
    EXPECT_EQ(pairs(state.extra), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}}));
    // The load must not create the files it failed to find.
    EXPECT_EQ(snapshot(), Files{});
}

}  // namespace

// ---------------------------------------------------------------------------
// Save files that are there but cannot be read, and a reset that fails

// A session of its own over files in memory, some of which refuse to be read.
class UnreadableSaveTest : public TitleTest {
protected:
    MemoryStore memory{[] {
        SaveFiles f;
        for (const auto& [name, content] : files_of(old_game)) f[name] = content;
        return f;
    }()};
    Session over_memory{console, dice, memory};
};

TEST_F(UnreadableSaveTest, AFileThatCannotBeReadStopsTheLoadWithARedLineAndWritesNothing) {
    struct Row {
        const char* file;
        SaveProblem problem;
        std::string line;  // the red line
    };
    const std::string not_loaded = expected::game_text("not_loaded");
    const std::vector<Row> rows = {
        {"outfile.txt", SaveProblem::NoPermission, not_loaded + "нет доступа к outfile.txt."},
        {"Name_hero.txt", SaveProblem::Taken, not_loaded + "Name_hero.txt" + expected::game_text("taken_by_another")},
        {"outdop_inv.txt", SaveProblem::Other, not_loaded + "outdop_inv.txt не читается."},
        {"DeadFile.txt", SaveProblem::Other, not_loaded + "DeadFile.txt не читается."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        console.clear_events();
        console.keys = 0;
        memory.unreadable = {{row.file, row.problem}};
        memory.writes.clear();
        console.seconds = second_for_tip(4);
        type("n\ny\n");
        const std::optional<int> status = run([&] { run_game(over_memory); });
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(last_end.has_value());
        EXPECT_EQ(last_end->kind, EndKind::UnreadSave);
        // Straight from the cleared screen to the line and the closing
        // pause: no loading screen, no chapter, nothing written.
        EXPECT_EQ(out(), title() + new_game_question + load_question + "{cls}{12/0}" + row.line +
                             "\n{15/0}" + expected::game_text("pause") + "{key}\n");
        EXPECT_TRUE(memory.writes.empty());
        drop_input();
    }
}

TEST_F(UnreadableSaveTest, AMissingFileStillLoadsAsNothing) {
    memory.files.erase("Name_hero.txt");
    console.seconds = second_for_tip(4);
    type("n\ny\n");
    const std::optional<int> status = run([&] { title_screen(over_memory); });
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(out(), title() + new_game_question + load_question + loading_screen(4));
    EXPECT_EQ(over_memory.state.hero.name, "");
    EXPECT_EQ(over_memory.state.chapter, 9);
}

TEST_F(UnreadableSaveTest, ANewGameWhoseResetFailsSaysSoInTheWordsOfAFailedCheckpoint) {
    memory.refuse = SaveFailure{SaveProblem::NoSpace, "outfile.txt", true};
    type("y\n");
    const std::optional<int> status = run([&] { title_screen(over_memory); });
    EXPECT_EQ(status, std::nullopt);
    // The line waits for a key: chapter 1 begins on a clear screen.
    EXPECT_EQ(out(), title() + new_game_question + "{12/0}" + expected::game_text("not_saved") +
                         expected::game_text("no_space") + ". " + expected::game_text("old_save_whole") +
                         "\n{15/0}{key}");
    EXPECT_EQ(memory.files.at("outfile.txt"), "9 2 100");
    EXPECT_EQ(memory.files.at("DeadFile.txt"), "3");
    EXPECT_EQ(over_memory.state.chapter, 1);
}

TEST_F(UnreadableSaveTest, ASaveLeftUnsettledAtStartUpIsToldAboveTheTitle) {
    over_memory.unsettled_save = SaveFailure{SaveProblem::Taken, "outeqipment.txt", false};
    type("n\nn\n");
    const std::optional<int> status = run([&] { title_screen(over_memory); });
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(out(), "{12/0}Сохранение не закончено, в силе прежнее: outeqipment.txt — чужой "
                     "файл.\n{15/0}" +
                         title() + new_game_question + load_question);
}

// A save that waits for another game tells the player once, on a line of
// its own, through the console.
TEST_F(UnreadableSaveTest, ASaveWaitingForAnotherGameSaysSo) {
    class WaitingStore final : public SaveStore {
    public:
        StoredFile read(const std::string&) override { return {}; }
        SaveResult commit(const FileList&) override {
            if (notice_) notice_();
            return std::nullopt;
        }
        void on_lock_wait(std::function<void()> notice) override { notice_ = std::move(notice); }

    private:
        std::function<void()> notice_;
    };
    WaitingStore waiting;
    Session s{console, dice, waiting};
    console.clear_events();
    EXPECT_FALSE(Save_chapter(s.store, 2, s.state.hero, s.state.backpack, s.state.equipment,
                              s.state.extra));
    EXPECT_EQ(out(), expected::game_text("lock_wait") + "\n");
}
