// The save store's file operations on Windows.

#if defined(_WIN32)

#include "save/folder_io.h"

#include <windows.h>

namespace folder_io {

namespace {

// Folds the many Win32 codes into the few reasons a save can report. A file that another process
// holds open or locked counts as NoPermission, like one whose access rights refuse it; a code with
// no case here becomes Other.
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

// Reads the calling thread's last error, so it has to run before another Win32 call, such as
// CloseHandle, can replace it.
Error last_error() { return error_of(GetLastError()); }

bool write_all(HANDLE h, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // WriteFile takes a 32-bit count, so the size is capped before the cast: 600000000 bytes
        // go out as 268435456, 268435456 and 63129088.
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

}  // namespace

Kind kind_of(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? Kind::Missing
                                                                          : Kind::Other;
    }
    // The attributes are those of the name itself, so a link to a file is Regular here too;
    // is_plain_file tells the two apart.
    return attr & FILE_ATTRIBUTE_DIRECTORY ? Kind::Other : Kind::Regular;
}

bool is_plain_file(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES &&
           !(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool is_link(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool is_taken(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool folder_gone(const std::string& folder) {
    if (GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD err = GetLastError();
    // Any other failure, such as a refused access, does not prove that the folder is gone, so the
    // answer is then false.
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

std::optional<std::string> read_file(const std::string& path, std::size_t limit) {
    if (kind_of(path) != Kind::Regular) return std::nullopt;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    // Only a file on a disk: a device or a pipe under the name is no save.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return std::nullopt;
    }
    std::string content;
    char buf[8192];
    while (content.size() <= limit) {
        // One byte past the limit is asked for, so that a file that is too long can be told from
        // one that just fits: with limit 10000, a longer file is read as 8192 and then 1809 bytes,
        // 10001 in all.
        const std::size_t left = limit + 1 - content.size();
        const DWORD want = left < sizeof buf ? static_cast<DWORD>(left) : sizeof buf;
        DWORD got = 0;
        if (!ReadFile(h, buf, want, &got, nullptr)) {
            CloseHandle(h);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buf, got);
    }
    CloseHandle(h);
    return content;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    // A slash at position 0 is kept, as it is the root folder itself: "/a.txt" gives "/", while
    // "saves/a.txt" gives "saves".
    return path.substr(0, slash == 0 ? 1 : slash);
}

// Windows itself writes through a link to its target.
std::string resolve_links(const std::string& path) { return path; }

WriteOutcome write_new(const std::string& path, std::string_view content,
                       const std::string& like) {
    WriteOutcome out;
    DeleteFileA(path.c_str());
    // CREATE_NEW fails when the name still exists, so a leftover that DeleteFileA could not remove
    // is reported as an error and not written into. Share mode 0 keeps others from opening the
    // file until it is closed.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        out.error = last_error();
        return out;
    }
    // Set before the first write: a failure from here on leaves a partial file under the name.
    out.created = true;
    if (!write_all(h, content) || !FlushFileBuffers(h)) {
        out.error = last_error();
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

bool can_write_over(const std::string& path) {
    if (kind_of(path) != Kind::Regular) return false;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return disk;
}

Error write_over(const std::string& path, std::string_view content, bool& changed) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return Error::NotAFile;
    }
    // From here on the old content may be partly overwritten, even if a later step fails; the
    // returns above leave changed as the caller set it.
    changed = true;
    // The file is not emptied on opening, so SetEndOfFile cuts off the rest of a longer old
    // content: 60 bytes written over 100 leave 60.
    if (!write_all(h, content) || !SetEndOfFile(h) || !FlushFileBuffers(h)) {
        const Error e = last_error();
        CloseHandle(h);
        return e;
    }
    CloseHandle(h);
    return Error::None;
}

Error rename_over(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? Error::None
               : last_error();
}

void remove_file(const std::string& path) { DeleteFileA(path.c_str()); }

// The renames are written through already.
void sync_folder(const std::string& /*folder*/) {}

FolderLock::FolderLock(const std::string& path) : path_(path) {
    // Not shared for deletion: while any game has it open, the name stays.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    OVERLAPPED at{};
    // Waits for another holder to let go, as LOCKFILE_FAIL_IMMEDIATELY is not given. One byte at
    // offset 0 is locked, which works even in an empty file; the destructor must unlock the same
    // range.
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        CloseHandle(h);
        return;
    }
    handle_ = reinterpret_cast<long long>(h);
}

FolderLock::~FolderLock() {
    if (handle_ == -1) return;
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED at{};
    UnlockFileEx(h, 0, 1, 0, &at);
    CloseHandle(h);
    // Refused while another game has it open; the last one removes it.
    DeleteFileA(path_.c_str());
}

namespace {

// Held while the renames run. A closed window or Ctrl-C is handled on a
// thread of its own; it waits here until the renames are done and then lets
// the game end as usual.
SRWLOCK saving = SRWLOCK_INIT;
// Counts the nested HeldSignals. Only the outermost takes and frees the lock, since an SRW lock
// cannot be taken again by the thread that holds it.
int held_depth = 0;

BOOL WINAPI wait_for_save(DWORD) {
    AcquireSRWLockExclusive(&saving);
    ReleaseSRWLockExclusive(&saving);
    return FALSE;
}

}  // namespace

HeldSignals::HeldSignals() {
    if (held_depth++ > 0) return;
    // The lock is taken before the handler is added, so an event that reaches the handler finds it
    // held and waits.
    AcquireSRWLockExclusive(&saving);
    SetConsoleCtrlHandler(wait_for_save, TRUE);
}

HeldSignals::~HeldSignals() {
    if (--held_depth > 0) return;
    ReleaseSRWLockExclusive(&saving);
    SetConsoleCtrlHandler(wait_for_save, FALSE);
}

}  // namespace folder_io

#endif
