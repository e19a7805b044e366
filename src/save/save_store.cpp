#include "save/save_store.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "save/set_marker.h"

namespace {

using folder_io::Error;
using folder_io::Files;

SaveProblem problem_of(Error e) {
    switch (e) {
    case Error::NoSpace: return SaveProblem::NoSpace;
    case Error::ReadOnly: return SaveProblem::ReadOnly;
    case Error::NoPermission: return SaveProblem::NoPermission;
    case Error::NotAFile: return SaveProblem::NotAFile;
    case Error::Taken: return SaveProblem::Taken;
    case Error::None:
    case Error::Other: break;
    }
    return SaveProblem::Other;
}

SaveFailure failure(Error e, const std::string& file, bool old_files_whole = true) {
    return SaveFailure{problem_of(e), file, old_files_whole};
}

}  // namespace

// One file of a set, and the names it uses in the store's folder.
struct DirectoryStore::Entry {
    std::string name;
    std::string path;    // the name in the folder
    std::string target;  // the file it names once links are followed
    std::string tmp;     // its new content
    std::string old;     // the copy of its old content
    bool linked = false;
    std::optional<Digest> before;  // the old content; nothing: there was no file
    Digest after;
};

struct DirectoryStore::Set {
    std::vector<Entry> entries;
    std::vector<std::string> folders;  // every folder the files are in, the store's first
};

namespace {

using Entry = DirectoryStore::Entry;

// What a file of a set holds now.
struct Standing {
    bool before = false;  // its old content (or, when there was none, nothing)
    bool after = false;   // its new content
};

Standing standing_of(Files& io, const Entry& e, const std::string& at) {
    const folder_io::ReadResult r = io.read(at, save_read_limit);
    Standing s;
    if (r.unreadable()) return s;
    if (!r.content) {
        s.before = !e.before;
        return s;
    }
    const Digest d = digest_of(*r.content);
    s.before = e.before && *e.before == d;
    s.after = e.after == d;
    return s;
}

// The content of a temporary or a copy, when it is the one the marker vouches for.
std::optional<std::string> source_of(Files& io, const std::string& path, const Digest& want) {
    if (!io.is_plain_file(path)) return std::nullopt;
    folder_io::ReadResult r = io.read(path, save_read_limit);
    if (!r.content || digest_of(*r.content) != want) return std::nullopt;
    return std::move(r.content);
}

void sync_all(Files& io, const std::vector<std::string>& folders) {
    for (const std::string& f : folders) io.sync_folder(f);
}

// A marker goes to a temporary of its own, on the disk, then into place: it
// is whole or it is not there.
Error write_marker(Files& io, const std::string& path, const std::vector<Entry>& entries,
                   const std::string& folder) {
    std::vector<MarkedFile> listed;
    for (const Entry& e : entries) listed.push_back({e.name, e.before, e.after, false, true});
    const std::string tmp = path + temp_suffix;
    const folder_io::WriteOutcome out = io.write_new(tmp, marker_text(listed), "");
    if (out.error != Error::None) {
        if (out.created) io.remove(tmp);
        return out.error;
    }
    if (const Error e = io.rename_over(tmp, path); e != Error::None) {
        io.remove(tmp);
        return e;
    }
    io.sync_folder(folder);
    return Error::None;
}

// Every new content that is not yet in place goes in: renamed from its
// temporary or, where the rename is refused and links may be followed,
// written in place (its temporary then stays until the set is finished).
// Nothing when every file holds its new content. Only when every file that
// needs its temporary still has it does any file change.
SaveResult roll_forward(Files& io, const std::vector<Entry>& entries, bool through_links,
                        const std::vector<std::string>& folders) {
    std::vector<std::optional<std::string>> news(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (standing_of(io, e, e.path).after) continue;
        if (e.linked && !through_links) return failure(Error::Other, e.name, false);
        news[i] = source_of(io, e.tmp, e.after);
        if (!news[i]) return failure(Error::Other, e.name, false);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!news[i]) continue;
        const std::string& to = through_links ? e.target : e.path;
        if (io.rename_over(e.tmp, to) == Error::None) continue;
        // The folder took the temporary but will not let it replace the
        // file (or the file is on another disk): the file itself may still
        // take the new content.
        bool changed = false;
        const Error err = io.kind_of(to) == folder_io::Kind::Regular
                              ? io.write_over(to, *news[i], changed)
                              : Error::NotAFile;
        if (err != Error::None) return failure(err, e.name, false);
    }
    sync_all(io, folders);
    return std::nullopt;
}

