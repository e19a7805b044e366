#include "save/save_store.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "save/folder_io.h"

namespace {

using folder_io::Error;

std::string temp_of(const std::string& target) { return target + ".tmp"; }

SaveProblem problem_of(Error e) {
    switch (e) {
    case Error::NoSpace: return SaveProblem::NoSpace;
    case Error::ReadOnly: return SaveProblem::ReadOnly;
    case Error::NoPermission: return SaveProblem::NoPermission;
    case Error::NotAFile: return SaveProblem::NotAFile;
    case Error::None:
    case Error::Other: break;
    }
    return SaveProblem::Other;
}

SaveFailure failure(Error e, const std::string& file, bool old_files_whole = true) {
    return SaveFailure{problem_of(e), file, old_files_whole};
}

// Every folder the files are in, and the store's own, once each.
std::vector<std::string> folders_of(const std::vector<std::string>& paths, const std::string& own) {
    std::vector<std::string> folders{own};
    for (const std::string& p : paths) {
        const std::string f = folder_io::folder_of(p);
        if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    }
    return folders;
}

void sync_all(const std::vector<std::string>& folders) {
    for (const std::string& f : folders) folder_io::sync_folder(f);
}

std::string marker_text(const FileList& files) {
    std::string text = std::string(pending_set_header) + '\n';
    for (const auto& file : files) text += file.first + '\n';
    return text + pending_set_footer + '\n';
}

// The names a complete marker lists; nothing for a marker that was cut
// short, or that names anything but the known files.
std::optional<std::vector<std::string>> parse_marker(const std::string& text,
                                                     const std::vector<std::string>& known) {
    if (text.empty() || text.back() != '\n') return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 3 || lines.front() != pending_set_header ||
        lines.back() != pending_set_footer)
        return std::nullopt;
    std::vector<std::string> names(lines.begin() + 1, lines.end() - 1);
    for (const std::string& name : names)
        if (std::find(known.begin(), known.end(), name) == known.end()) return std::nullopt;
    return names;
}

}  // namespace

DirectoryStore::DirectoryStore(std::string folder) : folder_(std::move(folder)) {}

std::string DirectoryStore::path_of(const std::string& name) const {
    if (folder_.empty() || folder_ == ".") return name;
    return (std::filesystem::path(folder_) / name).string();
}

std::optional<std::string> DirectoryStore::read(const std::string& name) {
    return folder_io::read_file(path_of(name));
}

SaveResult DirectoryStore::commit(const FileList& files) {
    if (files.empty()) return std::nullopt;
    // A link is written through to the file it names; a name taken by
    // anything but a regular file is never replaced.
    std::vector<std::string> targets;
    for (const auto& [name, content] : files) {
        std::string target = folder_io::resolve_links(path_of(name));
        if (folder_io::kind_of(target) == folder_io::Kind::Other)
            return failure(Error::NotAFile, name);
        targets.push_back(std::move(target));
    }

    // Every new content complete on the disk before anything is replaced.
    std::vector<std::string> made;
    const auto drop_made = [&made] {
        for (const std::string& t : made) folder_io::remove_file(t);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string tmp = temp_of(targets[i]);
        const folder_io::WriteOutcome out = folder_io::write_new(tmp, files[i].second, targets[i]);
        if (out.created) made.push_back(tmp);
        if (out.error != Error::None) {
            drop_made();
            if (!out.created && out.error == Error::NoPermission)
                return write_in_place(files, targets);
            return failure(out.error, files[i].first);
        }
    }

    const std::vector<std::string> folders = folders_of(targets, folder_);
    const std::string marker = path_of(pending_set_file);
    const bool with_marker = files.size() > 1;
    if (with_marker) {
        // The temporaries' names are on the disk before the marker that
        // vouches for them.
        sync_all(folders);
        const folder_io::WriteOutcome out = folder_io::write_new(marker, marker_text(files), "");
        if (out.error != Error::None) {
            drop_made();
            if (out.created) folder_io::remove_file(marker);
            return failure(out.error, files.front().first);
        }
        folder_io::sync_folder(folder_);
    }

    const folder_io::HeldSignals hold;
    SaveResult result;
    bool finished = true;
    bool replaced_any = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string tmp = temp_of(targets[i]);
        if (folder_io::rename_over(tmp, targets[i]) == Error::None) {
            replaced_any = true;
            continue;
        }
        // The folder took the temporary but will not let it replace the
        // file: the file itself may still take the new content.
        bool changed = false;
        const Error e = folder_io::write_over(targets[i], files[i].second, changed);
        if (e == Error::None) {
            folder_io::remove_file(tmp);
            replaced_any = true;
            continue;
        }
        if (!replaced_any && !changed) {
            // Nothing is replaced yet: the old set stays as it was.
            drop_made();
            if (with_marker) folder_io::remove_file(marker);
            sync_all(folders);
            return failure(e, files[i].first);
        }
        // Part of the set is new. The marker stays, so that the next start
        // tries again to finish it.
        finished = false;
        if (!result) result = failure(e, files[i].first, false);
    }
    sync_all(folders);
    if (with_marker && finished) {
        folder_io::remove_file(marker);
        folder_io::sync_folder(folder_);
    }
    return result;
}

