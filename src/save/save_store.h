#pragma once
// Where the save files live. The game keeps them in a folder (the working
// directory); tests and the route explorer keep them in memory.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/folder_io.h"

using SaveFiles = std::map<std::string, std::string>;
using FileList = std::vector<std::pair<std::string, std::string>>;

// Why a save did not happen.
enum class SaveProblem {
    NoSpace,       // the disk (or the quota) is full
    ReadOnly,      // the disk or the folder is mounted read-only
    NoPermission,  // the folder or a save file refuses to be written
    NotAFile,      // a save file's name is taken by a folder, a device, a pipe
    Other,
    FolderGone,    // the folder itself was removed: what is left of it is unknown
    Taken,         // a file that is not the game's own holds the name, or holds the file
};

struct SaveFailure {
    SaveProblem problem = SaveProblem::Other;
    // The save file it concerns, or the temporary, copy, marker or lock
    // whose name is in the way.
    std::string file;
    // The files are still as they were before the save began. Only a save
    // written in place that broke off midway, or a set that could not be put
    // back, can leave them otherwise.
    bool old_files_whole = true;
};

// Nothing when every file was written.
using SaveResult = std::optional<SaveFailure>;

// A file as a load finds it: its content, or nothing when it is missing. A
// file that is there but cannot be read (no permission, an I/O error, held
// by another program) has no content and says why.
struct StoredFile {
    std::optional<std::string> content;
    std::optional<SaveProblem> unreadable;
};

class SaveStore {
public:
    virtual ~SaveStore() = default;
    virtual StoredFile read(const std::string& name) = 0;
    // Replaces the files together: either all of them or, if the game is
    // closed in the middle or a file refuses, none. Nothing when it worked.
    [[nodiscard]] virtual SaveResult commit(const FileList& files) = 0;
    // Replaces one file on its own.
    [[nodiscard]] SaveResult write(const std::string& name, const std::string& content) {
        return commit({{name, content}});
    }
    // Called once by a save that has waited over a second for another game
    // saving in the same place.
    virtual void on_lock_wait(std::function<void()> notice) { (void)notice; }
};

// The files of one folder.
//
// A set of files is saved so that a game killed at any instant, or a file
// that refuses to be replaced, leaves either the whole old set or the whole
// new one. Every name the store makes, renames or removes is in its folder.
// The steps of a save, under the folder's lock (lock_file):
//   1. settle: a set an earlier game left unfinished is finished or undone
//      first (as at start-up, below);
//   2. temporaries: each new content goes to "<name>.tmp", on the disk;
//   3. copies: each old file is copied to "<name>.old", on the disk;
//   4. marker: a marker naming the set (pending_set_file) is written to its
//      own temporary, put on the disk and renamed into place. For each file
//      it records the length and checksum of the old content (or that there
//      was none) and of the new one, so that what each file holds can always
//      be told from the file itself;
//   5. replace: the temporaries are renamed over the files;
//   6. finish: the marker goes, then the temporaries and copies.
// A set of one file needs no copy and no marker: its temporary is renamed
// over it.
//
// When a file refuses its new content, the set is undone: an undo marker
// (undo_set_file, written whole the same way) says so, and each file that
// does not hold its old content gets it back from its copy; a file that was
// not there before goes again, but only while it holds what this set put
// there. The old set then stands.
//
// recover(), at start-up, finishes a set whose marker is whole or, when that
// cannot be done, undoes it, deciding for each file from its content whether
// it holds the old or the new one; no temporary or copy is removed before the
// set is finished one way. Whatever else an interrupted save left behind is
// removed. When a set can be neither finished nor undone (a file that still
// refuses), everything is left as it is for the next start, and the files
// read as the old set, from their copies.
//
// A save file that is a symbolic link is written through to the file it
// names, which keeps its permission bits: the temporary is renamed over it
// or, where no rename from the folder reaches it, its content is written in
// place. recover() never acts through a link.
//
// When no temporary may be made in the folder but the save files themselves
// may be written, they are written in place instead.
class DirectoryStore final : public SaveStore {
public:
    explicit DirectoryStore(std::string folder = ".",
                            folder_io::Files& files = folder_io::system_files());
    StoredFile read(const std::string& name) override;
    [[nodiscard]] SaveResult commit(const FileList& files) override;
    void on_lock_wait(std::function<void()> notice) override { lock_wait_ = std::move(notice); }

    // Run before anything is read, with the names of every save file: an
    // interrupted set is finished or undone and leftovers are removed.
    // Nothing when the folder is in order; otherwise why a set could not be
    // settled (the old set then reads from its copies).
    [[nodiscard]] SaveResult recover(const std::vector<std::string>& names);

    // One file of a set, and the whole set (save_store.cpp).
    struct Entry;
    struct Set;

private:
    std::string path_of(const std::string& name) const;
    std::vector<std::string> known_with(const FileList& files) const;
    SaveResult settle(const std::vector<std::string>& known);
    SaveResult commit_locked(const FileList& files);
    SaveResult write_in_place(const FileList& files, const Set& set);
    SaveFailure failure_here(SaveFailure f);

    std::string folder_;
    folder_io::Files& io_;
    std::function<void()> lock_wait_;
    std::vector<std::string> known_;
    // While a set could not be settled: what each of its files held before.
    std::map<std::string, std::optional<std::string>> held_back_;
};

// The most a read takes of a save file (room for the longest name and the
// blanks around it); a longer file shows as such.
inline constexpr std::size_t save_read_limit = 65536 + 8192;

// The marker of a set being saved, in the store's folder.
inline constexpr const char* pending_set_file = "save_set.pending";
// The marker of a set being put back to what it was.
inline constexpr const char* undo_set_file = "save_set.undo";
// Their first and last lines; between them, one line for each file of the
// set: its name, then the old content's length and checksum ("-" when there
// was no file), then the new content's.
inline constexpr const char* pending_set_header = "textquest save set";
inline constexpr const char* pending_set_footer = "end";
// Held by the game that saves.
inline constexpr const char* lock_file = "save_set.lock";
// What the store adds to a save file's name for its temporary and its copy.
inline constexpr const char* temp_suffix = ".tmp";
inline constexpr const char* old_suffix = ".old";

// Files in memory. Keeps every set that was written, in order, so that a test
// can look at each checkpoint of a run.
class MemoryStore final : public SaveStore {
public:
    MemoryStore() = default;
    explicit MemoryStore(SaveFiles initial) : files(std::move(initial)) {}
    StoredFile read(const std::string& name) override;
    [[nodiscard]] SaveResult commit(const FileList& set) override;

    SaveFiles files;
    // Every write, in order: the files it replaced and their new contents.
    std::vector<SaveFiles> writes;
    // When set, every save fails with it and changes nothing.
    std::optional<SaveFailure> refuse;
    // Files that are there but cannot be read.
    std::map<std::string, SaveProblem> unreadable;
};