// Every file that does not hold its old content gets it back from its copy;
// a file that was not there before goes again while it holds what the set
// put there (anything else there is not the set's, and stays). A copy is
// renamed back only for a file whose temporary is gone, so that a set put
// partly back can still be finished either way; otherwise it is written in
// place. Nothing when every file holds its old content again.
SaveResult roll_back(Files& io, const std::vector<Entry>& entries, bool through_links,
                     const std::vector<std::string>& folders) {
    std::optional<SaveFailure> stuck;
    for (const Entry& e : entries) {
        const Standing now = standing_of(io, e, e.path);
        if (now.before) continue;
        const bool via_link = e.linked && through_links;
        if (!e.before) {
            if (!now.after) continue;
            const Error err = io.remove(via_link ? e.target : e.path);
            if (err != Error::None && !stuck) stuck = failure(err, e.name, false);
            continue;
        }
        const std::optional<std::string> old = source_of(io, e.old, *e.before);
        if (!old) {
            if (!stuck) stuck = failure(Error::Other, e.name, false);
            continue;
        }
        if (e.linked && !through_links) {
            // At start-up nothing is written through a link: the copy takes
            // the link's own place in the folder.
            const Error err = io.rename_over(e.old, e.path);
            if (err != Error::None && !stuck) stuck = failure(err, e.name, false);
            continue;
        }
        const bool tmp_gone = !io.is_plain_file(e.tmp);
        if (!via_link && tmp_gone && io.rename_over(e.old, e.path) == Error::None) continue;
        const std::string& to = via_link ? e.target : e.path;
        bool changed = false;
        Error err = io.kind_of(to) == folder_io::Kind::Regular ? io.write_over(to, *old, changed)
                                                               : Error::NotAFile;
        // In place failed (a full disk): the rename needs no room.
        if (err != Error::None && !via_link && io.rename_over(e.old, e.path) == Error::None)
            err = Error::None;
        if (err != Error::None && !stuck) stuck = failure(err, e.name, false);
    }
    sync_all(io, folders);
    return stuck;
}

// The set is finished one way: its markers go (the one that decides the
// way last), then what is left of its temporaries and copies.
void finish(Files& io, const std::vector<Entry>& entries, const std::string& marker,
            const std::string& undo_marker, const std::vector<std::string>& folders) {
    sync_all(io, folders);
    io.remove(marker);
    io.sync_folder(folders.front());
    io.remove(undo_marker);
    io.sync_folder(folders.front());
    for (const Entry& e : entries)
        for (const std::string& left : {e.tmp, e.old})
            if (io.is_plain_file(left)) io.remove(left);
    sync_all(io, folders);
}

}  // namespace

DirectoryStore::DirectoryStore(std::string folder, folder_io::Files& files)
    : folder_(std::move(folder)), io_(files) {}

std::string DirectoryStore::path_of(const std::string& name) const {
    if (folder_.empty() || folder_ == ".") return name;
    return (std::filesystem::path(folder_) / name).string();
}

StoredFile DirectoryStore::read(const std::string& name) {
    if (const auto held = held_back_.find(name); held != held_back_.end()) return {held->second, {}};
    folder_io::ReadResult r = io_.read(path_of(name), save_read_limit);
    if (r.unreadable()) return {std::nullopt, problem_of(r.error)};
    return {std::move(r.content), std::nullopt};
}

SaveFailure DirectoryStore::failure_here(SaveFailure f) {
    // Without its folder the game cannot tell what became of the files.
    if (io_.folder_gone(folder_.empty() ? "." : folder_)) {
        f.problem = SaveProblem::FolderGone;
        f.old_files_whole = false;
    }
    return f;
}

std::vector<std::string> DirectoryStore::known_with(const FileList& files) const {
    std::vector<std::string> known = known_;
    for (const auto& f : files)
        if (std::find(known.begin(), known.end(), f.first) == known.end()) known.push_back(f.first);
    return known;
}

SaveResult DirectoryStore::recover(const std::vector<std::string>& names) {
    known_ = names;
    const folder_io::LockOutcome lock = io_.lock(path_of(lock_file), lock_wait_);
    if (!lock.lock) {
        // Without the lock another game may be saving: only a set that is
        // really left unfinished is worth a word.
        for (const char* own : {pending_set_file, undo_set_file})
            if (io_.is_plain_file(path_of(own))) return failure(lock.error, lock_file, false);
        return std::nullopt;
    }
    return settle(names);
}

