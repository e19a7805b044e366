// The save store's file operations on Linux and other POSIX systems.

#if !defined(_WIN32)

#include "save/folder_io.h"
#include "save/slash_path.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace folder_io {

namespace {

Error error_of(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Error::NoSpace;
    case EROFS: return Error::ReadOnly;
    case EACCES:
    case EPERM: return Error::NoPermission;
    case EISDIR:
    case ENXIO:
    case ELOOP: return Error::NotAFile;
    default: return Error::Other;
    }
}

Error last_error() { return error_of(errno); }

// Writes everything at the offset, through interruptions.
bool write_all_at(int fd, std::string_view content, off_t offset) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, left, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

bool regular_at(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> read_file(const std::string& path, std::size_t limit) {
    // Only a regular file is opened at all; the descriptor is checked again
    // in case the path changed in between.
    if (!regular_at(path)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    char buf[8192];
    while (content.size() <= limit) {
        const std::size_t want = std::min(sizeof buf, limit + 1 - content.size());
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

std::string folder_of(const std::string& path) { return folder_of_slash_path(path); }

std::string resolve_links(const std::string& path) {
    std::string p = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return p;
        std::string target(buf, static_cast<std::size_t>(n));
        if (target[0] != '/') {
            const std::string folder = folder_of(p);
            if (folder != ".") target = (folder == "/" ? "" : folder) + "/" + target;
        }
        p = target;
    }
    return p;
}

Kind kind_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool is_plain_file(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_link(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_taken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

bool folder_gone(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    // A removed working folder can still be looked at, with no links left.
    return st.st_nlink == 0;
}

WriteOutcome write_new(const std::string& path, std::string_view content,
                       const std::string& like) {
    WriteOutcome out;
    ::unlink(path.c_str());  // whatever an earlier run left under this name
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        out.error = last_error();
        return out;
    }
    out.created = true;
    struct stat st {};
    if (::stat(like.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // The owner first: changing it may clear the set-id bits again.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only the owner's own groups are possible; the file stays ours.
        }
        ::fchmod(fd, st.st_mode & 07777);
    }
    if (!write_all_at(fd, content, 0) || ::fsync(fd) != 0) {
        out.error = last_error();
        ::close(fd);
        return out;
    }
    if (::close(fd) != 0) out.error = last_error();
    return out;
}

bool can_write_over(const std::string& path) {
    if (!regular_at(path)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

Error write_over(const std::string& path, std::string_view content, bool& changed) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return last_error();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Error::NotAFile;
    }
    changed = true;
    if (!write_all_at(fd, content, 0) ||
        ::ftruncate(fd, static_cast<off_t>(content.size())) != 0 || ::fsync(fd) != 0) {
        const Error e = last_error();
        ::close(fd);
        return e;
    }
    return ::close(fd) == 0 ? Error::None : last_error();
}

Error rename_over(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? Error::None : last_error();
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

FolderLock::FolderLock(const std::string& path) : path_(path) {
    // The lock holds only while its file is the one under the name: a game
    // that waited on a file the holder removed tries again.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return;
        int r;
        while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held {}, named {};
        if (r == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            handle_ = fd;
            return;
        }
        ::close(fd);
        if (r != 0) return;
    }
}

FolderLock::~FolderLock() {
    if (handle_ < 0) return;
    // Removed while still held, so that no one locks a file about to go.
    ::unlink(path_.c_str());
    ::close(static_cast<int>(handle_));
}

namespace {
int held_depth = 0;
sigset_t mask_before;
}  // namespace

HeldSignals::HeldSignals() {
    if (held_depth++ > 0) return;
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
                    SIGVTALRM, SIGTSTP})
        sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &mask_before);
}

HeldSignals::~HeldSignals() {
    if (--held_depth > 0) return;
    // A signal that came meanwhile is delivered here, as it would have been.
    ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

}  // namespace folder_io

#endif
