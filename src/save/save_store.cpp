#include "save/save_store.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "save/folder_io.h"

namespace {

using folder_io::Error;

// The most a marker takes; a longer one is no marker the game wrote.
constexpr std::size_t marker_limit = 4096;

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

// One file of a set, and the names it uses in the store's folder.
struct Entry {
    std::string name;
    std::string path;    // the name in the folder
    std::string target;  // the file it names once links are followed
    std::string tmp;     // its new content
    std::string old;     // the copy of its old content
    bool linked = false;
    bool had_old = false;  // a copy of the old content was made
};

struct Listed {
    std::string name;
    bool had_old;
};

std::string marker_text(const std::vector<Listed>& files) {
    std::string text = std::string(pending_set_header) + '\n';
    for (const Listed& f : files) text += f.name + (f.had_old ? "" : " new") + '\n';
    return text + pending_set_footer + '\n';
}

// The files a complete marker lists; nothing for a marker that was cut
// short, or that names anything but the known files.
std::optional<std::vector<Listed>> parse_marker(const std::string& text,
                                                const std::vector<std::string>& known) {
    if (text.empty() || text.size() > marker_limit || text.back() != '\n') return std::nullopt;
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
    std::vector<Listed> files;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string name = lines[i];
        bool had_old = true;
        const std::string fresh = " new";
        if (name.size() > fresh.size() &&
            name.compare(name.size() - fresh.size(), fresh.size(), fresh) == 0) {
            name.resize(name.size() - fresh.size());
            had_old = false;
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) return std::nullopt;
        files.push_back({name, had_old});
    }
    return files;
}

std::optional<std::vector<Listed>> read_marker(const std::string& path,
                                               const std::vector<std::string>& known) {
    if (!folder_io::is_plain_file(path)) return std::nullopt;
    const std::optional<std::string> text = folder_io::read_file(path, marker_limit);
    return text ? parse_marker(*text, known) : std::nullopt;
}

// Puts a file's copy back. Through a link only when allowed to; otherwise
// the copy takes the place of the link itself, in the folder.
bool put_back(const Entry& e, bool through_links) {
    if ((!e.linked || !through_links) && folder_io::rename_over(e.old, e.path) == Error::None)
        return true;
    if (!through_links) return false;
    const std::optional<std::string> content = folder_io::read_file(e.old, save_read_limit);
    const std::string& to = e.linked ? e.target : e.path;
    bool changed = false;
    if (!content || folder_io::kind_of(to) != folder_io::Kind::Regular ||
        folder_io::write_over(to, *content, changed) != Error::None)
        return false;
    folder_io::remove_file(e.old);
    return true;
}

// Undoes a set: every file whose new content went in gets its old content
// back, a file that was not there before is removed again, and the
// temporaries, the copies and the markers go. `replaced` tells which files
// took their new content; when it is not known (at start-up), a file whose
// temporary is gone did. False when a file could not be put back: the
// markers stay then, for the next start to try again.
bool undo(const std::vector<Entry>& entries, const std::vector<bool>& replaced,
          const std::string& marker, const std::string& undo_marker, bool through_links,
          const std::vector<std::string>& folders) {
    std::vector<Listed> listed;
    for (const Entry& e : entries) listed.push_back({e.name, e.had_old});
    if (!folder_io::is_plain_file(undo_marker)) {
        folder_io::write_new(undo_marker, marker_text(listed), "");
        sync_all(folders);
    }
    bool whole = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!replaced[i]) {
            folder_io::remove_file(e.tmp);
            continue;
        }
        if (e.had_old) {
            // A copy already put back is gone: nothing is left to do.
            if (folder_io::is_plain_file(e.old) && !put_back(e, through_links)) whole = false;
        } else if (e.linked && through_links) {
            folder_io::remove_file(e.target);
        } else if (folder_io::is_plain_file(e.path) || folder_io::is_link(e.path)) {
            // Not there before: it goes again (a link, not what it names).
            folder_io::remove_file(e.path);
        }
    }
    sync_all(folders);
    if (!whole) return false;
    for (const Entry& e : entries)
        if (folder_io::is_plain_file(e.old)) folder_io::remove_file(e.old);
    folder_io::remove_file(marker);
    folder_io::remove_file(undo_marker);
    sync_all(folders);
    return true;
}

}  // namespace