SaveResult DirectoryStore::settle(const std::vector<std::string>& known) {
    const std::string marker = path_of(pending_set_file);
    const std::string undo_marker = path_of(undo_set_file);
    const auto read_marker = [&](const std::string& path) -> std::optional<std::vector<MarkedFile>> {
        if (!io_.is_plain_file(path)) return std::nullopt;
        const folder_io::ReadResult r = io_.read(path, marker_limit);
        return r.content ? parse_marker(*r.content, known) : std::nullopt;
    };
    std::optional<std::vector<MarkedFile>> listed = read_marker(undo_marker);
    const bool undoing = listed.has_value();
    if (!listed) listed = read_marker(marker);

    if (listed) {
        // Only the folder's own names: nothing here follows a link.
        std::vector<Entry> entries;
        for (const MarkedFile& m : *listed) {
            Entry e;
            e.name = m.name;
            e.path = path_of(m.name);
            e.target = e.path;
            e.linked = io_.is_link(e.path);
            e.tmp = e.path + temp_suffix;
            e.old = e.path + old_suffix;
            e.before = m.before;
            e.after = m.after;
            if (m.names_only) {
                // An earlier version's marker: the temporary and the copy
                // that are there tell the contents; a temporary already
                // gone was renamed, a copy already gone was put back.
                const auto digest_at = [&](const std::string& p) -> std::optional<Digest> {
                    if (!io_.is_plain_file(p)) return std::nullopt;
                    const folder_io::ReadResult r = io_.read(p, save_read_limit);
                    return r.content ? std::optional<Digest>(digest_of(*r.content)) : std::nullopt;
                };
                const std::optional<Digest> now = digest_at(e.path);
                e.after = digest_at(e.tmp).value_or(now.value_or(Digest{}));
                e.before = m.had_old ? digest_at(e.old) : std::nullopt;
                if (m.had_old && !e.before) e.before = now;
            }
            entries.push_back(std::move(e));
        }
        const std::vector<std::string> folders{folder_};
        const std::unique_ptr<folder_io::Held> hold = io_.hold_signals();
        bool done = !undoing && !roll_forward(io_, entries, false, folders);
        if (!done) {
            if (!undoing) (void)write_marker(io_, undo_marker, entries, folder_);
            if (const SaveResult stuck = roll_back(io_, entries, false, folders)) {
                // Left for the next start; meanwhile the old set is what loads.
                held_back_.clear();
                for (const Entry& e : entries) {
                    if (!e.before) {
                        if (standing_of(io_, e, e.path).after) held_back_[e.name] = std::nullopt;
                        continue;
                    }
                    if (std::optional<std::string> old = source_of(io_, e.old, *e.before))
                        held_back_[e.name] = std::move(old);
                }
                return stuck;
            }
            done = true;
        }
        finish(io_, entries, marker, undo_marker, folders);
    }
    held_back_.clear();

    // A marker cut short, and any other temporary or copy, belong to a save
    // that never reached its marker. Only regular files: a link under one of
    // these names is never followed, and what cannot be removed is not ours.
    bool changed_folder = false;
    std::vector<std::string> leftovers;
    for (const char* own : {pending_set_file, undo_set_file}) {
        leftovers.push_back(path_of(own));
        leftovers.push_back(path_of(own) + temp_suffix);
    }
    for (const std::string& name : known)
        for (const char* suffix : {temp_suffix, old_suffix}) leftovers.push_back(path_of(name) + suffix);
    for (const std::string& left : leftovers) {
        if (!io_.is_plain_file(left)) continue;
        io_.remove(left);
        changed_folder = true;
    }
    if (changed_folder) io_.sync_folder(folder_);
    return std::nullopt;
}

SaveResult DirectoryStore::commit(const FileList& files) {
    if (files.empty()) return std::nullopt;
    const folder_io::LockOutcome lock = io_.lock(path_of(lock_file), lock_wait_);
    if (!lock.lock) return failure_here(failure(lock.error, lock_file));
    // A set an earlier game left unfinished is settled before a new one starts.
    if (SaveResult unsettled = settle(known_with(files))) return failure_here(*unsettled);
    SaveResult result = commit_locked(files);
    if (result) result = failure_here(*result);
    return result;
}

