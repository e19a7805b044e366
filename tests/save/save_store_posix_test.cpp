// The folder store on what only POSIX folders have: symbolic links,
// permission bits, folders that refuse new files, full disks, pipes and
// devices in place of save files, and signals held over the renames. Each
// refusal is tried in a child process, so that the test itself keeps its
// rights and a blocked read cannot hang the suite.

#include "save/save_store.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save/folder_fixture.h"
#include "save/folder_io.h"
#include "save/save_files.h"

using namespace folder_test;

namespace {

unsigned mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The file a name stands for itself, not what a link names.
ino_t inode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

struct ChildOptions {
    bool unprivileged = false;  // as nobody when the tests run as root
    int seconds = 10;           // then it counts as blocked
};

// Runs `body` in a child process and gives what it reports, or nothing when
// it did not finish in time (it is killed then).
std::optional<std::string> in_child(const std::function<std::string()>& body,
                                    ChildOptions options = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (options.unprivileged && ::geteuid() == 0 &&
            (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const std::string report = body();
        if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    bool done = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    while (!done) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        struct pollfd p {fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) done = true;
        else report.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (!done) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!done) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child ended with status " + std::to_string(status);
    return report;
}

}  // namespace

TEST_F(FolderTest, ASymlinkedSaveFileIsWrittenThroughToItsTarget) {
    struct Row {
        const char* what;
        std::string link_to;  // what outfile.txt points at
        std::string target;   // the file that must end up with the content
        bool target_exists;
    };
    fs::create_directory(at("real"));
    const std::vector<Row> rows = {
        {"relative link into a folder", "real/out.txt", at("real/out.txt"), true},
        {"absolute link", at("real/abs.txt"), at("real/abs.txt"), true},
        {"link to a link", "hop.txt", at("real/chained.txt"), true},
        {"link to a file not there yet", "real/new.txt", at("real/new.txt"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove(at("outfile.txt"));
        fs::remove(at("hop.txt"));
        if (row.link_to == "hop.txt") fs::create_symlink("real/chained.txt", at("hop.txt"));
        if (row.target_exists) {
            std::ofstream(row.target) << "12 3 250";
        }
        fs::create_symlink(row.link_to, at("outfile.txt"));
        put("Name_hero.txt", "Ivan\r\n");

        EXPECT_EQ(describe(store->commit({{"outfile.txt", "13 3 250"}, {"Name_hero.txt", "Ivan"}})),
                  "saved");

        EXPECT_TRUE(fs::is_symlink(at("outfile.txt")));
        EXPECT_EQ(fs::read_symlink(at("outfile.txt")).string(), row.link_to);
        std::ifstream in(row.target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "13 3 250");
        EXPECT_EQ(get("Name_hero.txt"), "Ivan");
        expect_no_leftovers();
        EXPECT_FALSE(fs::exists(row.target + ".tmp"));
    }
}

// Killed after the marker, with a save file that is a link: the next start
// acts on nothing a link reaches, so it undoes the set instead of finishing
// it through the link.
TEST_F(FolderTest, AnInterruptedSetWithALinkIsUndoneAtStartUp) {
    fs::create_directory(at("real"));
    put("real/out.txt", "12 3 250");
    fs::create_symlink("real/out.txt", at("outfile.txt"));
    put("Name_hero.txt", "Ivan\r\n");
    put("outfile.txt.tmp", "13 3 250");
    put("outfile.txt.old", "12 3 250");
    put("Name_hero.txt.tmp", "Ivan");
    put("Name_hero.txt.old", "Ivan\r\n");
    put(pending_set_file, marker_of({"outfile.txt", "Name_hero.txt"}));
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    EXPECT_TRUE(fs::is_symlink(at("outfile.txt")));
    EXPECT_EQ(get("real/out.txt"), "12 3 250");
    EXPECT_EQ(get("Name_hero.txt"), "Ivan\r\n");
    expect_no_leftovers();
    EXPECT_EQ(entries(), (std::set<std::string>{"outfile.txt", "Name_hero.txt", "real"}));
}

// Save files that are links out of the folder, with names beside their
// targets that look like the store's own: neither the start-up nor a save
// makes, renames or removes anything outside the folder.
TEST_F(FolderTest, NothingOutsideTheFolderIsTouchedThroughALink) {
    struct Row {
        const char* what;
        bool marker;        // a complete marker naming outfile.txt
        bool own_temporary; // outfile.txt.tmp in the folder too
    };
    const std::vector<Row> rows = {
        {"a stranger's file beside the target", false, false},
        {"and a marker naming the linked file", true, false},
        {"and a temporary of the linked file in the folder", true, true},
    };
    const std::string outside = dir + "-outside";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& e : entries()) fs::remove_all(at(e));
        fs::remove_all(outside);
        fs::create_directory(outside);
        std::ofstream(outside + "/victim") << "12 3 250";
        std::ofstream(outside + "/victim.tmp") << "not the game's";
        std::ofstream(outside + "/victim.old") << "not the game's either";
        fs::create_symlink(outside + "/victim", at("outfile.txt"));
        put("Name_hero.txt", "Ivan\r\n");
        if (row.marker) put(pending_set_file, marker_of({"outfile.txt", "Name_hero.txt"}));
        if (row.own_temporary) put("outfile.txt.tmp", "1 1 1");

        EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
        const auto read_out = [&](const std::string& n) {
            std::ifstream in(outside + "/" + n, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(read_out("victim"), "12 3 250");
        EXPECT_EQ(read_out("victim.tmp"), "not the game's");
        EXPECT_EQ(read_out("victim.old"), "not the game's either");
        expect_no_leftovers();

        // A save writes through the link and leaves the strangers alone.
        EXPECT_EQ(describe(store->commit({{"outfile.txt", "13 3 250"}, {"Name_hero.txt", "Ivan"}})),
                  "saved");
        EXPECT_EQ(read_out("victim"), "13 3 250");
        EXPECT_EQ(read_out("victim.tmp"), "not the game's");
        EXPECT_EQ(read_out("victim.old"), "not the game's either");
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(outside)) names.insert(e.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"victim", "victim.tmp", "victim.old"}));
        expect_no_leftovers();
    }
    fs::remove_all(outside);
}

