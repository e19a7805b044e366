// A checkpoint cut off at every one of its steps, and the start-up that
// follows cut off at every one of its own, on a real folder and on the
// page's storage: whatever happens, the next start that runs to its end
// leaves the whole old checkpoint or the whole new one, and nothing else in
// the folder. A save that says it worked left the new set; one that says the
// old set is whole left the old one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "save/faulty_files.h"
#include "save/folder_fixture.h"
#include "save/item_files.h"
#include "save/save_files.h"
#include "save/save_store.h"
#include "save/set_marker.h"

namespace {

namespace fs = std::filesystem;
using faulty::Conditions;
using faulty::Cut;
using faulty::Killed;
using faulty::Plan;
using folder_test::new_set;
using folder_test::old_set;
using Contents = std::map<std::string, std::string>;

// One game started on the folder, with its own faults.
class Game {
public:
    virtual ~Game() = default;
    virtual DirectoryStore& store() = 0;
    virtual int count() const = 0;
    virtual const std::vector<std::string>& log() const = 0;
};

// A folder in which games are started and killed.
class Stage {
public:
    virtual ~Stage() = default;
    virtual const char* name() const = 0;
    // Whether a write can be cut off halfway (a disk: yes; the page's
    // storage writes each item whole).
    virtual bool writes_tear() const = 0;
    virtual void put(const Contents& files) = 0;
    virtual Contents contents() = 0;
    virtual std::unique_ptr<Game> start(const Plan& plan, const Conditions& conditions) = 0;
};

// A real folder, through this system's own file operations.
class DiskStage final : public Stage {
public:
    DiskStage() {
        // In memory where the system has such a folder: the matrix makes
        // tens of thousands of files.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::random_device rd;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const fs::path p = base / ("tq-matrix-" + std::to_string(rd()) + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(p, ec)) dir_ = p.string();
        }
    }
    ~DiskStage() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ready() const { return !dir_.empty(); }
    std::string at(const std::string& name) const { return (fs::path(dir_) / name).string(); }