SaveResult DirectoryStore::commit_locked(const FileList& files) {
    const bool with_marker = files.size() > 1;
    const std::string marker = path_of(pending_set_file);
    const std::string undo_marker = path_of(undo_set_file);

    // The set's entries. A link is written through to the file it names; a
    // name taken by anything but a regular file is never replaced.
    Set set;
    for (const auto& [name, content] : files) {
        Entry e;
        e.name = name;
        e.path = path_of(name);
        e.linked = io_.is_link(e.path);
        e.target = io_.resolve_links(e.path);
        e.tmp = e.path + temp_suffix;
        e.old = e.path + old_suffix;
        e.after = digest_of(content);
        if (io_.kind_of(e.target) == folder_io::Kind::Other) return failure(Error::NotAFile, name);
        set.entries.push_back(std::move(e));
    }
    set.folders.push_back(folder_);
    for (const Entry& e : set.entries) {
        const std::string f = io_.folder_of(e.target);
        if (std::find(set.folders.begin(), set.folders.end(), f) == set.folders.end())
            set.folders.push_back(f);
    }
    // The names the save itself needs in the folder.
    for (const Entry& e : set.entries) {
        if (io_.is_taken(e.tmp)) return failure(Error::NotAFile, e.name + temp_suffix);
        if (with_marker && io_.is_taken(e.old)) return failure(Error::NotAFile, e.name + old_suffix);
    }
    if (with_marker) {
        for (const char* own : {pending_set_file, undo_set_file}) {
            if (io_.is_taken(path_of(own))) return failure(Error::NotAFile, own);
            if (io_.is_taken(path_of(own) + temp_suffix))
                return failure(Error::NotAFile, std::string(own) + temp_suffix);
        }
    }

    // The old contents. A file that is there but cannot be read is never
    // replaced: its content could not be put back.
    std::vector<std::optional<std::string>> olds(set.entries.size());
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        Entry& e = set.entries[i];
        if (io_.kind_of(e.target) != folder_io::Kind::Regular) continue;
        folder_io::ReadResult r = io_.read(e.target, save_read_limit);
        if (r.unreadable()) return failure(r.error, e.name);
        if (!r.content) continue;
        e.before = digest_of(*r.content);
        olds[i] = std::move(r.content);
    }

    // Temporaries: every new content complete on the disk before anything
    // is replaced.
    std::vector<std::string> made;
    const auto drop_made = [&] {
        for (const std::string& t : made) io_.remove(t);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Entry& e = set.entries[i];
        const folder_io::WriteOutcome out = io_.write_new(e.tmp, files[i].second, e.target);
        if (out.created) made.push_back(e.tmp);
        if (out.error == Error::None) continue;
        drop_made();
        if (!out.created && out.error == Error::NoPermission) return write_in_place(files, set);
        return failure(out.error, out.error == Error::Taken ? e.name + temp_suffix : e.name);
    }

    if (with_marker) {
        // Copies of every old file, so that a file refusing its new content
        // later leaves the others put back.
        for (std::size_t i = 0; i < set.entries.size(); ++i) {
            const Entry& e = set.entries[i];
            if (!olds[i]) continue;
            const folder_io::WriteOutcome out = io_.write_new(e.old, *olds[i], e.target);
            if (out.created) made.push_back(e.old);
            if (out.error != Error::None) {
                drop_made();
                return failure(out.error, e.name + old_suffix);
            }
        }
        // The temporaries' and copies' names are on the disk before the
        // marker that vouches for them.
        sync_all(io_, set.folders);
        if (const Error err = write_marker(io_, marker, set.entries, folder_); err != Error::None) {
            drop_made();
            return failure(err, pending_set_file);
        }
    }

    // Replace, and undo when a file refuses.
    const std::unique_ptr<folder_io::Held> hold = io_.hold_signals();
    if (!with_marker) {
        const Entry& e = set.entries.front();
        if (io_.rename_over(e.tmp, e.target) == Error::None) {
            sync_all(io_, set.folders);
            return std::nullopt;
        }
        bool changed = false;
        const Error err = io_.write_over(e.target, files.front().second, changed);
        io_.remove(e.tmp);
        sync_all(io_, set.folders);
        if (err == Error::None) return std::nullopt;
        return failure(err, e.name, !changed);
    }
    if (const SaveResult refused = roll_forward(io_, set.entries, true, set.folders)) {
        (void)write_marker(io_, undo_marker, set.entries, folder_);
        if (const SaveResult stuck = roll_back(io_, set.entries, true, set.folders)) return stuck;
        finish(io_, set.entries, marker, undo_marker, set.folders);
        SaveFailure f = *refused;
        f.old_files_whole = true;
        return f;
    }
    finish(io_, set.entries, marker, undo_marker, set.folders);
    return std::nullopt;
}

SaveResult DirectoryStore::write_in_place(const FileList& files, const Set& set) {
    // Only when every file is there to take its new content; otherwise none
    // is touched.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!io_.can_write_over(set.entries[i].target))
            return failure(Error::NoPermission, files[i].first);
    const std::unique_ptr<folder_io::Held> hold = io_.hold_signals();
    for (std::size_t i = 0; i < files.size(); ++i) {
        bool changed = false;
        const Error e = io_.write_over(set.entries[i].target, files[i].second, changed);
        if (e != Error::None) return failure(e, files[i].first, i == 0 && !changed);
    }
    return std::nullopt;
}

StoredFile MemoryStore::read(const std::string& name) {
    if (const auto bad = unreadable.find(name); bad != unreadable.end()) return {std::nullopt, bad->second};
    const auto it = files.find(name);
    if (it == files.end()) return {};
    return {it->second, std::nullopt};
}

SaveResult MemoryStore::commit(const FileList& set) {
    if (refuse) return refuse;
    SaveFiles written;
    for (const auto& [name, content] : set) {
        files[name] = content;
        written[name] = content;
    }
    writes.push_back(std::move(written));
    return std::nullopt;
}
