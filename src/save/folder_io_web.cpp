// The save store's file operations in a web browser: the folder is the
// page's local storage, where each file is one item under its own name
// ("textquest/outfile.txt"), kept across reloads and restarts of the browser.
//
// Every operation here is one step of the storage: an item is written, or
// removed, whole. The store's own order of steps (the temporaries, the
// copies, the marker, then the renames) is what keeps a checkpoint whole
// when the tab is closed in the middle of it, as on a disk. A storage that
// refuses to take an item (its quota is full, or the browser keeps none, as
// in some private windows) counts as a full disk.
//
// A file's bytes are kept as the text they spell when they are UTF-8 (a
// Cyrillic name reads as such in the browser's storage inspector); other
// bytes are kept one to a character after a NUL, which no text item starts
// with.

#if defined(__EMSCRIPTEN__)

#include "save/folder_io.h"
#include "save/slash_path.h"

#include <emscripten.h>

#include <limits>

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
// clang-format on

// A rename moves the whole item, however long.
constexpr std::size_t whole_item = std::numeric_limits<std::size_t>::max() - 1;

bool exists(const std::string& path) { return tq_item_length(path.c_str()) >= 0; }

Error put(const std::string& path, std::string_view content) {
    return tq_item_write(path.c_str(), content.data(), static_cast<int>(content.size())) == 0
               ? Error::None
               : Error::NoSpace;
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, std::size_t limit) {
    const int length = tq_item_length(path.c_str());
    if (length < 0) return std::nullopt;
    std::string content(static_cast<std::size_t>(length), '\0');
    tq_item_read(path.c_str(), content.data());
    if (content.size() > limit + 1) content.resize(limit + 1);
    return content;
}

std::string folder_of(const std::string& path) { return folder_of_slash_path(path); }

// The storage has no links, no folders and nothing but items.
std::string resolve_links(const std::string& path) { return path; }
Kind kind_of(const std::string& path) { return exists(path) ? Kind::Regular : Kind::Missing; }
bool is_plain_file(const std::string& path) { return exists(path); }
bool is_link(const std::string&) { return false; }
bool is_taken(const std::string&) { return false; }
bool folder_gone(const std::string&) { return false; }

WriteOutcome write_new(const std::string& path, std::string_view content, const std::string&) {
    tq_item_remove(path.c_str());
    WriteOutcome out;
    out.error = put(path, content);
    out.created = out.error == Error::None;
    return out;
}

bool can_write_over(const std::string& path) { return exists(path); }

Error write_over(const std::string& path, std::string_view content, bool& changed) {
    if (!exists(path)) return Error::Other;
    // An item is replaced whole or not at all.
    const Error e = put(path, content);
    changed = e == Error::None;
    return e;
}

Error rename_over(const std::string& from, const std::string& to) {
    const std::optional<std::string> content = read_file(from, whole_item);
    if (!content) return Error::Other;
    if (const Error e = put(to, *content); e != Error::None) return e;
    tq_item_remove(from.c_str());
    return Error::None;
}

void remove_file(const std::string& path) { tq_item_remove(path.c_str()); }

// The storage keeps each step as soon as it is made.
void sync_folder(const std::string&) {}

// One page runs one game, and the browser runs its code one step at a time:
// nothing else saves meanwhile in this page.
FolderLock::FolderLock(const std::string& path) : path_(path), handle_(0) {}
FolderLock::~FolderLock() { handle_ = -1; }
HeldSignals::HeldSignals() = default;
HeldSignals::~HeldSignals() = default;

}  // namespace folder_io

#endif
