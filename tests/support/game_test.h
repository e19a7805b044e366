#pragma once
// The fixture of every in-process game test: a fresh working directory that
// holds the save files, the scripted console with its typed input and its
// recorded events, scripted dice, and one session of the game over them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/session.h"
#include "save/save_store.h"
#include "support/scripted_platform.h"

// Files of a working directory: name and content.
using Files = std::map<std::string, std::string>;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the player types (appended to what is still unread).
    void type(const std::string& keys);
    // Drops whatever is still unread on standard input.
    void drop_input();

    // Starts the next row of a table as a test of its own would start: an
    // empty working directory, nothing typed or printed, a fresh console,
    // fresh dice and a fresh session (no deaths counted).
    void next_row();

    // The files of the working directory, by name, with their contents.
    static Files snapshot();
    static void write_files(const Files& files);

    // Runs the code; gives the exit status (always 0) if it ended the game,
    // and keeps the reason in last_end.
    std::optional<int> run(const std::function<void()>& code);
    std::optional<GameEnd> last_end;

    // The transcript with markers, and without them.
    std::string out() const;
    std::string plain() const;
    void clear_out();
    // What is still unread of the typed input; the test takes it, so the
    // next typing starts afresh.
    std::string unread();

    static std::string read_file(const std::string& name);
    static void write_file(const std::string& name, const std::string& content);
    static bool file_exists(const std::string& name);

    // The first calendar second (from `from` on) whose first generator
    // value satisfies the predicate; dice use the first value after seeding.
    static std::int64_t second_where(const std::function<bool(int)>& first_value_ok,
                                     std::int64_t from = 1);
    // The first generator value after seeding with the second.
    static int first_value(std::int64_t second);

    ScriptedPlatform console;
    ScriptedDice dice{console};
    DirectoryStore store{"."};
    Session session{console, dice, store};
    // The session's game state and its console writer.
    GameState& state = session.state;
    Console& con = session.con;

private:
    std::filesystem::path old_cwd_;
    std::filesystem::path dir_;
    int rows_ = 0;
};

// The transcript without its markers.
std::string strip_markers(const std::string& transcript);
// How many times the text occurs.
int count_of(const std::string& haystack, const std::string& needle);
