// The whole run from the title: which chapter a game starts at, what comes
// after the last chapter there is, deaths across runs and checkpoints that
// no chapter answers to.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/checkpoint_plans.h"
#include "support/expected_screens.h"
#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

using expected::load_question;
using expected::logo;
using expected::new_game_question;

const std::string title = expected::title();

using expected::game_text;

// With tip 3, the one these tests draw.
const std::string loading_screen = expected::loading_screen(3);
// Everything a loaded game shows before its first chapter.
const std::string to_the_load = title + new_game_question + load_question + loading_screen;

const std::string pause_line = game_text("pause");
const std::string pause = pause_line + "{key}\n";
const std::string autosave_line = game_text("autosave");
const std::string autosave = "{14/0}" + autosave_line + "\n{key}{15/0}";
const std::string dashes(80, '-');
const std::string hobgoblin_first_turn = "{3/0}\t\t\t\t" + golden::battle_text("hobgoblin") + "\n{15/0}{12/0}" +
                                         golden::battle_text("zone") + "{15/0} ";
// A line of a chapter, from its one copy among the tests.
std::string told(const char* chapter_texts, const char* name) { return fixture::shared_string(chapter_texts, name); }
const std::string chapter1_opening = "{cls}\n{14/0}\t\t\t" + told("chapter01_texts", "stage") + "\n{15/0}" +
                                     told("hero_texts", "name");

// Ratibor's save files, from the tests' one builder of them, with the
// checkpoint file as the case has it (a chapter outside the story, or the
// lone "1" of a new game).
Files saved(const std::string& checkpoint, int deaths, std::vector<int> backpack = {20, 21, 3, 22}, int powder = 0,
            int reading_mode = 1) {
    const golden::SavedHero hero{.hero_class = 2,
                                 .hp = 240,
                                 .name = "Ратибор",
                                 .backpack = std::move(backpack),
                                 .equipment = golden::dagger_or_sword(2),
                                 .powder = powder,
                                 .deaths = deaths,
                                 .reading_mode = reading_mode};
    Files files = golden::checkpoint_files(hero);
    files[checkpoint_file] = checkpoint;
    return files;
}

class DispatchTest : public GameTest {
protected:
    void fresh_row() {
        next_row();
        console.seconds = tip3_second();
    }

    // The loading tip is drawn with 1 + v % 11.
    static std::int64_t tip3_second() {
        return second_where([](int v) { return 1 + v % 11 == 3; });
    }

    // What the run printed after the loading screen.
    std::string after_the_load() {
        const std::string text = out();
        EXPECT_TRUE(text.starts_with(to_the_load)) << text.substr(0, to_the_load.size() + 300);
        return text.starts_with(to_the_load) ? text.substr(to_the_load.size()) : "<no loading screen>";
    }

};

// Narration paragraphs in plain white, n of them: each its text, the key
// wait and the line end.
bool plain_paragraphs(const std::string& chunk, int n) {
    if (count_of(chunk, "{key}\n") != n || count_of(chunk, "{") != n) return false;
    return n == 0 ? chunk.empty() : chunk.ends_with("{key}\n") && !chunk.starts_with("{key}");
}

bool only_blanks(const std::string& s) { return s.find_first_not_of(" \n") == std::string::npos; }

// ---------------------------------------------------------------------------

struct OutOfRange {
    const char* name;
    std::string checkpoint;
};

TEST_F(DispatchTest, CheckpointOutsideTheStoryGoesFromTheTipToThePause) {
    const std::vector<OutOfRange> cases = {
        {"checkpoint 0", "0 2 240"},
        {"checkpoint 16", "16 2 240"},
        {"checkpoint -1", "-1 0 10"},
        {"the lowest checkpoint there is", "-2147483648 1 220"},
        {"a checkpoint far beyond the last chapter", "1000 4 99999"},
    };
    for (const OutOfRange& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_row();
        const Files files = saved(c.checkpoint, 3);
        write_files(files);
        type("n\ny\n");

        const std::optional<int> status = run([&] { run_game(session); });

        // The game ends normally after the pause, with no chapter at all.
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(last_end.has_value());
        EXPECT_EQ(last_end->kind, EndKind::BadCheckpoint);
        EXPECT_EQ(out(), to_the_load + pause);
        EXPECT_EQ(console.keys, 3);  // the title, the tip, the pause
        EXPECT_EQ(snapshot(), files);
        EXPECT_EQ(session.dead_count, 3);
    }
}

struct Opening {
    const char* name;
    std::string checkpoint;
    std::string starts;      // the chapter's first output
    int paragraphs;          // plain paragraphs between the two, or -1 unchecked
    std::string ends;        // up to its first question, where the input runs out
};

