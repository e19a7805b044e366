// The save-file loaders fed arbitrary file contents.
//
// Input layout: the contents of the seven save files, in this order,
// separated by '|':
//   outfile.txt | Name_hero.txt | outinventar.txt | outeqipment.txt |
//   outdop_inv.txt | text_setting.txt | DeadFile.txt
// A file whose part is missing (fewer than six separators) does not exist;
// an empty part is an empty file. Anything after a seventh separator is
// ignored. The files are kept in memory, nothing goes to disk.
//
// Every loader runs on the files, and loading writes nothing; the loaded
// values are then written back the way the game writes them (first with
// Save and Save_inv_and_eqip, then as a chapter checkpoint) and loaded
// again, and each time they must come back exactly, each save writing its
// own files in one go and no others. Finally the loaded containers are
// listed. Nothing of this may end the game.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "harness.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"

namespace {

constexpr const char* save_files[] = {
    checkpoint_file, name_file, backpack_file, equipment_file, extra_file, setting_file, death_file,
};
constexpr int save_file_count = sizeof save_files / sizeof save_files[0];
constexpr char part_separator = '|';

struct Loaded {
    std::int32_t reading_mode = 0;
    std::int32_t deaths = 0;
    std::int32_t chapter = 0;
    std::int32_t hero_class = 0;
    std::int32_t hp = 0;
    std::string name;
    Backpack backpack;
    Equipment equipment;
    ExtraInventory extra;
};

// Loads everything, into containers cleared the way a new game clears them.
Loaded load_all(SaveStore& store) {
    Loaded l;
    l.reading_mode = Load_text(store);
    l.deaths = Load_dead(store);
    l.chapter = Load_et(store);
    l.hero_class = Load_Class(store);
    l.hp = Load_hp_hero(store);
    l.name = Load_name_hero(store);
    l.backpack.obnylenie();
    l.equipment.obnylenie();
    l.extra.obnylenie();
    Load_inv_and_eqip(store, l.backpack, l.equipment, l.extra);
    return l;
}

[[noreturn]] void changed(const char* stage, const char* what, long long was, long long now) {
    std::fprintf(stderr, "fuzz_loaders: %s: %s changed from %lld to %lld\n", stage, what, was, now);
    std::abort();
}

void same(const char* stage, const char* what, long long was, long long now) {
    if (was != now) changed(stage, what, was, now);
}

void expect_same(const char* stage, const Loaded& a, const Loaded& b) {
    same(stage, "the reading mode", a.reading_mode, b.reading_mode);
    same(stage, "the death counter", a.deaths, b.deaths);
    same(stage, "the chapter", a.chapter, b.chapter);
    same(stage, "the hero class", a.hero_class, b.hero_class);
    same(stage, "the HP", a.hp, b.hp);
    if (a.name != b.name) {
        std::fprintf(stderr, "fuzz_loaders: %s: the name changed (%zu bytes to %zu)\n", stage,
                     a.name.size(), b.name.size());
        std::abort();
    }
    for (int i = 0; i < inventar_slots; ++i)
        same(stage, "a backpack item", a.backpack.slots[i].id, b.backpack.slots[i].id);
    for (int i = 0; i < eqipment_slots; ++i)
        same(stage, "an equipment item", a.equipment.slots[i].id, b.equipment.slots[i].id);
    for (int i = 0; i < dop_inventar_slots; ++i) {
        same(stage, "an extra item", a.extra.slots[i].id, b.extra.slots[i].id);
        same(stage, "an extra count", a.extra.slots[i].count, b.extra.slots[i].count);
    }
}

// Runs one step of the round trip, which must not end the game.
template <class Code>
void must_return(FuzzRun& run, const char* stage, Code&& code) {
    if (const std::optional<GameEnd> end = run.run(code)) fail_end(stage, *end);
}

// The write sets from `first` on are exactly one per save, in order, each
// with the files given and no others.
void expect_writes(const FuzzRun& run, std::size_t first,
                   std::initializer_list<std::initializer_list<const char*>> sets) {
    const std::vector<SaveFiles>& writes = run.store.writes;
    if (writes.size() - first != sets.size())
        fail("the saves wrote another number of file sets (wanted, written)",
             static_cast<long long>(sets.size()), static_cast<long long>(writes.size() - first));
    std::size_t i = first;
    for (const auto& names : sets) {
        const SaveFiles& written = writes[i];
        if (written.size() != names.size())
            fail("a save wrote another number of files (set, files)", static_cast<long long>(i),
                 static_cast<long long>(written.size()));
        for (const char* name : names) {
            if (written.find(name) == written.end()) {
                std::fprintf(stderr, "fuzz_loaders: write set %zu lacks %s\n", i, name);
                std::abort();
            }
        }
        ++i;
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    SaveFiles files;
    std::size_t pos = 0;
    for (int i = 0; i < save_file_count && pos <= input.size(); ++i) {
        std::size_t end = input.find(part_separator, pos);
        if (end == std::string_view::npos) end = input.size();
        files[save_files[i]] = std::string(input.substr(pos, end - pos));
        pos = end + 1;
    }

    FuzzRun run({}, files);  // nothing is typed; a key wait presses itself
    SaveStore& store = run.store;

    Loaded first;
    must_return(run, "loading", [&] { first = load_all(store); });
    // Loading only reads.
    if (!run.store.writes.empty() || run.store.files != files)
        fail("loading changed the files (sets written, files)",
             static_cast<long long>(run.store.writes.size()),
             static_cast<long long>(run.store.files.size()));

    // The name is the first word of its file, and a word has no blanks.
    if (first.name.size() > max_loaded_name) {
        std::fprintf(stderr, "fuzz_loaders: a name of %zu bytes loaded\n", first.name.size());
        std::abort();
    }
    for (char c : first.name) {
        if (is_blank(c)) {
            std::fprintf(stderr, "fuzz_loaders: the loaded name has a blank in it\n");
            std::abort();
        }
    }

    // Written back as the loose saves write it.
    must_return(run, "Save", [&] {
        Save(store, first.chapter, first.hero_class, first.hp, first.name);
        Save_inv_and_eqip(store, first.backpack, first.equipment, first.extra);
        save_text(store, first.reading_mode);
        Save_dead(store, first.deaths);
    });
    expect_writes(run, 0,
                  {{checkpoint_file, name_file},
                   {backpack_file, equipment_file, extra_file},
                   {setting_file},
                   {death_file}});
    Loaded second;
    must_return(run, "loading after Save", [&] { second = load_all(store); });
    expect_same("Save", first, second);

    // Written back as a chapter checkpoint: a key, then the five files at once.
    GameState& state = run.session.state;
    state.hero.hero_class = first.hero_class;
    state.hero.hp = first.hp;
    state.hero.name = first.name;
    state.backpack = first.backpack;
    state.equipment = first.equipment;
    state.extra = first.extra;
    const std::size_t writes_before = run.store.writes.size();
    const int keys_before = run.console.keys;
    must_return(run, "Save_chapter", [&] { checkpoint(run.session, first.chapter); });
    if (run.console.keys != keys_before + 1)
        fail("the checkpoint did not wait for one key (before, after)", keys_before,
             run.console.keys);
    expect_writes(run, writes_before,
                  {{checkpoint_file, name_file, backpack_file, equipment_file, extra_file}});
    Loaded third;
    must_return(run, "loading after Save_chapter", [&] { third = load_all(store); });
    expect_same("Save_chapter", first, third);

    must_return(run, "the listing", [&] {
        first.backpack.show_invent(run.session.con);
        first.equipment.show_eqip(run.session.con);
        first.extra.show_dop_invent(run.session.con);
    });

    // Nothing here is a death.
    if (run.session.dead_count != 0) fail("the death counter changed", 0, run.session.dead_count);

    run.check_screen();
    return 0;
}
