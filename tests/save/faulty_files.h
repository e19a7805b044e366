#pragma once
// File operations with faults planted in them, between the save store and a
// real file layer: an operation that fails, one cut off halfway, and a kill
// (the game gone at that instant: nothing after it happens). A file that
// refuses to be replaced and a full disk are lasting conditions. Every
// operation that changes the folder is counted and recorded, so that a test
// can place a fault before any one of them, or check their order.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "save/folder_io.h"
#include "save/item_files.h"

namespace faulty {

using folder_io::Error;

// Thrown where the game is killed.
struct Killed {};

enum class Cut {
    Before,  // the operation never happens
    Midway,  // a write leaves half its content; any other operation is done
};

struct Plan {
    // The counted operation (from 0) that fails, and how: Before fails it
    // without doing anything, Midway leaves a write half done.
    int fail_at = -1;
    Cut fail_how = Cut::Before;
    Error fail_with = Error::NoSpace;
    // The counted operation at which the game is killed.
    int kill_at = -1;
    Cut kill_how = Cut::Before;
};

struct Conditions {
    // Paths that refuse their new content: no rename onto them, no write in
    // place, no removal (an immutable file, or another user's in a sticky
    // folder).
    std::set<std::string> refusing;
    // Paths onto which no rename goes, though they may be written in place.
    std::set<std::string> no_rename_onto;
    // No new file takes any content, and no write in place grows a file.
    bool disk_full = false;
    // For the page's storage: the most bytes its items may take together.
    std::optional<std::size_t> quota;
};

class FaultyFiles final : public folder_io::Files {
public:
    FaultyFiles(folder_io::Files& inner, Plan plan, const Conditions& conditions)
        : inner_(inner), plan_(plan), conditions_(conditions) {}

    // What the counted operations were, in order: "write <path>",
    // "over <path>", "rename <from> <to>", "remove <path>", "sync <folder>".
    std::vector<std::string> log;
    int count() const { return ops_; }

    folder_io::ReadResult read(const std::string& path, std::size_t limit) override {
        return inner_.read(path, limit);
    }
    std::string resolve_links(const std::string& path) override { return inner_.resolve_links(path); }
    std::string folder_of(const std::string& path) override { return inner_.folder_of(path); }
    folder_io::Kind kind_of(const std::string& path) override { return inner_.kind_of(path); }
    bool is_plain_file(const std::string& path) override { return inner_.is_plain_file(path); }
    bool is_link(const std::string& path) override { return inner_.is_link(path); }
    bool is_taken(const std::string& path) override { return inner_.is_taken(path); }
    bool folder_gone(const std::string& folder) override { return inner_.folder_gone(folder); }
    bool can_write_over(const std::string& path) override {
        return !conditions_.refusing.count(path) && inner_.can_write_over(path);
    }

    folder_io::WriteOutcome write_new(const std::string& path, std::string_view content,
                                      const std::string& like) override {
        const Step s = step("write " + path);
        if (s == Step::Fail) return {plan_.fail_with, false};
        if (s == Step::FailMidway || s == Step::KillMidway) {
            folder_io::WriteOutcome out = inner_.write_new(path, content.substr(0, content.size() / 2), like);
            if (s == Step::KillMidway) throw Killed{};
            out.error = plan_.fail_with;
            return out;
        }
        if (conditions_.disk_full && !content.empty()) {
            folder_io::WriteOutcome out = inner_.write_new(path, "", like);
            out.error = Error::NoSpace;
            return out;
        }
        return inner_.write_new(path, content, like);
    }

    Error write_over(const std::string& path, std::string_view content, bool& changed) override {
        const Step s = step("over " + path);
        if (conditions_.refusing.count(path)) return Error::NoPermission;
        if (s == Step::Fail) return plan_.fail_with;
        const std::optional<std::string> now = inner_.read(path, 1 << 20).content;
        const std::string old = now.value_or("");
        if (s == Step::FailMidway || s == Step::KillMidway) {
            // The first half of the new content over the old, not yet cut.
            std::string half(content.substr(0, content.size() / 2));
            if (old.size() > half.size()) half += old.substr(half.size());
            bool touched = false;
            inner_.write_over(path, half, touched);
            changed = true;
            if (s == Step::KillMidway) throw Killed{};
            return plan_.fail_with;
        }
        if (conditions_.disk_full && content.size() > old.size()) {
            std::string fits(content.substr(0, old.size()));
            bool touched = false;
            inner_.write_over(path, fits, touched);
            changed = true;
            return Error::NoSpace;
        }
        return inner_.write_over(path, content, changed);
    }

