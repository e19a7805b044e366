// The save store's file operations on Linux and other POSIX systems.

#include "platform/posix/signals.h"
#include "save/folder_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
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

bool nothing_at(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void nap_ms(long ms) {
    timespec t{0, ms * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

double now_seconds() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Takes the lock of an open descriptor, however long another game holds it:
// after a second of trying, `waiting` is told, and the wait goes on in the
// system's own queue (a signal that ends the game ends it there too).
bool lock_descriptor(int fd, const std::function<void()>& waiting, bool& told) {
    const double began = now_seconds();
    while (!told) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (now_seconds() - began >= 1.0) {
            told = true;
            if (waiting) waiting();
            break;
        }
        nap_ms(20);
    }
    int r;
    while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return r == 0;
}

class FileLock final : public Held {
public:
    FileLock(std::string path, int fd, bool remove) : path_(std::move(path)), fd_(fd), remove_(remove) {}
    ~FileLock() override {
        // Removed while still held, so that no one locks a file about to go.
        if (remove_) ::unlink(path_.c_str());
        ::close(fd_);
    }

private:
    std::string path_;
    int fd_;
    bool remove_;
};

// The signals the terminal backend catches wait meanwhile (signals.h).
class SignalHold final : public Held {
    posix_signals::Hold hold_;
};

class PosixFiles final : public Files {
public:
    ReadResult read(const std::string& path, std::size_t limit) override {
        // Only a regular file is opened at all; the descriptor is checked
        // again in case the path changed in between.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return {};
            return {std::nullopt, last_error()};
        }
        if (!S_ISREG(st.st_mode)) return {};
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return {};
            return {std::nullopt, last_error()};
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return {};
        }
        std::string content;
        char buf[8192];
        while (content.size() <= limit) {
            const std::size_t want = std::min(sizeof buf, limit + 1 - content.size());
            const ssize_t n = ::read(fd, buf, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const Error e = last_error();
                ::close(fd);
                return {std::nullopt, e == Error::None ? Error::Other : e};
            }
            if (n == 0) break;
            content.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return {std::move(content), Error::None};
    }

    std::string resolve_links(const std::string& path) override {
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

    Kind kind_of(const std::string& path) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
        return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
    }

    bool is_plain_file(const std::string& path) override {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool is_link(const std::string& path) override {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    bool is_taken(const std::string& path) override {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
    }

    bool folder_gone(const std::string& folder) override {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
        // A removed working folder can still be looked at, with no links left.
        return st.st_nlink == 0;
    }

    WriteOutcome write_new(const std::string& path, std::string_view content,
                           const std::string& like) override {
        WriteOutcome out;
        // Whatever an earlier run left under this name goes first; what
        // cannot go is not ours.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            // EPERM: a sticky folder keeps another user's file, or the file
            // is immutable. EACCES: the folder refuses every change.
            out.error = errno == EPERM ? Error::Taken : last_error();
            return out;
        }
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            out.error = errno == EEXIST ? Error::Taken : last_error();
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

    bool can_write_over(const std::string& path) override {
        if (!regular_at(path)) return false;
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    Error write_over(const std::string& path, std::string_view content, bool& changed) override {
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

    Error rename_over(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? Error::None : last_error();
    }

    Error remove(const std::string& path) override {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Error::None;
        return errno == EPERM ? Error::Taken : last_error();
    }

    void sync_folder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    LockOutcome lock(const std::string& path, const std::function<void()>& waiting) override {
        bool told = false;
        // The lock holds only while its file is the one under the name: a
        // game that waited on a file the holder removed tries again.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int fd = ::open(path.c_str(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                  0600);
            if (fd < 0) {
                const int err = errno;
                if ((err == EACCES || err == EPERM || err == EROFS) && nothing_at(path))
                    return lock_folder(path, waiting, told);
                return {nullptr, err == ELOOP || err == ENXIO || err == EISDIR || err == ENOTDIR
                                     ? Error::NotAFile
                                     : error_of(err)};
            }
            struct stat held {};
            if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
                ::close(fd);
                return {nullptr, Error::NotAFile};
            }
            if (!lock_descriptor(fd, waiting, told)) {
                const Error e = last_error();
                ::close(fd);
                return {nullptr, e == Error::None ? Error::Other : e};
            }
            struct stat named {};
            if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return {std::make_unique<FileLock>(path, fd, true), Error::None};
            ::close(fd);
        }
        return {nullptr, Error::Other};
    }

    std::unique_ptr<Held> hold_signals() override { return std::make_unique<SignalHold>(); }

private:
    // A folder that takes no new file (its save files may still be written
    // in place) is locked itself: every game that cannot make the lock file
    // there does the same.
    LockOutcome lock_folder(const std::string& path, const std::function<void()>& waiting,
                            bool& told) {
        const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return {nullptr, last_error()};
        if (!lock_descriptor(fd, waiting, told)) {
            ::close(fd);
            return {nullptr, Error::Other};
        }
        return {std::make_unique<FileLock>(path, fd, false), Error::None};
    }
};

}  // namespace

Files& system_files() {
    static PosixFiles files;
    return files;
}

}  // namespace folder_io