TEST_F(DispatchTest, LoadedCheckpointStartsAtItsChapter) {
    const std::vector<Opening> cases = {
        {"chapter 1: the hero is made anew", "1", chapter1_opening, 0, ""},
        {"chapter 2: the second stage's title, the road", "2 2 240",
         "{14/0}\t\t\t" + told("chapter02_texts", "stage") + "\n{15/0}", 2,
         "\n" + told("chapter02_texts", "sounds") + "{key}\n{3/0}" + told("chapter02_texts", "stand") + "{15/0} "},
        {"chapter 3: the dining hall and its first battle", "3 2 240", "", 2,
         dashes + hobgoblin_first_turn},
        {"chapter 4: the dark corridor", "4 2 240",
         dashes + told("chapter04_texts", "step") + "{key}\n\n" + told("chapter04_texts", "another_step") +
             "{key}\n\n" + told("chapter04_texts", "few_steps") + "{key}\n",
         -1, dashes + "{3/0}" + told("chapter04_texts", "kill_or_talk") + " "},
        {"chapter 5: the lit room and its first battle", "5 2 240", "", 3,
         dashes + hobgoblin_first_turn},
    };
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_row();
        const Files files = saved(c.checkpoint, 2);
        write_files(files);
        type("n\ny\n");  // and then the input runs out

        const std::optional<int> status = run([&] { run_game(session); });
        const std::string chapter = after_the_load();

        EXPECT_EQ(status, std::optional<int>(0));
        EXPECT_TRUE(chapter.starts_with(c.starts)) << chapter.substr(0, 600);
        EXPECT_TRUE(chapter.ends_with(c.ends)) << chapter.substr(chapter.size() > 600 ? chapter.size() - 600 : 0);
        ASSERT_GE(chapter.size(), c.starts.size() + c.ends.size());
        if (c.paragraphs >= 0) {
            const std::string between =
                chapter.substr(c.starts.size(), chapter.size() - c.starts.size() - c.ends.size());
            EXPECT_TRUE(plain_paragraphs(between, c.paragraphs)) << between;
        }
        // No earlier chapter was played, no checkpoint written, no pause.
        if (c.checkpoint != "1") {
            EXPECT_EQ(chapter.find(fixture::shared_string("hero_texts", "name")), std::string::npos);
        }
        EXPECT_EQ(chapter.find(autosave_line), std::string::npos);
        EXPECT_EQ(chapter.find(pause_line), std::string::npos);
        EXPECT_EQ(snapshot(), files);
    }
}

const std::string neck_wrung =
    "{2/12}" + told("chapter05_texts", "neck") + "\n{15/0}" + told("chapter05_texts", "flask") + "\n";

struct PastTheLastChapter {
    const char* name;
    std::string menu_answer;
    std::string backpack_after;
};

TEST_F(DispatchTest, TheCheckpointOfChapterSixFallsStraightIntoChapterSix) {
    // Every turn of this second is a critical blow (1 + v % 14 == 6) and every
    // even chance comes up (v % 2 == 1): each battle of the lit room lasts one
    // turn, ended by the enemy's own finishing blow. The hobgoblin strikes back
    // for (1 + v % 9) + (1 + v % 4), the dinokhrest for 7 + v % 4. The same
    // second draws tip 3 on the loading screen (1 + v % 11 == 3).
    const std::int64_t second = second_where([](int v) { return v % 14 == 5 && v % 11 == 2; });
    const int v = first_value(second);
    const int loss = 2 * ((1 + v % 9) + (1 + v % 4)) + 2 * (7 + v % 4);

    const std::vector<PastTheLastChapter> cases = {
        {"the ghash's neck wrung, the flask taken", "1", "20\n21\n3\n22\n23\n0\n"},
        {"walked past the ghash", "3", "20\n21\n3\n22\n0\n0\n"},
    };
    for (const PastTheLastChapter& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_row();
        write_files(saved("5 2 240", 2));
        console.seconds = second;
        // Title, four battles of one turn each (no powder: no heal question),
        // the answer over the ghash.
        type("n\ny\n1\n1\n1\n1\n" + c.menu_answer + "\n");

        const std::optional<int> status = run([&] { run_game(session); });
        const std::string chapter = after_the_load();

        // The typed answers run out at the hunter's question of chapter 6.
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(last_end.has_value());
        EXPECT_EQ(last_end->kind, EndKind::InputClosed);
        EXPECT_EQ(console.last_read, ReadKind::YesNo);
        EXPECT_EQ(state.chapter, 6);
        EXPECT_TRUE(only_blanks(unread())) << unread();
        EXPECT_EQ(count_of(chapter, "{12/0}" + golden::battle_text("zone_start")), 4);
        // Below the cap of 240 and nothing to heal with.
        EXPECT_EQ(count_of(chapter, fixture::shared_string("hero_texts", "run_out") + "\n"), 1);
        // The checkpoint of chapter 6, and straight after it chapter 6's
        // separator; there is no pause.
        const std::string menu = "{3/0}" + told("chapter05_texts", "check_alive") + "\n" +
                                 told("chapter05_texts", "search_body") + "\n{15/0} ";
        const std::size_t at = chapter.find(menu);
        ASSERT_NE(at, std::string::npos);
        const std::string tail = chapter.substr(at + menu.size());
        const std::string after_checkpoint = autosave + dashes;
        if (c.menu_answer == "3") {
            EXPECT_TRUE(tail.starts_with(after_checkpoint)) << tail;
        } else {
            EXPECT_NE(tail.find(neck_wrung + after_checkpoint), std::string::npos) << tail;
        }
        EXPECT_EQ(count_of(chapter, pause), 0);
        EXPECT_EQ(count_of(chapter, autosave_line), 1);
        EXPECT_EQ(read_file("outfile.txt"), "6 2 " + std::to_string(240 - loss));
        EXPECT_EQ(read_file("outinventar.txt"), c.backpack_after);
        EXPECT_EQ(read_file("outeqipment.txt"), "1\n0\n0\n0\n");
        EXPECT_EQ(read_file("outdop_inv.txt"), "0 0\n0 0\n0 0\n");
        EXPECT_EQ(read_file("Name_hero.txt"), "Ратибор");
        EXPECT_EQ(read_file("DeadFile.txt"), "2");
    }
}