    Error rename_over(const std::string& from, const std::string& to) override {
        const Step s = step("rename " + from + " " + to);
        if (conditions_.refusing.count(to) || conditions_.no_rename_onto.count(to))
            return Error::NoPermission;
        if (s == Step::Fail || s == Step::FailMidway) return plan_.fail_with;
        const Error e = inner_.rename_over(from, to);
        if (s == Step::KillMidway) throw Killed{};
        return e;
    }

    Error remove(const std::string& path) override {
        const Step s = step("remove " + path);
        if (conditions_.refusing.count(path)) return Error::Taken;
        if (s == Step::Fail || s == Step::FailMidway) return plan_.fail_with;
        const Error e = inner_.remove(path);
        if (s == Step::KillMidway) throw Killed{};
        return e;
    }

    void sync_folder(const std::string& folder) override {
        const Step s = step("sync " + folder);
        if (s == Step::Fail || s == Step::FailMidway) return;
        inner_.sync_folder(folder);
        if (s == Step::KillMidway) throw Killed{};
    }

    folder_io::LockOutcome lock(const std::string& path, const std::function<void()>& waiting) override {
        return inner_.lock(path, waiting);
    }
    std::unique_ptr<folder_io::Held> hold_signals() override { return inner_.hold_signals(); }

private:
    enum class Step { Go, Fail, FailMidway, KillMidway };

    Step step(std::string what) {
        const int n = ops_++;
        log.push_back(std::move(what));
        if (n == plan_.kill_at) {
            if (plan_.kill_how == Cut::Before) throw Killed{};
            return Step::KillMidway;
        }
        if (n == plan_.fail_at) return plan_.fail_how == Cut::Before ? Step::Fail : Step::FailMidway;
        return Step::Go;
    }

    folder_io::Files& inner_;
    Plan plan_;
    Conditions conditions_;
    int ops_ = 0;
};

// The page's storage, in memory: items that are written and removed whole.
class MemoryItems final : public folder_io::ItemStorage {
public:
    std::optional<std::string> get(const std::string& key) override {
        const auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool set(const std::string& key, std::string_view bytes) override {
        items[key] = std::string(bytes);
        return true;
    }
    void remove(const std::string& key) override { items.erase(key); }

    std::map<std::string, std::string> items;
};

// The page's storage with faults planted in it, step by step: each item set
// or removed is one counted step, and the tab can be closed before any of
// them. `quota` is the most bytes all items may take together (a full quota
// refuses every item that would go past it); `refuse_at` refuses one set.
class FaultyItems final : public folder_io::ItemStorage {
public:
    FaultyItems(MemoryItems& inner, int kill_at, int refuse_at, std::optional<std::size_t> quota)
        : inner_(inner), kill_at_(kill_at), refuse_at_(refuse_at), quota_(quota) {}

    std::vector<std::string> log;
    int count() const { return ops_; }

    std::optional<std::string> get(const std::string& key) override { return inner_.get(key); }
    bool set(const std::string& key, std::string_view bytes) override {
        const int n = step("set " + key);
        if (n == refuse_at_) return false;
        if (quota_) {
            std::size_t total = bytes.size();
            for (const auto& [k, v] : inner_.items)
                if (k != key) total += v.size();
            if (total > *quota_) return false;
        }
        return inner_.set(key, bytes);
    }
    void remove(const std::string& key) override {
        step("remove " + key);
        inner_.remove(key);
    }

private:
    int step(std::string what) {
        const int n = ops_++;
        log.push_back(std::move(what));
        if (n == kill_at_) throw Killed{};
        return n;
    }

    MemoryItems& inner_;
    int kill_at_;
    int refuse_at_;
    std::optional<std::size_t> quota_;
    int ops_ = 0;
};

}  // namespace faulty
