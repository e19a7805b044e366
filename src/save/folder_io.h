#pragma once
// The few file operations the save store needs. Each system has its own, in
// its folder of src/platform (folder_io_posix.cpp, folder_io_windows.cpp,
// folder_io_web.cpp); the store
// reaches them through `Files`, so that a test can stand between the two and
// fail or cut off any operation. Paths are the ones the store builds;
// nothing here knows which files are save files.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "save/slash_path.h"

namespace folder_io {

// Why an operation failed, in the terms the player is told.
enum class Error {
    None,
    NoSpace,       // disk or quota full, file too large
    ReadOnly,      // the file system is mounted read-only
    NoPermission,  // the folder or the file refuses it
    NotAFile,      // the path is a folder, a device, a pipe...
    Taken,         // a file that is not ours holds the name and cannot be removed
    Other,
};

// What is at a path (symbolic links followed).
enum class Kind { Missing, Regular, Other };

// A read: the content, or why there is none. A missing file, or anything but
// a regular file, has no content and no error; a file that is there but
// cannot be read (no permission, an I/O error, held by another program) has
// an error.
struct ReadResult {
    std::optional<std::string> content;
    Error error = Error::None;
    bool unreadable() const { return !content && error != Error::None; }
};

struct WriteOutcome {
    Error error = Error::None;
    bool created = false;  // the file was made, even if writing it failed
};

// Held until it is destroyed.
class Held {
public:
    virtual ~Held() = default;
};

struct LockOutcome {
    std::unique_ptr<Held> lock;  // nothing when the lock could not be had
    Error error = Error::None;
};

class Files {
public:
    virtual ~Files() = default;

    // The content of a regular file, at most `limit` + 1 bytes of it from its
    // beginning, so that a file longer than `limit` shows as such without
    // being read whole. A folder, a device or a pipe reads as missing, at
    // once: opening it never waits for a writer.
    virtual ReadResult read(const std::string& path, std::size_t limit) = 0;
    // The file a path names once its symbolic links are followed; the path
    // itself when it is no link. The file need not exist.
    virtual std::string resolve_links(const std::string& path) = 0;
    virtual Kind kind_of(const std::string& path) = 0;
    // Whether a regular file (not a link to one) is at the path.
    virtual bool is_plain_file(const std::string& path) = 0;
    // Whether the path itself is a symbolic link.
    virtual bool is_link(const std::string& path) = 0;
    // Whether something other than a regular file or a link stands at the
    // path itself (a folder, a pipe, a device).
    virtual bool is_taken(const std::string& path) = 0;
    // Whether the folder is gone (removed, even while it is the working one).
    virtual bool folder_gone(const std::string& folder) = 0;
    // The folder a path is in ("." for a bare name). Paths are parted by '/'
    // unless a system says otherwise.
    virtual std::string folder_of(const std::string& path) { return folder_of_slash_path(path); }

    // Makes `path` afresh with the content, on the disk before it returns.
    // Whatever an earlier run left under the name is removed first; a file
    // that cannot be removed (another user's, in a folder that lets only
    // owners remove) fails with Error::Taken. It takes the permission bits
    // of `like` when that file exists.
    virtual WriteOutcome write_new(const std::string& path, std::string_view content,
                                   const std::string& like) = 0;
    // Whether an existing regular file may be written in place.
    virtual bool can_write_over(const std::string& path) = 0;
    // Writes an existing file in place: the new content over the old, then
    // the length cut to it, then on the disk. `changed` tells whether the old
    // content may have been touched.
    virtual Error write_over(const std::string& path, std::string_view content,
                             bool& changed) = 0;
    virtual Error rename_over(const std::string& from, const std::string& to) = 0;
    // Removes the name (a link itself, never what it names). Nothing there
    // is no error.
    virtual Error remove(const std::string& path) = 0;
    // Puts the folder's entries (new names, renames, removals) on the disk.
    virtual void sync_folder(const std::string& folder) = 0;

    // While the lock exists, no other game holds the same lock file: a second
    // one waits for it, and `waiting` is called once if that takes longer
    // than a second. The file is removed again when the lock is let go. A
    // lock file that cannot be had as a regular file of the folder is an
    // error, and no lock.
    virtual LockOutcome lock(const std::string& path, const std::function<void()>& waiting) = 0;
    // While the hold exists, the signals that end the game (and Ctrl-Z) wait;
    // they arrive as soon as the last hold is gone.
    virtual std::unique_ptr<Held> hold_signals() = 0;
};

// This system's files (src/platform/<system>/).
Files& system_files();

}  // namespace folder_io
