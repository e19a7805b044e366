// The save store's file operations on Windows.

#include "platform/windows/console_events.h"
#include "save/folder_io.h"

#include <windows.h>

namespace folder_io {

namespace {

Error error_of(DWORD err) {
    switch (err) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return Error::NoSpace;
    case ERROR_WRITE_PROTECT: return Error::ReadOnly;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return Error::NoPermission;
    case ERROR_DIRECTORY: return Error::NotAFile;
    default: return Error::Other;
    }
}

Error last_error() { return error_of(GetLastError()); }

bool missing_error(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

bool write_all(HANDLE h, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

class FileLock final : public Held {
public:
    FileLock(std::string path, HANDLE h) : path_(std::move(path)), h_(h) {}
    ~FileLock() override {
        OVERLAPPED at{};
        UnlockFileEx(h_, 0, 1, 0, &at);
        CloseHandle(h_);
        // Refused while another game has it open; the last one removes it.
        DeleteFileA(path_.c_str());
    }

private:
    std::string path_;
    HANDLE h_;
};

class Nothing final : public Held {};

// Held while the renames run: a closed window or Ctrl-C waits until they are
// done, then ends the game as usual (console_events.h).
class SignalHold final : public Held {
    console_events::SaveHold hold_;
};

class WindowsFiles final : public Files {
public:
    Kind kind_of(const std::string& path) override {
        const DWORD attr = GetFileAttributesA(path.c_str());
        if (attr == INVALID_FILE_ATTRIBUTES)
            return missing_error(GetLastError()) ? Kind::Missing : Kind::Other;
        return attr & FILE_ATTRIBUTE_DIRECTORY ? Kind::Other : Kind::Regular;
    }

    bool is_plain_file(const std::string& path) override {
        const DWORD attr = GetFileAttributesA(path.c_str());
        return attr != INVALID_FILE_ATTRIBUTES &&
               !(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    }

    bool is_link(const std::string& path) override {
        const DWORD attr = GetFileAttributesA(path.c_str());
        return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    bool is_taken(const std::string& path) override {
        const DWORD attr = GetFileAttributesA(path.c_str());
        return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) &&
               !(attr & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    bool folder_gone(const std::string& folder) override {
        if (GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
        return missing_error(GetLastError());
    }

    std::string folder_of(const std::string& path) override {
        const std::size_t slash = path.find_last_of("/\\");
        if (slash == std::string::npos) return ".";
        return path.substr(0, slash == 0 ? 1 : slash);
    }

    ReadResult read(const std::string& path, std::size_t limit) override {
        const DWORD attr = GetFileAttributesA(path.c_str());
        if (attr == INVALID_FILE_ATTRIBUTES) {
            const DWORD err = GetLastError();
            if (missing_error(err)) return {};
            return {std::nullopt, error_of(err) == Error::None ? Error::Other : error_of(err)};
        }
        if (attr & FILE_ATTRIBUTE_DIRECTORY) return {};
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // Held by another program without sharing (a backup, a sync
            // or a virus scanner), or refused: there, but not readable.
            const DWORD err = GetLastError();
            if (missing_error(err)) return {};
            return {std::nullopt, err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION
                                      ? Error::Taken
                                      : (error_of(err) == Error::None ? Error::Other : error_of(err))};
        }
        // Only a file on a disk: a device or a pipe under the name is no save.
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return {};
        }
        std::string content;
        char buf[8192];
        while (content.size() <= limit) {
            const std::size_t left = limit + 1 - content.size();
            const DWORD want = left < sizeof buf ? static_cast<DWORD>(left) : sizeof buf;
            DWORD got = 0;
            if (!ReadFile(h, buf, want, &got, nullptr)) {
                const DWORD err = GetLastError();
                CloseHandle(h);
                return {std::nullopt, err == ERROR_LOCK_VIOLATION ? Error::Taken : Error::Other};
            }
            if (got == 0) break;
            content.append(buf, got);
        }
        CloseHandle(h);
        return {std::move(content), Error::None};
    }

    // Windows itself writes through a link to its target.
    std::string resolve_links(const std::string& path) override { return path; }

    WriteOutcome write_new(const std::string& path, std::string_view content,
                           const std::string& like) override {
        WriteOutcome out;
        if (!DeleteFileA(path.c_str())) {
            const DWORD err = GetLastError();
            if (!missing_error(err)) {
                // Held open by another program, or read-only: not ours to remove.
                out.error = err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION
                                ? Error::Taken
                                : error_of(err);
                if (out.error == Error::None) out.error = Error::Other;
                return out;
            }
        }
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD err = GetLastError();
            out.error = err == ERROR_FILE_EXISTS ? Error::Taken : error_of(err);
            return out;
        }
        out.created = true;
        if (!write_all(h, content) || !FlushFileBuffers(h)) {
            out.error = last_error();
            if (out.error == Error::None) out.error = Error::Other;
            CloseHandle(h);
            return out;
        }
        CloseHandle(h);
        // The attributes of the file it replaces, but never read-only: the
        // rename over it would be refused.
        const DWORD attr = GetFileAttributesA(like.c_str());
        if (attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY))
            SetFileAttributesA(path.c_str(), attr & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        return out;
    }

    bool can_write_over(const std::string& path) override {
        if (kind_of(path) != Kind::Regular) return false;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        const bool disk = GetFileType(h) == FILE_TYPE_DISK;
        CloseHandle(h);
        return disk;
    }

    Error write_over(const std::string& path, std::string_view content, bool& changed) override {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return last_error();
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return Error::NotAFile;
        }
        changed = true;
        if (!write_all(h, content) || !SetEndOfFile(h) || !FlushFileBuffers(h)) {
            Error e = last_error();
            if (e == Error::None) e = Error::Other;
            CloseHandle(h);
            return e;
        }
        CloseHandle(h);
        return Error::None;
    }

    Error rename_over(const std::string& from, const std::string& to) override {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Error::None;
        const Error e = last_error();
        return e == Error::None ? Error::Other : e;
    }

    Error remove(const std::string& path) override {
        if (DeleteFileA(path.c_str())) return Error::None;
        const DWORD err = GetLastError();
        if (missing_error(err)) return Error::None;
        return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ? Error::Taken
                                                                              : Error::Other;
    }

    // The renames are written through already.
    void sync_folder(const std::string& /*folder*/) override {}

    LockOutcome lock(const std::string& path, const std::function<void()>& waiting) override {
        const DWORD attr = GetFileAttributesA(path.c_str());
        if (attr != INVALID_FILE_ATTRIBUTES &&
            (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            return {nullptr, Error::NotAFile};
        // Not shared for deletion: while any game has it open, the name stays.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD err = GetLastError();
            // A folder that takes no new file: its files may still be
            // written in place, by one game at a time as far as anyone knows.
            if (err == ERROR_ACCESS_DENIED && attr == INVALID_FILE_ATTRIBUTES)
                return {std::make_unique<Nothing>(), Error::None};
            const Error e = error_of(err);
            return {nullptr, e == Error::None ? Error::Other : e};
        }
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return {nullptr, Error::NotAFile};
        }
        const ULONGLONG began = GetTickCount64();
        bool told = false;
        for (;;) {
            OVERLAPPED at{};
            if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
                break;
            if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
                CloseHandle(h);
                return {nullptr, Error::Other};
            }
            if (!told && GetTickCount64() - began >= 1000) {
                told = true;
                if (waiting) waiting();
            }
            Sleep(20);
        }
        return {std::make_unique<FileLock>(path, h), Error::None};
    }

    std::unique_ptr<Held> hold_signals() override { return std::make_unique<SignalHold>(); }
};

}  // namespace

Files& system_files() {
    static WindowsFiles files;
    return files;
}

}  // namespace folder_io