TEST_F(FolderTest, AReplacedFileKeepsItsPermissionBits) {
    for (const unsigned mode : {0600u, 0640u, 0604u, 0444u, 0755u, 0666u}) {
        SCOPED_TRACE(mode);
        put_set(old_set);
        put("DeadFile.txt", "2");
        ::chmod(at("outfile.txt").c_str(), mode);
        ::chmod(at("DeadFile.txt").c_str(), mode);
        EXPECT_EQ(describe(store->commit(new_set)), "saved");
        EXPECT_EQ(describe(store->write("DeadFile.txt", "3")), "saved");
        EXPECT_EQ(mode_of(at("outfile.txt")), mode);
        EXPECT_EQ(mode_of(at("DeadFile.txt")), mode);
        EXPECT_EQ(get("outfile.txt"), "13 3 250");
        EXPECT_EQ(get("DeadFile.txt"), "3");
    }
}

TEST_F(FolderTest, ANewFileGetsTheUsualBitsAndALinkedFileItsOwn) {
    const mode_t before = ::umask(022);
    EXPECT_EQ(describe(store->write("DeadFile.txt", "0")), "saved");
    ::umask(before);
    EXPECT_EQ(mode_of(at("DeadFile.txt")), 0644u);
    // Through a link: the bits of the file it names.
    put("elsewhere.txt", "1");
    ::chmod(at("elsewhere.txt").c_str(), 0620);
    fs::create_symlink("elsewhere.txt", at("text_setting.txt"));
    EXPECT_EQ(describe(store->write("text_setting.txt", "0")), "saved");
    EXPECT_EQ(mode_of(at("elsewhere.txt")), 0620u);
}

// A folder that refuses new files, with save files that may be written.
TEST_F(FolderTest, AReadOnlyFolderWithWritableFilesIsWrittenInPlace) {
    put_set(old_set);
    for (const auto& f : old_set) ::chmod(at(f.first).c_str(), 0666);
    const ino_t inode = inode_of(at("outfile.txt"));
    ::chmod(dir.c_str(), 0555);
    const std::optional<std::string> report =
        in_child([&] { return describe(store->commit(new_set)); }, {true});
    ::chmod(dir.c_str(), 0777);
    EXPECT_EQ(report, "saved");
    expect_set(new_set);
    expect_no_leftovers();
    EXPECT_EQ(inode_of(at("outfile.txt")), inode);  // the same file, written over
}

