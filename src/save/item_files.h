#pragma once
// Files kept as the items of a key-value storage (the browser's local
// storage): each file is one item under its own path. An item is written or
// removed whole, in one step, so the store's own order of steps (the
// temporaries, the copies, the marker, then the renames) keeps a set whole
// when the page is closed between any two of them. A storage that refuses an
// item (its quota is full, or it keeps none) counts as a full disk.

#include <optional>
#include <string>
#include <string_view>

#include "save/folder_io.h"

namespace folder_io {

class ItemStorage {
public:
    virtual ~ItemStorage() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // False when the storage refuses the item; it is then as it was.
    virtual bool set(const std::string& key, std::string_view bytes) = 0;
    virtual void remove(const std::string& key) = 0;
};

// The storage has no links, no folders and nothing but items. One page runs
// one game: its lock holds nothing unless a subclass shares one with the
// page's other tabs.
class ItemFiles : public Files {
public:
    explicit ItemFiles(ItemStorage& items) : items_(items) {}

    ReadResult read(const std::string& path, std::size_t limit) override;
    std::string resolve_links(const std::string& path) override { return path; }
    Kind kind_of(const std::string& path) override;
    bool is_plain_file(const std::string& path) override;
    bool is_link(const std::string&) override { return false; }
    bool is_taken(const std::string&) override { return false; }
    bool folder_gone(const std::string&) override { return false; }
    WriteOutcome write_new(const std::string& path, std::string_view content,
                           const std::string& like) override;
    bool can_write_over(const std::string& path) override;
    Error write_over(const std::string& path, std::string_view content, bool& changed) override;
    Error rename_over(const std::string& from, const std::string& to) override;
    Error remove(const std::string& path) override;
    // The storage keeps each step as soon as it is made.
    void sync_folder(const std::string&) override {}
    LockOutcome lock(const std::string& path, const std::function<void()>& waiting) override;
    std::unique_ptr<Held> hold_signals() override;

private:
    ItemStorage& items_;
};

}  // namespace folder_io
