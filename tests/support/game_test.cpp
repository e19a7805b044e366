#include "support/game_test.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "save/save_files.h"

void GameTest::SetUp() {
    old_cwd_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "textquest-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    ASSERT_NE(made, nullptr);
    dir_ = made;
    std::filesystem::current_path(dir_);
    old_in_ = std::cin.rdbuf(in_.rdbuf());
    old_out_ = std::cout.rdbuf(out_.rdbuf());
    std::cin.clear();
    std::cout.clear();
    set_platform(&console);
    dead_count = 0;
}

void GameTest::TearDown() {
    std::cin.rdbuf(old_in_);
    std::cout.rdbuf(old_out_);
    std::cin.clear();
    std::cout.clear();
    set_platform(nullptr);
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void GameTest::type(const std::string& keys) {
    const std::string rest = unread();
    in_.str(rest + keys);
    in_.clear();
    std::cin.clear();
}

void GameTest::drop_input() {
    in_.str(std::string());
    in_.clear();
    std::cin.clear();
}

void GameTest::next_row() {
    const std::filesystem::path row = dir_ / ("row" + std::to_string(++rows_));
    std::filesystem::create_directory(row);
    std::filesystem::current_path(row);
    drop_input();
    clear_out();
    console = ScriptedPlatform();
    dead_count = 0;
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

std::optional<int> GameTest::run(const std::function<void()>& code) {
    try {
        code();
    } catch (const ScriptedExit& e) {
        std::cout.flush();
        return e.status;
    }
    std::cout.flush();
    return std::nullopt;
}

std::string GameTest::out() const { return out_.str(); }
std::string GameTest::plain() const { return strip_markers(out_.str()); }
void GameTest::clear_out() { out_.str(std::string()); }

std::string GameTest::unread() {
    std::cin.clear();
    std::string rest(std::istreambuf_iterator<char>(in_), {});
    return rest;
}

std::string GameTest::read_file(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void GameTest::write_file(const std::string& name, const std::string& content) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << content;
}

bool GameTest::file_exists(const std::string& name) { return std::filesystem::exists(name); }

int GameTest::first_value(std::int64_t second) {
    std::srand(static_cast<unsigned>(second));
    return std::rand();
}

std::int64_t GameTest::second_where(const std::function<bool(int)>& ok, std::int64_t from) {
    for (std::int64_t s = from; s < from + 10000000; ++s)
        if (ok(first_value(s))) return s;
    ADD_FAILURE() << "no second found";
    return from;
}

std::string strip_markers(const std::string& t) {
    std::string r;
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
    for (std::size_t p = h.find(n); p != std::string::npos; p = h.find(n, p + n.size())) ++c;
    return c;
}