TEST_F(FolderTest, AReadOnlyFolderFailsTheSetWhenAFileCannotTakeItsContent) {
    struct Row {
        const char* what;
        std::string missing;    // a file of the set that is not there
        std::string read_only;  // a file of the set that may not be written
    };
    const std::vector<Row> rows = {
        {"a file of the set missing", "outdop_inv.txt", ""},
        {"a file of the set read-only", "", "outeqipment.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::chmod(dir.c_str(), 0777);
        for (const std::string& e : entries()) fs::remove(at(e));
        put_set(old_set);
        for (const auto& f : old_set) ::chmod(at(f.first).c_str(), 0666);
        if (!row.missing.empty()) fs::remove(at(row.missing));
        if (!row.read_only.empty()) ::chmod(at(row.read_only).c_str(), 0444);
        ::chmod(dir.c_str(), 0555);
        const std::optional<std::string> report =
            in_child([&] { return describe(store->commit(new_set)); }, {true});
        ::chmod(dir.c_str(), 0777);
        const std::string file = row.missing.empty() ? row.read_only : row.missing;
        EXPECT_EQ(report, failed(SaveProblem::NoPermission, file));
        // None of the others was touched either.
        for (const auto& [name, content] : old_set)
            if (name != row.missing) {
                EXPECT_EQ(get(name), content) << name;
            }
        expect_no_leftovers();
    }
}

TEST_F(FolderTest, AFullDiskFailsTheSetAndKeepsTheOldOne) {
    struct Row {
        const char* what;
        rlim_t limit;  // the largest file the child may write
        const char* named;  // the file the failure names
    };
    const std::vector<Row> rows = {
        {"no room for the first file", 3, "outfile.txt"},
        {"room for the files but not for the marker", 30, pending_set_file},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        put_set(old_set);
        const std::optional<std::string> report = in_child([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim {row.limit, row.limit};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            return describe(store->commit(new_set));
        });
        EXPECT_EQ(report, failed(SaveProblem::NoSpace, row.named));
        expect_set(old_set);
        expect_no_leftovers();
    }
}

TEST_F(FolderTest, ANameTakenByAnythingButAFileFailsTheWholeSet) {
    struct Row {
        const char* what;
        std::string file;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Row> rows = {
        {"a folder", "outinventar.txt", [](const std::string& p) { fs::create_directory(p); }},
        {"a pipe", "Name_hero.txt", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
        {"a link to a device", "outdop_inv.txt",
         [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& e : entries()) fs::remove_all(at(e));
        put_set(old_set);
        fs::remove(at(row.file));
        row.make(at(row.file));
        const std::optional<std::string> report =
            in_child([&] { return describe(store->commit(new_set)); });
        EXPECT_EQ(report, failed(SaveProblem::NotAFile, row.file));
        for (const auto& [name, content] : old_set)
            if (name != row.file) {
                EXPECT_EQ(get(name), content) << name;
            }
        expect_no_leftovers();
    }
}

TEST_F(FolderTest, ASavePathThatIsNoRegularFileReadsAsNothingAtOnce) {
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Row> rows = {
        {"a pipe nobody writes to", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
        {"a link to a pipe",
         [this](const std::string& p) {
             ::mkfifo(at("pipe").c_str(), 0666);
             fs::create_symlink("pipe", p);
         }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a link to an endless device",
         [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to the terminal", [](const std::string& p) { fs::create_symlink("/dev/tty", p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& e : entries()) fs::remove_all(at(e));
        row.make(at("Name_hero.txt"));
        const std::optional<std::string> report = in_child(
            [&] {
                const std::optional<std::string> content = store->read("Name_hero.txt").content;
                return std::string(content ? "read something" : "nothing") + "|" +
                       Load_name_hero(*store);
            },
            {false, 5});
        EXPECT_EQ(report, std::string("nothing|")) << "(no report: the read blocked)";
    }
}

// A file of the set that refuses to be replaced, at every place in the set:
// the files before it get their old content back, so the whole old set
// stands and nothing of the save is left. In a sticky folder a file of
// another user refuses (the save runs as that other user then); so does a
// file marked immutable.
TEST_F(FolderTest, AFileThatRefusesToBeReplacedAnywhereInTheSetKeepsTheWholeOldSet) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own files as two users";
    for (std::size_t refusing = 0; refusing < old_set.size(); ++refusing) {
        const std::string name = old_set[refusing].first;
        SCOPED_TRACE("sticky folder, foreign " + name);
        for (const std::string& e : entries()) fs::remove(at(e));
        ::chmod(dir.c_str(), 01777);
        put_set(old_set);
        for (const auto& f : old_set) {
            if (f.first == name) continue;
            ASSERT_EQ(::chown(at(f.first).c_str(), 65534, 65534), 0);
        }
        ::chmod(at(name).c_str(), 0644);
        const std::optional<std::string> report =
            in_child([&] { return describe(store->commit(new_set)); }, {true});
        EXPECT_EQ(report, failed(SaveProblem::NoPermission, name));
        expect_set(old_set);
        expect_no_leftovers();
        EXPECT_EQ(entries().size(), old_set.size());
    }
    // A new game resets the checkpoint and the death counter together.
    for (const std::string& e : entries()) fs::remove(at(e));
    put("outfile.txt", "7 2 100");
    put("DeadFile.txt", "5");
    ASSERT_EQ(::chown(at("outfile.txt").c_str(), 65534, 65534), 0);
    EXPECT_EQ(in_child([&] { return describe(NewGame(*store)); }, {true}),
              failed(SaveProblem::NoPermission, "DeadFile.txt"));
    EXPECT_EQ(get("outfile.txt"), "7 2 100");
    EXPECT_EQ(get("DeadFile.txt"), "5");
    expect_no_leftovers();
    ::chmod(dir.c_str(), 0777);

    for (std::size_t refusing = 0; refusing < old_set.size(); ++refusing) {
        const std::string name = old_set[refusing].first;
        SCOPED_TRACE("immutable " + name);
        for (const std::string& e : entries()) fs::remove(at(e));
        put_set(old_set);
        const int fd = ::open(at(name).c_str(), O_RDONLY);
        int flags = 0;
        const bool marked = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                            (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        const SaveResult result = marked ? store->commit(new_set) : SaveResult{};
        if (marked) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
        if (!marked) GTEST_SKIP() << "the file system here takes no immutable flag";
        EXPECT_EQ(describe(result), failed(SaveProblem::NoPermission, name));
        expect_set(old_set);
        expect_no_leftovers();
    }
}

// A save file that is a link, replaced through it, and a later file of the
// set that refuses: the linked file gets its old content back through the
// link, the link stays a link, and its copy goes with the rest of the save.
TEST_F(FolderTest, ALinkedFileIsPutBackThroughItsLinkWhenALaterFileRefuses) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own files as two users";
    ::chmod(dir.c_str(), 01777);
    fs::create_directory(at("real"));
    put_set(old_set);
    fs::remove(at("outfile.txt"));
    put("real/out.txt", "12 3 250");
    fs::create_symlink("real/out.txt", at("outfile.txt"));
    ASSERT_EQ(::chown(at("real").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(at("real/out.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::lchown(at("outfile.txt").c_str(), 65534, 65534), 0);
    // Every file but the last is the player's; the last is another user's.
    for (std::size_t i = 1; i + 1 < old_set.size(); ++i)
        ASSERT_EQ(::chown(at(old_set[i].first).c_str(), 65534, 65534), 0);
    const std::string refusing = old_set.back().first;
    ::chmod(at(refusing).c_str(), 0644);

    const std::optional<std::string> report =
        in_child([&] { return describe(store->commit(new_set)); }, {true});
    EXPECT_EQ(report, failed(SaveProblem::NoPermission, refusing));
    EXPECT_TRUE(fs::is_symlink(at("outfile.txt")));
    expect_set(old_set);
    EXPECT_EQ(get("real/out.txt"), "12 3 250");
    expect_no_leftovers();
    std::set<std::string> expected{"real"};
    for (const auto& f : old_set) expected.insert(f.first);
    EXPECT_EQ(entries(), expected);
    ::chmod(dir.c_str(), 0777);
}

// Killed with part of the set renamed, in a sticky folder where a file of
// the rest refuses: the next start cannot finish the set, so it undoes it.
TEST_F(FolderTest, ASetTheStartCannotFinishIsUndone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own files as two users";
    ::chmod(dir.c_str(), 01777);
    for (std::size_t i = 0; i < new_set.size(); ++i) {
        const auto& [name, content] = new_set[i];
        put(name + ".old", old_set[i].second);
        if (i < 2) {
            put(name, content);
        } else {
            put(name, old_set[i].second);
            put(name + ".tmp", content);
        }
    }
    put(pending_set_file, marker_of(names_of(new_set)));
    for (const std::string& e : entries()) {
        if (e == "outeqipment.txt") continue;
        ASSERT_EQ(::chown(at(e).c_str(), 65534, 65534), 0);
    }
    ::chmod(at("outeqipment.txt").c_str(), 0644);
    EXPECT_EQ(in_child([&] { return describe(store->recover(all_save_files)); },
                       {true}),
              "saved");
    ::chmod(dir.c_str(), 0777);
    expect_set(old_set);
    expect_no_leftovers();
    EXPECT_EQ(entries().size(), old_set.size());
}

// Files far larger than memory, made sparse: a load and the start-up read
// only their first bytes, and take them as damaged.
TEST_F(FolderTest, AHugeFileIsReadOnlyAsFarAsItsLimit) {
    const auto huge = [this](const std::string& name, const std::string& start) {
        put(name, start);
        std::error_code ec;
        fs::resize_file(at(name), std::uintmax_t{8} << 30, ec);
        return !ec;
    };
    if (!huge("Name_hero.txt", "Ivan ") || !huge("outfile.txt", "5 2 100 ") ||
        !huge(pending_set_file, marker_of({"outfile.txt"})))
        GTEST_SKIP() << "no sparse files here";
    put("outfile.txt.tmp", "6 2 100");
    const std::optional<std::string> read =
        folder_io::system_files().read(at("Name_hero.txt"), 100).content;
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 101u);
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    EXPECT_FALSE(fs::exists(at(pending_set_file)));
    EXPECT_FALSE(fs::exists(at("outfile.txt.tmp")));
    EXPECT_EQ(Load_name_hero(*store), "");
    EXPECT_EQ(Load_et(*store), 0);
    EXPECT_EQ(fs::file_size(at("outfile.txt")), std::uintmax_t{8} << 30);
}

namespace {

// Whether the process waits for a lock (/proc/locks shows its waiters).
bool waits_for_a_lock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string id = " " + std::to_string(pid) + " ";
    while (std::getline(locks, line))
        if (line.find("->") != std::string::npos && line.find(id) != std::string::npos) return true;
    return false;
}

}  // namespace

// Another game saving in the same folder holds the lock: a save waits for
// it, touching nothing, says once that it waits, and goes on once the lock
// is let go.
TEST_F(FolderTest, ASaveWaitsForTheLockOfAnotherGame) {
    put_set(old_set);
    const int held = ::open(at(lock_file).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(held);  // the lock stays the parent's alone
        bool told = false;
        store->on_lock_wait([&told] { told = true; });
        const bool failed = store->commit(new_set).has_value();
        ::_exit(failed ? 1 : told ? 0 : 2);
    }
    while (!waits_for_a_lock(pid)) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the save did not wait";
        ::sched_yield();
    }
    expect_set(old_set);
    expect_no_leftovers();
    ::unlink(at(lock_file).c_str());
    ::close(held);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    expect_set(new_set);
    expect_no_leftovers();
    EXPECT_FALSE(fs::exists(at(lock_file)));
}

TEST(HeldSignals, SignalsWaitUntilTheHoldEnds) {
    // Every signal that would end the game waits, not only the usual ones:
    // a profiler's timer and a real-time signal as much as Ctrl-C.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGUSR1, SIGPROF, SIGRTMIN + 2}) {
        SCOPED_TRACE(sig);
        const std::optional<std::string> report = in_child([sig] {
            static volatile sig_atomic_t arrived = 0;
            struct sigaction sa {};
            sa.sa_handler = [](int) { arrived = arrived + 1; };
            sigemptyset(&sa.sa_mask);
            ::sigaction(sig, &sa, nullptr);
            std::string seen;
            {
                const std::unique_ptr<folder_io::Held> hold = folder_io::system_files().hold_signals();
                ::kill(::getpid(), sig);
                seen += std::to_string(arrived);
                {
                    const std::unique_ptr<folder_io::Held> inner = folder_io::system_files().hold_signals();
                }
                seen += std::to_string(arrived);  // an inner hold ending releases nothing
            }
            seen += std::to_string(arrived);
            return seen;
        });
        EXPECT_EQ(report, "001");
    }
}

// A lock file that is no regular file of the folder locks nothing: the save
// names it and writes nothing, and two games never save unlocked.
TEST_F(FolderTest, ALockFileThatIsNoFileIsNamedAndNothingIsSaved) {
    struct Row {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Row> rows = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a link to a file elsewhere",
         [this](const std::string& p) {
             put("elsewhere", "keep");
             fs::create_symlink("elsewhere", p);
         }},
        {"a dangling link", [](const std::string& p) { fs::create_symlink("nowhere", p); }},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
        {"a socket",
         [](const std::string& p) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
             ::close(s);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::string& e : entries()) fs::remove_all(at(e));
        put_set(old_set);
        row.make(at(lock_file));
        const std::optional<std::string> report =
            in_child([&] { return describe(store->commit(new_set)); }, {false, 5});
        EXPECT_EQ(report, failed(SaveProblem::NotAFile, lock_file));
        expect_set(old_set);
        expect_no_leftovers();
        if (fs::exists(at("elsewhere"))) {
            EXPECT_EQ(get("elsewhere"), "keep");
        }
    }
}

// In a sticky folder, a temporary, copy or marker that another user left
// under the game's own names cannot be removed: the save names it.
TEST_F(FolderTest, AForeignFileUnderAnOwnNameInAStickyFolderIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own files as two users";
    struct Row {
        std::string name;
        std::string failure;
    };
    const std::vector<Row> rows = {
        {"outfile.txt.tmp", failed(SaveProblem::Taken, "outfile.txt.tmp")},
        {"outeqipment.txt.tmp", failed(SaveProblem::Taken, "outeqipment.txt.tmp")},
        {"Name_hero.txt.old", failed(SaveProblem::Taken, "Name_hero.txt.old")},
        {"save_set.pending", failed(SaveProblem::NoPermission, pending_set_file)},
        {"save_set.pending.tmp", failed(SaveProblem::Taken, pending_set_file)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& e : entries()) fs::remove_all(at(e));
        ::chmod(dir.c_str(), 01777);
        put_set(old_set);
        for (const auto& f : old_set) ASSERT_EQ(::chown(at(f.first).c_str(), 65534, 65534), 0);
        put(row.name, "not the game's");  // root's
        const std::optional<std::string> report =
            in_child([&] { return describe(store->commit(new_set)); }, {true});
        EXPECT_EQ(report, row.failure);
        expect_set(old_set);
        EXPECT_EQ(get(row.name), "not the game's");
    }
    ::chmod(dir.c_str(), 0777);
}

// A save file that is there but cannot be read is never replaced (its old
// content could not be put back), and a load sees it as unreadable, not
// missing.
TEST_F(FolderTest, AFileThatCannotBeReadIsNeverReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to read as another user";
    put_set(old_set);
    ::chmod(dir.c_str(), 0777);
    for (const auto& f : old_set) ASSERT_EQ(::chown(at(f.first).c_str(), 65534, 65534), 0);
    ::chmod(at("Name_hero.txt").c_str(), 0200);  // its owner may write it, not read it
    const std::optional<std::string> report = in_child(
        [&] {
            const StoredFile read = store->read("Name_hero.txt");
            return std::string(read.unreadable ? "unreadable" : read.content ? "read" : "missing") +
                   "|" + describe(store->commit(new_set));
        },
        {true});
    EXPECT_EQ(report, "unreadable|" + failed(SaveProblem::NoPermission, "Name_hero.txt"));
    ::chmod(at("Name_hero.txt").c_str(), 0644);
    expect_set(old_set);
    expect_no_leftovers();
}

// Links planted under the game's own names for temporaries, copies and
// markers are never followed at start-up: what they name stays as it was,
// a linked marker is not obeyed, and the next save goes through.
TEST_F(FolderTest, ALinkUnderAnOwnNameIsNeverFollowedAtStartUp) {
    const fs::path outside = fs::path(dir).parent_path() / (fs::path(dir).filename().string() + "-outside");
    fs::create_directory(outside);
    const auto outside_file = [&](const std::string& n) { return (outside / n).string(); };
    {
        std::ofstream(outside_file("victim")) << "precious";
        std::ofstream(outside_file("marker")) << marker_of(names_of(new_set));
    }
    put_set(old_set);
    for (const auto& f : new_set) put(f.first + ".tmp", f.second);  // a set that could be finished
    fs::create_symlink(outside_file("victim"), at("outfile.txt.old"));
    fs::create_symlink(outside_file("victim"), at("Name_hero.txt.tmp.x"));
    fs::create_symlink(outside_file("victim"), at("DeadFile.txt.tmp"));
    fs::create_symlink(outside_file("marker"), at(pending_set_file));
    fs::create_symlink(outside_file("marker"), at(undo_set_file));
    EXPECT_EQ(describe(store->recover(all_save_files)), "saved");
    expect_set(old_set);  // the linked marker was not obeyed
    std::ifstream victim(outside_file("victim"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    EXPECT_TRUE(fs::exists(outside_file("marker")));
    EXPECT_EQ(describe(store->commit(new_set)), "saved");
    expect_set(new_set);
    std::ifstream again(outside_file("victim"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "precious");
    fs::remove_all(outside);
}