TEST_F(DispatchTest, AfterADeathTheNextLoadCountsOneMore) {
    // Chapter 4: talk to the bukhalts, then walk away from the deal; the old
    // goblin's paper knife ends the game. No battle, no dice.
    fresh_row();
    const Files files = saved("4 1 180", 3);
    write_files(files);

    for (int run_no = 1; run_no <= 3; ++run_no) {
        SCOPED_TRACE("run " + std::to_string(run_no));
        session.dead_count = 0;  // each run is a process of its own
        clear_out();
        console.keys = 0;
        console.second_queue.clear();
        console.seconds = tip3_second();
        type("n\ny\nn\n3\n");

        const std::optional<int> status = run([&] { run_game(session); });
        const std::string chapter = after_the_load();

        EXPECT_EQ(status, std::optional<int>(0));
        EXPECT_TRUE(only_blanks(unread())) << unread();
        // Three light red paragraphs, white again, and the end without a pause.
        EXPECT_TRUE(chapter.ends_with("{key}\n{15/0}")) << chapter.substr(chapter.size() - 300);
        EXPECT_EQ(chapter.find(pause_line), std::string::npos);
        EXPECT_EQ(chapter.find(autosave_line), std::string::npos);
        // The count read at the start of this run, plus this death.
        EXPECT_EQ(session.dead_count, 3 + run_no);
        Files expected = files;
        expected["DeadFile.txt"] = std::to_string(3 + run_no);
        EXPECT_EQ(snapshot(), expected);
    }
}

struct ChapterOneStart {
    const char* name;
    std::string title_answers;
    std::string questions;
    std::string checkpoint_after;
};

TEST_F(DispatchTest, ANewGameOrNoLoadStartsAtChapterOneAndTheFirstDeathWritesOne) {
    const std::vector<ChapterOneStart> cases = {
        {"new game", "y\n", new_game_question, "1"},
        {"neither a new game nor a load", "n\nn\n", new_game_question + load_question, "9 2 100"},
    };
    for (const ChapterOneStart& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_row();
        const Files old = saved("9 2 100", 5, {20}, 2, 0);
        write_files(old);
        // A rogue (no hopeless fight), fast reading, and yes to the guard's help.
        type(c.title_answers + "Иван\n1\n1\ny\n");

        const std::optional<int> status = run([&] { run_game(session); });
        const std::string text = out();

        EXPECT_EQ(status, std::optional<int>(0));
        EXPECT_TRUE(only_blanks(unread())) << unread();
        // Chapter 1 follows the questions at once: no loading screen.
        EXPECT_TRUE(text.starts_with(title + c.questions + chapter1_opening)) << text.substr(0, 3000);
        EXPECT_EQ(text.find(game_text("loading")), std::string::npos);
        EXPECT_TRUE(text.ends_with("{0/12}" + told("chapter01_texts", "executed") + "\n{15/0}\t\t\t\t{0/12}" +
                                   told("chapter01_texts", "try_again") + "\n{15/0}"))
            << text.substr(text.size() - 300);
        EXPECT_EQ(text.find(pause_line), std::string::npos);
        // The in-memory count began at 0 whatever the old file said.
        EXPECT_EQ(session.dead_count, 1);
        Files expected = old;
        expected["DeadFile.txt"] = "1";
        expected["outfile.txt"] = c.checkpoint_after;
        expected["text_setting.txt"] = "1";
        EXPECT_EQ(snapshot(), expected);
    }
}

}  // namespace
