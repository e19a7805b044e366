#pragma once
// The few file operations the save store needs, one implementation per
// system (folder_io_posix.cpp, folder_io_windows.cpp). Paths are the ones the
// store builds; nothing here knows which files are save files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace folder_io {

// Why an operation failed, in the terms the player is told.
enum class Error {
    None,
    NoSpace,       // disk or quota full, file too large
    ReadOnly,      // the file system is mounted read-only
    NoPermission,  // the folder or the file refuses it
    NotAFile,      // the path is a folder, a device, a pipe...
    Other,
};

// What is at a path (symbolic links followed).
enum class Kind { Missing, Regular, Other };

// The content of a regular file, at most `limit` + 1 bytes of it from its
// beginning, so that a file longer than `limit` shows as such without being
// read whole. A folder, a device or a pipe reads as nothing, at once:
// opening it never waits for a writer.
std::optional<std::string> read_file(const std::string& path, std::size_t limit);

// The file a path names once its symbolic links are followed; the path
// itself when it is no link. The file need not exist.
std::string resolve_links(const std::string& path);

Kind kind_of(const std::string& path);
// Whether a regular file (not a link to one) is at the path.
bool is_plain_file(const std::string& path);
// Whether the path itself is a symbolic link.
bool is_link(const std::string& path);
// Whether something other than a regular file or a link stands at the path
// itself (a folder, a pipe, a device).
bool is_taken(const std::string& path);
// Whether the folder is gone (removed, even while it is the working one).
bool folder_gone(const std::string& folder);

struct WriteOutcome {
    Error error = Error::None;
    bool created = false;  // the file was made, even if writing it failed
};
// Makes `path` afresh with the content, on the disk before it returns. It
// takes the permission bits of `like` when that file exists.
WriteOutcome write_new(const std::string& path, std::string_view content,
                       const std::string& like);
// Whether an existing regular file may be written in place.
bool can_write_over(const std::string& path);
// Writes an existing file in place: the new content over the old, then the
// length cut to it, then on the disk. `changed` tells whether the old
// content may have been touched.
Error write_over(const std::string& path, std::string_view content, bool& changed);

Error rename_over(const std::string& from, const std::string& to);
void remove_file(const std::string& path);
// The folder a path is in ("." for a bare name).
std::string folder_of(const std::string& path);
// Puts the folder's entries (new names, renames, removals) on the disk.
void sync_folder(const std::string& folder);

// While one exists, no other game holds the same lock file: a second one
// waits for it. The file is removed again when the lock is let go. A lock
// file that cannot be made (a read-only folder) holds nothing.
class FolderLock {
public:
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::string path_;
    long long handle_ = -1;
};

// While one exists, the signals that end the game (and Ctrl-Z) wait; they
// arrive as soon as the last one is gone.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

}  // namespace folder_io
