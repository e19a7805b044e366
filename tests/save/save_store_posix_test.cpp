// The folder store on what only POSIX folders have: symbolic links,
// permission bits, folders that refuse new files, full disks, pipes and
// devices in place of save files, and signals held over the renames. Each
// refusal is tried in a child process, so that the test itself keeps its
// rights and a blocked read cannot hang the suite.

#include "save/save_store.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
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

TEST_F(FolderTest, AnInterruptedSetIsFinishedThroughALink) {
    fs::create_directory(at("real"));
    put("real/out.txt", "12 3 250");
    fs::create_symlink("real/out.txt", at("outfile.txt"));
    put("Name_hero.txt", "Ivan\r\n");
    // Killed after the marker: the temporary of the link's file is beside
    // the file it names.
    put("real/out.txt.tmp", "13 3 250");
    put("Name_hero.txt.tmp", "Ivan");
    put(pending_set_file, marker_of({"outfile.txt", "Name_hero.txt"}));
    store->recover(all_save_files);
    EXPECT_TRUE(fs::is_symlink(at("outfile.txt")));
    EXPECT_EQ(get("real/out.txt"), "13 3 250");
    EXPECT_EQ(get("Name_hero.txt"), "Ivan");
    EXPECT_FALSE(fs::exists(at("real/out.txt.tmp")));
    expect_no_leftovers();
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
    };
    const std::vector<Row> rows = {
        {"no room for the first file", 3},
        {"room for the files but not for the marker", 30},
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
        EXPECT_EQ(report, failed(SaveProblem::NoSpace, "outfile.txt"));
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
                const std::optional<std::string> content = store->read("Name_hero.txt");
                return std::string(content ? "read something" : "nothing") + "|" +
                       Load_name_hero(*store);
            },
            {false, 5});
        EXPECT_EQ(report, std::string("nothing|")) << "(no report: the read blocked)";
    }
}

TEST(HeldSignals, SignalsWaitUntilTheHoldEnds) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGUSR1}) {
        SCOPED_TRACE(sig);
        const std::optional<std::string> report = in_child([sig] {
            static volatile sig_atomic_t arrived = 0;
            struct sigaction sa {};
            sa.sa_handler = [](int) { arrived = arrived + 1; };
            sigemptyset(&sa.sa_mask);
            ::sigaction(sig, &sa, nullptr);
            std::string seen;
            {
                const folder_io::HeldSignals hold;
                ::kill(::getpid(), sig);
                seen += std::to_string(arrived);
                {
                    const folder_io::HeldSignals inner;
                }
                seen += std::to_string(arrived);  // an inner hold ending releases nothing
            }
            seen += std::to_string(arrived);
            return seen;
        });
        EXPECT_EQ(report, "001");
    }
}