DirectoryStore::DirectoryStore(std::string folder) : folder_(std::move(folder)) {}

std::string DirectoryStore::path_of(const std::string& name) const {
    if (folder_.empty() || folder_ == ".") return name;
    return (std::filesystem::path(folder_) / name).string();
}

std::optional<std::string> DirectoryStore::read(const std::string& name) {
    return folder_io::read_file(path_of(name), save_read_limit);
}

SaveFailure DirectoryStore::failure_here(SaveFailure f) const {
    // Without its folder the game cannot tell what became of the files.
    if (folder_io::folder_gone(folder_.empty() ? "." : folder_)) {
        f.problem = SaveProblem::FolderGone;
        f.old_files_whole = false;
    }
    return f;
}

SaveResult DirectoryStore::commit(const FileList& files) {
    if (files.empty()) return std::nullopt;
    const folder_io::FolderLock lock(path_of(lock_file));
    SaveResult result = commit_locked(files);
    if (result) result = failure_here(*result);
    return result;
}

SaveResult DirectoryStore::commit_locked(const FileList& files) {
    const bool with_marker = files.size() > 1;
    const std::string marker = path_of(pending_set_file);
    const std::string undo_marker = path_of(undo_set_file);
    // A link is written through to the file it names; a name taken by
    // anything but a regular file is never replaced.
    std::vector<Entry> entries;
    std::vector<std::string> targets;
    for (const auto& [name, content] : files) {
        Entry e;
        e.name = name;
        e.path = path_of(name);
        e.linked = folder_io::is_link(e.path);
        e.target = folder_io::resolve_links(e.path);
        e.tmp = e.path + temp_suffix;
        e.old = e.path + old_suffix;
        if (folder_io::kind_of(e.target) == folder_io::Kind::Other)
            return failure(Error::NotAFile, name);
        targets.push_back(e.target);
        entries.push_back(std::move(e));
    }
    // The names the save itself needs in the folder.
    for (const Entry& e : entries) {
        if (folder_io::is_taken(e.tmp)) return failure(Error::NotAFile, e.name + temp_suffix);
        if (with_marker && folder_io::is_taken(e.old))
            return failure(Error::NotAFile, e.name + old_suffix);
    }
    if (with_marker) {
        for (const char* own : {pending_set_file, undo_set_file})
            if (folder_io::is_taken(path_of(own))) return failure(Error::NotAFile, own);
    }

    // Every new content complete on the disk before anything is replaced.
    std::vector<std::string> made;
    const auto drop_made = [&made] {
        for (const std::string& t : made) folder_io::remove_file(t);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const folder_io::WriteOutcome out =
            folder_io::write_new(entries[i].tmp, files[i].second, entries[i].target);
        if (out.created) made.push_back(entries[i].tmp);
        if (out.error != Error::None) {
            drop_made();
            if (!out.created && out.error == Error::NoPermission)
                return write_in_place(files, targets);
            return failure(out.error, files[i].first);
        }
    }

    const std::vector<std::string> folders = folders_of(targets, folder_);
    if (with_marker) {
        // A copy of every old file, so that a file refusing its new content
        // later leaves the others put back. A file that cannot be read
        // loads as nothing; it is put back as missing.
        for (Entry& e : entries) {
            if (folder_io::kind_of(e.target) != folder_io::Kind::Regular) continue;
            const std::optional<std::string> old = folder_io::read_file(e.target, save_read_limit);
            if (!old) continue;
            const folder_io::WriteOutcome out = folder_io::write_new(e.old, *old, e.target);
            if (out.created) made.push_back(e.old);
            if (out.error != Error::None) {
                drop_made();
                return failure(out.error, e.name);
            }
            e.had_old = true;
        }
        // The temporaries' names are on the disk before the marker that
        // vouches for them.
        sync_all(folders);
        std::vector<Listed> listed;
        for (const Entry& e : entries) listed.push_back({e.name, e.had_old});
        const folder_io::WriteOutcome out = folder_io::write_new(marker, marker_text(listed), "");
        if (out.error != Error::None) {
            drop_made();
            if (out.created) folder_io::remove_file(marker);
            return failure(out.error, files.front().first);
        }
        folder_io::sync_folder(folder_);
    }

    const folder_io::HeldSignals hold;
    std::vector<bool> replaced(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Entry& e = entries[i];
        if (folder_io::rename_over(e.tmp, e.target) == Error::None) {
            replaced[i] = true;
            continue;
        }
        // The folder took the temporary but will not let it replace the
        // file (or the file is on another disk): the file itself may still
        // take the new content.
        bool changed = false;
        const Error err = folder_io::write_over(e.target, files[i].second, changed);
        if (err == Error::None) {
            folder_io::remove_file(e.tmp);
            replaced[i] = true;
            continue;
        }
        replaced[i] = changed;
        if (!with_marker) {
            folder_io::remove_file(e.tmp);
            sync_all(folders);
            return failure(err, e.name, !changed);
        }
        // The files already replaced get their old content back.
        const bool whole = undo(entries, replaced, marker, undo_marker, true, folders);
        return failure(err, e.name, whole);
    }
    sync_all(folders);
    if (with_marker) {
        folder_io::remove_file(marker);
        folder_io::sync_folder(folder_);
        for (const Entry& e : entries)
            if (e.had_old) folder_io::remove_file(e.old);
    }
    return std::nullopt;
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
    const folder_io::FolderLock lock(path_of(lock_file));
    const std::string marker = path_of(pending_set_file);
    const std::string undo_marker = path_of(undo_set_file);
    // Only the folder's own names: nothing here follows a link.
    const auto entry_of = [this](const std::string& name, bool had_old) {
        Entry e;
        e.name = name;
        e.path = path_of(name);
        e.linked = folder_io::is_link(e.path);
        e.target = e.path;
        e.tmp = e.path + temp_suffix;
        e.old = e.path + old_suffix;
        e.had_old = had_old;
        return e;
    };
    const std::vector<std::string> folders{folder_};

    bool keep = false;  // a set could not be undone: its files stay for the next start
    bool changed_folder = false;
    std::optional<std::vector<Listed>> listed = read_marker(undo_marker, names);
    bool undoing = listed.has_value();
    if (!listed) listed = read_marker(marker, names);
    if (listed) {
        std::vector<Entry> entries;
        for (const Listed& l : *listed) entries.push_back(entry_of(l.name, l.had_old));
        std::vector<bool> replaced(entries.size(), true);
        const folder_io::HeldSignals hold;
        if (!undoing) {
            // Every file of the set was complete: the renames are finished.
            for (std::size_t i = 0; i < entries.size() && !undoing; ++i) {
                const Entry& e = entries[i];
                if (!folder_io::is_plain_file(e.tmp)) continue;  // renamed before the end
                if (e.linked) {
                    undoing = true;
                    break;
                }
                if (folder_io::rename_over(e.tmp, e.path) == Error::None) continue;
                const std::optional<std::string> content =
                    folder_io::read_file(e.tmp, save_read_limit);
                bool touched = false;
                if (content && folder_io::is_plain_file(e.path) &&
                    folder_io::write_over(e.path, *content, touched) == Error::None) {
                    folder_io::remove_file(e.tmp);
                    continue;
                }
                undoing = true;
            }
            sync_all(folders);
        }
        if (undoing) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                replaced[i] = !folder_io::is_plain_file(entries[i].tmp);
            keep = !undo(entries, replaced, marker, undo_marker, false, folders);
        } else {
            folder_io::remove_file(marker);
            sync_all(folders);
            for (const Entry& e : entries)
                if (folder_io::is_plain_file(e.old)) folder_io::remove_file(e.old);
        }
        changed_folder = true;
    }
    if (keep) return;
    // A marker cut short, and any other temporary or copy, belong to a save
    // that never reached its marker.
    for (const std::string& own : {marker, undo_marker}) {
        if (!folder_io::is_plain_file(own)) continue;
        folder_io::remove_file(own);
        changed_folder = true;
    }
    for (const std::string& name : names) {
        for (const char* suffix : {temp_suffix, old_suffix}) {
            const std::string leftover = path_of(name) + suffix;
            if (!folder_io::is_plain_file(leftover)) continue;
            folder_io::remove_file(leftover);
            changed_folder = true;
        }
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
