#pragma once
// Where the save files live. The game keeps them in a folder (the working
// directory); tests and the route explorer keep them in memory.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using SaveFiles = std::map<std::string, std::string>;

class SaveStore {
public:
    virtual ~SaveStore() = default;
    // The content of the file, or nothing if it cannot be read.
    virtual std::optional<std::string> read(const std::string& name) = 0;
    // Replaces the files together: either all of them or, if the game is
    // closed in the middle, none.
    virtual void write_set(const std::vector<std::pair<std::string, std::string>>& files) = 0;
    // Replaces one file on its own.
    void write(const std::string& name, const std::string& content) {
        write_set({{name, content}});
    }
};

// The files of one folder; every write goes to temporaries that are renamed
// over the old files only when all of them are complete.
class DirectoryStore final : public SaveStore {
public:
    explicit DirectoryStore(std::string folder = ".");
    std::optional<std::string> read(const std::string& name) override;
    void write_set(const std::vector<std::pair<std::string, std::string>>& files) override;

private:
    std::string path_of(const std::string& name) const;
    std::string folder_;
};

// Files in memory. Keeps every set that was written, in order, so that a test
// can look at each checkpoint of a run.
class MemoryStore final : public SaveStore {
public:
    MemoryStore() = default;
    explicit MemoryStore(SaveFiles initial) : files(std::move(initial)) {}
    std::optional<std::string> read(const std::string& name) override;
    void write_set(const std::vector<std::pair<std::string, std::string>>& set) override;

    SaveFiles files;
    // Every write, in order: the files it replaced and their new contents.
    std::vector<SaveFiles> writes;
};