    const char* name() const override { return "a folder"; }
    bool writes_tear() const override { return true; }
    void put(const Contents& files) override {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        for (const auto& [name, content] : files) {
            std::ofstream out(at(name), std::ios::binary | std::ios::trunc);
            out << content;
        }
    }
    Contents contents() override {
        Contents all;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::ifstream in(e.path(), std::ios::binary);
            all[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    std::unique_ptr<Game> start(const Plan& plan, const Conditions& conditions) override {
        return std::make_unique<DiskGame>(dir_, plan, conditions);
    }

private:
    class DiskGame final : public Game {
    public:
        DiskGame(const std::string& dir, const Plan& plan, const Conditions& conditions)
            : files_(folder_io::system_files(), plan, conditions), store_(dir, files_) {}
        DirectoryStore& store() override { return store_; }
        int count() const override { return files_.count(); }
        const std::vector<std::string>& log() const override { return files_.log; }

    private:
        faulty::FaultyFiles files_;
        DirectoryStore store_;
    };
    std::string dir_;
};

// The page's storage: items set and removed whole, one step at a time.
class PageStage final : public Stage {
public:
    const char* name() const override { return "the page's storage"; }
    bool writes_tear() const override { return false; }
    void put(const Contents& files) override { items_.items = files; }
    Contents contents() override { return items_.items; }
    std::unique_ptr<Game> start(const Plan& plan, const Conditions& conditions) override {
        return std::make_unique<PageGame>(items_, plan, conditions);
    }

private:
    class PageGame final : public Game {
    public:
        PageGame(faulty::MemoryItems& items, const Plan& plan, const Conditions& conditions)
            : storage_(items, plan.kill_at, plan.fail_at,
                       conditions.disk_full ? std::optional<std::size_t>(0) : conditions.quota),
              files_(storage_),
              store_(".", files_) {}
        DirectoryStore& store() override { return store_; }
        int count() const override { return storage_.count(); }
        const std::vector<std::string>& log() const override { return storage_.log; }

    private:
        faulty::FaultyItems storage_;
        folder_io::ItemFiles files_;
        DirectoryStore store_;
    };
    faulty::MemoryItems items_;
};

Contents as_contents(const FileList& set) { return Contents(set.begin(), set.end()); }

// Which of the two sets the folder holds, or what is wrong with it.
std::string verdict(const Contents& now) {
    std::string wrong;
    for (const auto& [name, content] : now) {
        (void)content;
        if (std::find(all_save_files.begin(), all_save_files.end(), name) == all_save_files.end())
            wrong += " stray " + name + ";";
    }
    const auto holds = [&](const FileList& set) {
        for (const auto& [name, content] : set) {
            const auto it = now.find(name);
            if (it == now.end() || it->second != content) return false;
        }
        return true;
    };
    const std::string which = holds(old_set) ? "old" : holds(new_set) ? "new" : "mixed";
    return which + wrong;
}

struct Scenario {
    const char* what;
    Conditions conditions;
};

// The lasting conditions, in the stage's own paths.
std::vector<Scenario> scenarios_for(Stage& stage, DiskStage* disk) {
    const auto path = [&](const char* name) { return disk ? disk->at(name) : std::string(name); };
    std::vector<Scenario> all;
    all.push_back({"nothing in the way", {}});
    all.push_back({"a full disk", {{}, {}, true, {}}});
    if (!disk) {
        // A quota that runs out at each stage of a checkpoint: with the
        // temporaries, with the copies, with the marker, with the undo marker.
        std::size_t olds = 0, news = 0;
        for (const auto& f : old_set) olds += f.second.size();
        for (const auto& f : new_set) news += f.second.size();
        for (const std::size_t room : {olds + news / 2, olds + news + olds / 2, olds + news + olds + 200,
                                       olds + news + olds + 500, olds + news + olds + 800}) {
            Conditions c;
            c.quota = room;
            all.push_back({"a quota that runs out", c});
        }
    }
    if (disk) {
        all.push_back({"the first file refuses", {{path("outfile.txt")}, {}, false, {}}});
        all.push_back({"the last file refuses", {{path("outdop_inv.txt")}, {}, false, {}}});
        all.push_back({"a full disk and the last file refuses", {{path("outdop_inv.txt")}, {}, true, {}}});
        all.push_back({"no rename onto the third file, which takes it in place",
                       {{}, {path("outeqipment.txt")}, false, {}}});
    }
    (void)stage;
    return all;
}

// Plays a checkpoint in one game, then start-ups in games of their own; the
// last start-up runs without faults. Returns what is wrong, or nothing.
class Matrix {
public:
    Matrix(Stage& stage, const Scenario& scenario) : stage_(stage), scenario_(scenario) {}

    int commit_steps(const Plan& plan) {
        stage_.put(as_contents(old_set));
        const std::unique_ptr<Game> g = stage_.start(plan, scenario_.conditions);
        try {
            (void)g->store().commit(new_set);
        } catch (const Killed&) {
        }
        return g->count();
    }

    // The checkpoint with its plan; then for each step of the start-up after
    // it, a start-up killed there; each followed by a start-up that runs to
    // its end.
    void play(const Plan& plan, const std::string& where, bool kill_the_recovery) {
        stage_.put(as_contents(old_set));
        bool killed = false;
        SaveResult result;
        {
            const std::unique_ptr<Game> g = stage_.start(plan, scenario_.conditions);
            try {
                result = g->store().commit(new_set);
            } catch (const Killed&) {
                killed = true;
            }
        }
        if (!killed) {
            const std::string held = verdict(stage_.contents()).substr(0, 3);
            if (!result && held != "new") fail(where + ": the save said it worked and left " + held);
            if (result && result->old_files_whole && held != "old")
                fail(where + ": the save said the old set is whole and left " + held);
        }
        const Contents after_commit = stage_.contents();
        for (int m = 0;; ++m) {
            stage_.put(after_commit);
            bool recovery_killed = false;
            if (kill_the_recovery) {
                Plan cut;
                cut.kill_at = m;
                const std::unique_ptr<Game> g = stage_.start(cut, scenario_.conditions);
                try {
                    (void)g->store().recover(all_save_files);
                } catch (const Killed&) {
                    recovery_killed = true;
                }
            }
            const std::unique_ptr<Game> last = stage_.start(Plan{}, scenario_.conditions);
            const SaveResult settled = last->store().recover(all_save_files);
            const std::string v = verdict(stage_.contents());
            const std::string at = where + (kill_the_recovery ? ", start-up killed at step " + std::to_string(m) : "");
            if (settled) fail(at + ": the next start could not settle the set (" + settled->file + ")");
            if (v != "old" && v != "new") fail(at + ": " + v);
            ++runs_;
            if (!recovery_killed) break;
        }
    }

    void fail(const std::string& what) {
        if (faults_.size() < 10) faults_.push_back(what);
        ++fault_count_;
    }

    std::vector<std::string> faults_;
    int fault_count_ = 0;
    int runs_ = 0;

private:
    Stage& stage_;
    const Scenario& scenario_;
};

std::string step_name(int n, Cut how) {
    return "step " + std::to_string(n) + (how == Cut::Midway ? " (halfway)" : "");
}

// The Windows suites run under Wine, where every file operation costs a
// round trip to its server: there the disk gets the kills alone, before
// each step, and the faults are left to the other runs.
#if defined(_WIN32)
constexpr bool every_fault = false;
#else
constexpr bool every_fault = true;
#endif

void run_matrix(Stage& stage, DiskStage* disk) {
    for (const Scenario& sc : scenarios_for(stage, disk)) {
        SCOPED_TRACE(std::string(stage.name()) + ", " + sc.what);
        Matrix m(stage, sc);
        const int steps = m.commit_steps(Plan{});
        ASSERT_GT(steps, 0);
        std::vector<Cut> cuts{Cut::Before};
        const bool faults = every_fault || !disk;
        if (stage.writes_tear() && faults) cuts.push_back(Cut::Midway);
        for (int n = 0; n <= steps; ++n) {
            for (const Cut how : cuts) {
                // Killed at step n, then a start-up killed at each of its steps.
                Plan kill;
                kill.kill_at = n;
                kill.kill_how = how;
                m.play(kill, "killed at " + step_name(n, how), true);
                if (!faults) continue;
                // Step n fails, and the save goes on to its end or is
                // killed at any later step.
                Plan fault;
                fault.fail_at = n;
                fault.fail_how = how;
                const int after_fault = m.commit_steps(fault);
                m.play(fault, "failed at " + step_name(n, how), true);
                for (int k = n + 1; k < after_fault; ++k) {
                    Plan both = fault;
                    both.kill_at = k;
                    m.play(both, "failed at " + step_name(n, how) + ", killed at step " + std::to_string(k), false);
                }
            }
        }
        EXPECT_EQ(m.fault_count_, 0) << "in " << m.runs_ << " runs; the first:\n"
                                     << [&] {
                                            std::string all;
                                            for (const std::string& f : m.faults_) all += f + "\n";
                                            return all;
                                        }();
    }
}

TEST(SaveCrashMatrix, EveryCutOfACheckpointAndOfItsRecoveryLeavesAWholeSetOnDisk) {
    DiskStage disk;
    ASSERT_TRUE(disk.ready());
    run_matrix(disk, &disk);
}

TEST(SaveCrashMatrix, EveryCutOfACheckpointAndOfItsRecoveryLeavesAWholeSetInThePage) {
    PageStage page;
    run_matrix(page, nullptr);
}

// The order of a checkpoint's steps, as the file operations saw them: every
// temporary and copy is written (each on the disk as it is written) and the
// folder's entries put on the disk before the marker; the marker is on the
// disk before the first file is replaced.
TEST(SaveCrashMatrix, EveryFileIsOnTheDiskBeforeTheMarkerAndTheMarkerBeforeAnyRename) {
    DiskStage disk;
    ASSERT_TRUE(disk.ready());
    disk.put(as_contents(old_set));
    const std::unique_ptr<Game> g = disk.start(Plan{}, Conditions{});
    ASSERT_FALSE(g->store().commit(new_set).has_value());
    const std::vector<std::string>& log = g->log();
    const auto first = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const auto last = [&](const std::string& prefix) {
        int at = -1;
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) at = static_cast<int>(i);
        return at;
    };
    const int marker_written = first("write " + disk.at(pending_set_file) + temp_suffix);
    const int marker_in_place = first("rename " + disk.at(pending_set_file) + temp_suffix + " ");
    ASSERT_GE(marker_written, 0);
    ASSERT_GT(marker_in_place, marker_written);
    int last_file = -1;
    for (const auto& [name, content] : new_set) {
        (void)content;
        const int tmp = first("write " + disk.at(name) + temp_suffix);
        const int old = first("write " + disk.at(name) + old_suffix);
        ASSERT_GE(tmp, 0) << name;
        ASSERT_GE(old, 0) << name;
        last_file = std::max({last_file, tmp, old});
    }
    ASSERT_LT(last_file, marker_written);
    bool synced_before_marker = false;
    for (int i = last_file + 1; i < marker_written; ++i)
        synced_before_marker = synced_before_marker || log[static_cast<std::size_t>(i)].rfind("sync ", 0) == 0;
    EXPECT_TRUE(synced_before_marker) << "the folder's new names are not on the disk before the marker";
    const int first_replace = first("rename " + disk.at("outfile.txt") + temp_suffix + " ");
    ASSERT_GT(first_replace, marker_in_place);
    bool synced_before_replace = false;
    for (int i = marker_in_place + 1; i < first_replace; ++i)
        synced_before_replace = synced_before_replace || log[static_cast<std::size_t>(i)].rfind("sync ", 0) == 0;
    EXPECT_TRUE(synced_before_replace) << "the marker is not on the disk before the first rename";
    // The marker goes only after every file is replaced, and before any
    // temporary or copy is removed.
    const int marker_gone = first("remove " + disk.at(pending_set_file));
    EXPECT_GT(marker_gone, last("rename " + disk.at("outdop_inv.txt") + temp_suffix));
    EXPECT_LT(marker_gone, first("remove " + disk.at("outfile.txt") + old_suffix));
}

// Each step of a save that fails is named by the file it was writing: a
// temporary by its save file, a copy by its own name, a marker by the marker.
TEST(SaveCrashMatrix, AFailedStepNamesWhatItWasWriting) {
    DiskStage disk;
    ASSERT_TRUE(disk.ready());
    disk.put(as_contents(old_set));
    std::vector<std::string> log;
    {
        const std::unique_ptr<Game> dry = disk.start(Plan{}, Conditions{});
        ASSERT_FALSE(dry->store().commit(new_set).has_value());
        log = dry->log();
    }
    struct Row {
        std::string step;   // the write that fails
        std::string named;  // what the failure names
    };
    const std::vector<Row> rows = {
        {"write " + disk.at("outeqipment.txt.tmp"), "outeqipment.txt"},
        {"write " + disk.at("outfile.txt.old"), "outfile.txt.old"},
        {"write " + disk.at("outdop_inv.txt.old"), "outdop_inv.txt.old"},
        {"write " + disk.at(std::string(pending_set_file) + temp_suffix), pending_set_file},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        const auto at = std::find(log.begin(), log.end(), row.step);
        ASSERT_NE(at, log.end());
        disk.put(as_contents(old_set));
        Plan plan;
        plan.fail_at = static_cast<int>(at - log.begin());
        plan.fail_how = Cut::Midway;
        plan.fail_with = folder_io::Error::Other;
        const std::unique_ptr<Game> g = disk.start(plan, Conditions{});
        EXPECT_EQ(folder_test::describe(g->store().commit(new_set)),
                  folder_test::failed(SaveProblem::Other, row.named));
        EXPECT_EQ(verdict(disk.contents()), "old");
    }
}

// A set that can be neither finished nor undone (a file that took its new
// content now refuses to take its old one back) is left for the next start,
// says which file, and loads meanwhile as the old set from its copies. Once
// the file lets go, the next start puts it back.
TEST(SaveCrashMatrix, ASetThatCannotBeSettledReadsAsTheOldSet) {
    DiskStage disk;
    ASSERT_TRUE(disk.ready());
    Contents files = as_contents(old_set);
    std::vector<MarkedFile> listed;
    for (std::size_t i = 0; i < new_set.size(); ++i) {
        const auto& [name, content] = new_set[i];
        listed.push_back({name, digest_of(old_set[i].second), digest_of(content), false, true});
        files[name + old_suffix] = old_set[i].second;
    }
    files["outfile.txt"] = new_set[0].second;  // replaced, its temporary gone
    for (std::size_t i = 1; i < new_set.size(); ++i) files[new_set[i].first + temp_suffix] = new_set[i].second;
    files[undo_set_file] = marker_text(listed);
    files[pending_set_file] = marker_text(listed);
    disk.put(files);

    Conditions stuck;
    stuck.refusing = {disk.at("outfile.txt")};
    {
        const std::unique_ptr<Game> g = disk.start(Plan{}, stuck);
        const SaveResult r = g->store().recover(all_save_files);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->file, "outfile.txt");
        EXPECT_FALSE(r->old_files_whole);
        EXPECT_EQ(Load_et(g->store()), 12);  // the old checkpoint, from its copy
        EXPECT_EQ(g->store().read("Name_hero.txt").content, old_set[1].second);
        // A save meanwhile fails and changes nothing.
        EXPECT_TRUE(g->store().write(death_file, "4").has_value());
        EXPECT_EQ(disk.contents().count(undo_set_file), 1u);
    }
    const std::unique_ptr<Game> later = disk.start(Plan{}, Conditions{});
    EXPECT_FALSE(later->store().recover(all_save_files).has_value());
    EXPECT_EQ(verdict(disk.contents()), "old");
}

}  // namespace
