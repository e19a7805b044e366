#pragma once
// Where the save files live. The game keeps them in a folder (the working
// directory); tests and the route explorer keep them in memory.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
};

struct SaveFailure {
    SaveProblem problem = SaveProblem::Other;
    // The save file it concerns, or the temporary or marker whose name is
    // taken.
    std::string file;
    // The files are still as they were before the save began. Only a save
    // written in place that broke off midway can leave them otherwise.
    bool old_files_whole = true;
};

// Nothing when every file was written.
using SaveResult = std::optional<SaveFailure>;

class SaveStore {
public:
    virtual ~SaveStore() = default;
    // The content of the file, or nothing if it cannot be read.
    virtual std::optional<std::string> read(const std::string& name) = 0;
    // Replaces the files together: either all of them or, if the game is
    // closed in the middle, none.
    virtual void write_set(const FileList& files) = 0;
    // The same, telling whether it worked. A store that cannot fail keeps
    // the default.
    virtual SaveResult commit(const FileList& files) {
        write_set(files);
        return std::nullopt;
    }
    // Replaces one file on its own.
    SaveResult write(const std::string& name, const std::string& content) {
        return commit({{name, content}});
    }
};

// The files of one folder.
//
// A set of files is saved so that a game killed at any instant, or a file
// that refuses to be replaced, leaves either the whole old set or the whole
// new one. Every name the store makes, renames or removes is in its folder:
// each new content goes to a temporary "<name>.tmp", each old file is copied
// to "<name>.old", all flushed to the disk; then a marker naming the set
// (pending_set_file) is written and flushed; then the temporaries are renamed
// over the files and the marker and the copies removed. When a file refuses
// its new content, the files already replaced get their copies back (an
// undo marker, undo_set_file, says so while that runs) and the old set
// stands. recover(), at start-up, finishes a set whose marker is complete or,
// when it cannot, undoes it by the same rule, and removes whatever else an
// interrupted save left behind.
//
// A save file that is a symbolic link is written through to the file it
// names, which keeps its permission bits: the temporary is renamed over it
// or, where no rename from the folder reaches it, its content is written in
// place. recover() never acts through a link.
//
// When no temporary may be made in the folder but the save files themselves
// may be written, they are written in place instead.
//
// Only one game at a time saves or recovers in a folder: the others wait
// for the lock file (lock_file).
class DirectoryStore final : public SaveStore {
public:
    explicit DirectoryStore(std::string folder = ".");
    std::optional<std::string> read(const std::string& name) override;
    void write_set(const FileList& files) override { commit(files); }
    SaveResult commit(const FileList& files) override;

    // Run before anything is read: a set interrupted after its marker was
    // complete is finished or undone, any other temporaries and copies of
    // the named files are removed, and so is an incomplete marker.
    void recover(const std::vector<std::string>& names);

private:
    std::string path_of(const std::string& name) const;
    SaveResult write_in_place(const FileList& files, const std::vector<std::string>& targets);
    SaveResult commit_locked(const FileList& files);
    SaveFailure failure_here(SaveFailure f) const;
    std::string folder_;
};

// The most a read takes of a save file (room for the longest name and the
// blanks around it); a longer file shows as such.
inline constexpr std::size_t save_read_limit = 65536 + 8192;

// The marker of a set being saved, in the store's folder.
inline constexpr const char* pending_set_file = "save_set.pending";
// The marker of a set being put back to what it was.
inline constexpr const char* undo_set_file = "save_set.undo";
// Their first and last lines; the names of the set's files stand between
// them, each followed by " new" when the file was not there before.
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
    std::optional<std::string> read(const std::string& name) override;
    void write_set(const FileList& set) override;
    SaveResult commit(const FileList& set) override;

    SaveFiles files;
    // Every write, in order: the files it replaced and their new contents.
    std::vector<SaveFiles> writes;
    // When set, every save fails with it and changes nothing.
    std::optional<SaveFailure> refuse;
};
