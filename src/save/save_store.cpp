#include "save/save_store.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {
std::string temp_name(const std::string& path) { return path + ".tmp"; }

bool write_whole(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    return !out.fail();
}
}  // namespace

DirectoryStore::DirectoryStore(std::string folder) : folder_(std::move(folder)) {}

std::string DirectoryStore::path_of(const std::string& name) const {
    if (folder_.empty() || folder_ == ".") return name;
    return (std::filesystem::path(folder_) / name).string();
}

std::optional<std::string> DirectoryStore::read(const std::string& name) {
    std::ifstream in(path_of(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void DirectoryStore::write_set(const std::vector<std::pair<std::string, std::string>>& files) {
    // Every file goes to its temporary first; only complete temporaries are
    // renamed over the old files, so a game closed in the middle of a save
    // leaves the previous files whole. A file that cannot be written is
    // left as it was.
    std::vector<std::string> staged;
    for (const auto& [name, content] : files) {
        const std::string path = path_of(name);
        if (write_whole(temp_name(path), content)) {
            staged.push_back(path);
        } else {
            std::error_code ec;
            std::filesystem::remove(temp_name(path), ec);
        }
    }
    for (const std::string& path : staged) {
        std::error_code ec;
        std::filesystem::rename(temp_name(path), path, ec);
        if (ec) std::filesystem::remove(temp_name(path), ec);
    }
}

std::optional<std::string> MemoryStore::read(const std::string& name) {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::write_set(const std::vector<std::pair<std::string, std::string>>& set) {
    SaveFiles written;
    for (const auto& [name, content] : set) {
        files[name] = content;
        written[name] = content;
    }
    writes.push_back(std::move(written));
}
