/*
 * Gives a test a private directory as the working directory of the whole process, so files named
 * relatively, here or through the store opened on ".", land there. SetUp must come before any such
 * file is touched. A table test calls next_row between rows, which resets the fixture's members in
 * place, because state and con refer into the one session.
 */
#include "support/game_test.h"

#include <fstream>
#include <iterator>
#include <random>

#include "combat/dice.h"

void GameTest::SetUp() {
    old_cwd_ = std::filesystem::current_path();
    std::random_device rd;
    // create_directory gives false for a directory that already exists, so a name already taken
    // leads to another draw instead of a shared directory.
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() /
            ("textquest-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) dir_ = candidate;
    }
    ASSERT_FALSE(dir_.empty());
    std::filesystem::current_path(dir_);
}

void GameTest::TearDown() {
    // Leaves the directory first, since some systems refuse to remove the current one.
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void GameTest::type(const std::string& keys) { console.type(keys); }

void GameTest::drop_input() { console.drop_input(); }

void GameTest::next_row() {
    // Built from dir_ and not from the current directory, so rows lie side by side and go away
    // with dir_.
    const std::filesystem::path row = dir_ / ("row" + std::to_string(++rows_));
    std::filesystem::create_directory(row);
    std::filesystem::current_path(row);
    console = ScriptedPlatform();
    dice.values.clear();
    dice.throws = 0;
    session.reset();
    last_end.reset();
}

Files GameTest::snapshot() {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_file(e.path().string());
    return files;
}

void GameTest::write_files(const Files& files) {
    for (const auto& [name, content] : files) write_file(name, content);
}

// Only GameOver is caught; other exceptions reach the test. A normal return leaves last_end as it
// was.
std::optional<int> GameTest::run(const std::function<void()>& code) {
    try {
        code();
    } catch (const GameOver& e) {
        last_end = e.end;
        return 0;
    }
    return std::nullopt;
}

std::string GameTest::out() const { return console.transcript(); }
std::string GameTest::plain() const { return console.plain(); }
void GameTest::clear_out() { console.clear_events(); }

std::string GameTest::unread() {
    std::string rest = console.unread();
    console.drop_input();
    return rest;
}

std::string GameTest::read_file(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    // A file that can't be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void GameTest::write_file(const std::string& name, const std::string& content) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << content;
}

bool GameTest::file_exists(const std::string& name) { return std::filesystem::exists(name); }

int GameTest::first_value(std::int64_t second) { return first_value_of_second(second); }

std::int64_t GameTest::second_where(const std::function<bool(int)>& ok, std::int64_t from) {
    for (std::int64_t s = from; s < from + 10000000; ++s)
        if (ok(first_value(s))) return s;
    ADD_FAILURE() << "no second found";
    return from;
}

std::string strip_markers(const std::string& t) {
    std::string r;
    // "{key}ab{7/0}" gives "ab", while "{name}" and a brace without its partner stay as text.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '{') {
            const std::size_t close = t.find('}', i);
            if (close != std::string::npos) {
                const std::string inner = t.substr(i + 1, close - i - 1);
                if (inner == "key" || inner == "cls" || inner.find('/') != std::string::npos) {
                    i = close;
                    continue;
                }
            }
        }
        r.push_back(t[i]);
    }
    return r;
}

int count_of(const std::string& h, const std::string& n) {
    int c = 0;
    // Occurrences don't overlap: "aa" is counted twice in "aaaa". The needle must hold at least
    // one byte for the search to move on.
    for (std::size_t p = h.find(n); p != std::string::npos; p = h.find(n, p + n.size())) ++c;
    return c;
}
