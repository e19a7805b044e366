#pragma once
// Where the save files live. The game keeps them in a folder (the working
// directory); tests and the route explorer keep them in memory.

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
};

struct SaveFailure {
    SaveProblem problem = SaveProblem::Other;
    // The save file it concerns.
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
// A set of files is saved so that a game killed at any instant leaves either
// the whole old set or the whole new one: every file goes to a temporary
// beside it ("<name>.tmp"), each flushed to the disk; then a marker naming
// the set (pending_set_file) is written and flushed; then the temporaries are
// renamed over the files, and the marker removed. recover(), at start-up,
// finishes a set whose marker is complete and otherwise removes what an
// interrupted save left behind. A save file that is a symbolic link is
// written through to the file it names, which keeps its permission bits.
//
// When no temporary may be made in the folder but the save files themselves
// may be written, they are written in place instead.
class DirectoryStore final : public SaveStore {
public:
    explicit DirectoryStore(std::string folder = ".");
    std::optional<std::string> read(const std::string& name) override;
    void write_set(const FileList& files) override { commit(files); }
    SaveResult commit(const FileList& files) override;

    // Run before anything is read: a set interrupted after its marker was
    // complete is finished, any other temporaries of the named files are
    // removed, and so is an incomplete marker.
    void recover(const std::vector<std::string>& names);

private:
    std::string path_of(const std::string& name) const;
    SaveResult write_in_place(const FileList& files, const std::vector<std::string>& targets);
    std::string folder_;
};

// The marker of a set being saved, in the store's folder.
inline constexpr const char* pending_set_file = "save_set.pending";
// Its first and last lines; the names of the set's files stand between them.
inline constexpr const char* pending_set_header = "textquest save set";
inline constexpr const char* pending_set_footer = "end";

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