SaveResult DirectoryStore::write_in_place(const FileList& files,
                                          const std::vector<std::string>& targets) {
    // Only when every file is there to take its new content; otherwise none
    // is touched.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!folder_io::can_write_over(targets[i]))
            return failure(Error::NoPermission, files[i].first);
    const folder_io::HeldSignals hold;
    for (std::size_t i = 0; i < files.size(); ++i) {
        bool changed = false;
        const Error e = folder_io::write_over(targets[i], files[i].second, changed);
        if (e != Error::None) return failure(e, files[i].first, i == 0 && !changed);
    }
    return std::nullopt;
}

void DirectoryStore::recover(const std::vector<std::string>& names) {
    const std::string marker = path_of(pending_set_file);
    std::vector<std::string> targets;
    for (const std::string& name : names) targets.push_back(folder_io::resolve_links(path_of(name)));
    const std::vector<std::string> folders = folders_of(targets, folder_);

    std::vector<std::string> unfinished;
    bool changed_folder = false;
    if (folder_io::is_plain_file(marker)) {
        const std::optional<std::string> text = folder_io::read_file(marker);
        const std::optional<std::vector<std::string>> listed =
            text ? parse_marker(*text, names) : std::nullopt;
        if (listed) {
            // Every file of the set was complete: the renames are finished.
            const folder_io::HeldSignals hold;
            for (const std::string& name : *listed) {
                const std::size_t i = static_cast<std::size_t>(
                    std::find(names.begin(), names.end(), name) - names.begin());
                const std::string tmp = temp_of(targets[i]);
                if (!folder_io::is_plain_file(tmp)) continue;  // renamed before the end
                if (folder_io::rename_over(tmp, targets[i]) == Error::None) continue;
                const std::optional<std::string> content = folder_io::read_file(tmp);
                bool touched = false;
                if (content && folder_io::kind_of(targets[i]) == folder_io::Kind::Regular &&
                    folder_io::write_over(targets[i], *content, touched) == Error::None) {
                    folder_io::remove_file(tmp);
                    continue;
                }
                unfinished.push_back(name);
            }
            sync_all(folders);
        }
        if (unfinished.empty()) folder_io::remove_file(marker);
        changed_folder = true;
    }
    // Any other temporary belongs to a save that never reached its marker.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::find(unfinished.begin(), unfinished.end(), names[i]) != unfinished.end())
            continue;
        const std::string tmp = temp_of(targets[i]);
        if (!folder_io::is_plain_file(tmp)) continue;
        folder_io::remove_file(tmp);
        changed_folder = true;
    }
    if (changed_folder) sync_all(folders);
}

std::optional<std::string> MemoryStore::read(const std::string& name) {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::write_set(const FileList& set) {
    SaveFiles written;
    for (const auto& [name, content] : set) {
        files[name] = content;
        written[name] = content;
    }
    writes.push_back(std::move(written));
}

SaveResult MemoryStore::commit(const FileList& set) {
    if (refuse) return refuse;
    write_set(set);
    return std::nullopt;
}
