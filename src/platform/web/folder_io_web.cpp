// The save store's file operations in a web browser: the folder is the
// page's local storage, where each file is one item under its own name
// ("textquest/outfile.txt"), kept across reloads and restarts of the browser
// (item_files.h says how a set stays whole there).
//
// Every tab of one address shares that storage, so a checkpoint holds a
// lock that all of them share (the browser's Web Locks): a second tab that
// saves meanwhile waits for the first.
//
// A file's bytes are kept as the text they spell when they are UTF-8 (a
// Cyrillic name reads as such in the browser's storage inspector); other
// bytes are kept one to a character after a NUL, which no text item starts
// with.

#include "save/folder_io.h"
#include "save/item_files.h"

#include <emscripten.h>

namespace folder_io {

namespace {

// clang-format off
EM_JS(int, tq_item_length, (const char* path), {
    const bytes = Module.tqItem ? Module.tqItem(UTF8ToString(path)) : null;
    return bytes === null ? -1 : bytes.length;
});

EM_JS(void, tq_item_read, (const char* path, char* into), {
    HEAPU8.set(Module.tqItem(UTF8ToString(path)), into);
});

// 0 when the item is written, 1 when the storage refuses it.
EM_JS(int, tq_item_write, (const char* path, const char* bytes, int length), {
    return Module.tqSetItem(UTF8ToString(path), HEAPU8.subarray(bytes, bytes + length)) ? 0 : 1;
});

EM_JS(void, tq_item_remove, (const char* path), { Module.tqRemoveItem(UTF8ToString(path)); });

// 1 when the lock shared by the page's tabs is had within `wait_ms`
// (forever when negative), 0 when not; 2 when the browser has no such locks
// (then this tab is taken to be the only one). The lock is held until
// tq_lock_give.
EM_ASYNC_JS(int, tq_lock_take, (const char* name, int wait_ms), {
    if (typeof navigator === "undefined" || !navigator.locks) return 2;
    const lockName = UTF8ToString(name);
    return await new Promise((granted) => {
        const abort = wait_ms >= 0 ? new AbortController() : null;
        const timer = abort ? setTimeout(() => abort.abort(), wait_ms) : null;
        navigator.locks.request(lockName, abort ? { signal: abort.signal } : {}, () => {
            if (timer) clearTimeout(timer);
            return new Promise((release) => {
                Module.tqLockRelease = release;
                granted(1);
            });
        }).catch(() => granted(0));
    });
});

// 1 while the page itself holds that lock around a call into the game (a
// save loaded from files).
EM_JS(int, tq_lock_held_by_page, (), { return Module.tqLockHeldByPage ? 1 : 0; });

EM_JS(void, tq_lock_give, (), {
    const release = Module.tqLockRelease;
    Module.tqLockRelease = null;
    if (release) release();
});
// clang-format on

class PageStorage final : public ItemStorage {
public:
    std::optional<std::string> get(const std::string& key) override {
        const int length = tq_item_length(key.c_str());
        if (length < 0) return std::nullopt;
        std::string content(static_cast<std::size_t>(length), '\0');
        tq_item_read(key.c_str(), content.data());
        return content;
    }
    bool set(const std::string& key, std::string_view bytes) override {
        return tq_item_write(key.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0;
    }
    void remove(const std::string& key) override { tq_item_remove(key.c_str()); }
};

class TabLock final : public Held {
public:
    ~TabLock() override { tq_lock_give(); }
};

class Nothing final : public Held {};

class PageFiles final : public ItemFiles {
public:
    PageFiles() : ItemFiles(storage_) {}

    LockOutcome lock(const std::string& path, const std::function<void()>& waiting) override {
        if (tq_lock_held_by_page()) return {std::make_unique<Nothing>(), Error::None};
        const std::string name = "textquest/" + path;
        int got = tq_lock_take(name.c_str(), 1000);
        if (got == 0) {
            if (waiting) waiting();
            got = tq_lock_take(name.c_str(), -1);
        }
        if (got == 2) return {std::make_unique<Nothing>(), Error::None};
        if (got != 1) return {nullptr, Error::Other};
        return {std::make_unique<TabLock>(), Error::None};
    }

private:
    PageStorage storage_;
};

}  // namespace

Files& system_files() {
    static PageFiles files;
    return files;
}

}  // namespace folder_io
