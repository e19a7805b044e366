#pragma once
// A fresh folder for each test of the folder store, the save sets the tests
// write into it, and the outcome of a save in a few words.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "save/folder_io.h"
#include "save/save_store.h"

namespace folder_test {

namespace fs = std::filesystem;

// The checkpoint of chapter 12 as another program might have left it, and
// the checkpoint of chapter 13 as the game writes it: every file differs.
inline const FileList old_set = {
    {"outfile.txt", "12 3 250"},
    {"Name_hero.txt", "Ivan\r\n"},
    {"outinventar.txt", "20\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
    {"outeqipment.txt", "1\r\n0\r\n0\r\n0\r\n"},
    {"outdop_inv.txt", "1 2\r\n0 0\r\n0 0\r\n"},
};
inline const FileList new_set = {
    {"outfile.txt", "13 3 250"},
    {"Name_hero.txt", "Ivan"},
    {"outinventar.txt", "20\n0\n0\n0\n0\n0\n"},
    {"outeqipment.txt", "1\n0\n0\n0\n"},
    {"outdop_inv.txt", "1 2\n0 0\n0 0\n"},
};

inline std::string marker_of(const std::vector<std::string>& names) {
    std::string text = std::string(pending_set_header) + '\n';
    for (const std::string& n : names) text += n + '\n';
    return text + pending_set_footer + '\n';
}

inline std::vector<std::string> names_of(const FileList& set) {
    std::vector<std::string> names;
    for (const auto& f : set) names.push_back(f.first);
    return names;
}

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() /
                                       ("tq-store-" + std::to_string(rd()) + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(candidate, ec)) dir = candidate.string();
        }
        ASSERT_FALSE(dir.empty());
        // Reachable by the unprivileged child processes of the POSIX tests.
        fs::permissions(dir, fs::perms::all);
        store = std::make_unique<DirectoryStore>(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::all, ec);
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_directory() && !e.is_symlink()) fs::permissions(e.path(), fs::perms::all, ec);
        fs::remove_all(dir, ec);
    }

    std::string at(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream out(at(name), std::ios::binary | std::ios::trunc);
        out << content;
    }
    void put_set(const FileList& set) const {
        for (const auto& [name, content] : set) put(name, content);
    }
    std::optional<std::string> get(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
    void expect_set(const FileList& set) const {
        for (const auto& [name, content] : set) EXPECT_EQ(get(name), content) << name;
    }
    // Nothing of a save is left beside the files.
    void expect_no_leftovers() const {
        for (const std::string& n : entries()) {
            EXPECT_FALSE(n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) << n;
            EXPECT_NE(n, pending_set_file);
        }
    }

    std::string dir;
    std::unique_ptr<DirectoryStore> store;
};

// The outcome of a save in a few words, for a child process to report.
inline std::string describe(const SaveResult& r) {
    if (!r) return "saved";
    return "failed " + std::to_string(static_cast<int>(r->problem)) + " " + r->file +
           (r->old_files_whole ? " whole" : " broken");
}
inline std::string failed(SaveProblem p, const std::string& file, bool whole = true) {
    return describe(SaveFailure{p, file, whole});
}

}  // namespace folder_test
