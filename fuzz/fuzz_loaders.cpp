// The save-file loaders fed arbitrary file contents.
//
// Input layout: the contents of the seven save files, in this order,
// separated by '|':
//   outfile.txt | Name_hero.txt | outinventar.txt | outeqipment.txt |
//   outdop_inv.txt | text_setting.txt | DeadFile.txt
// A file whose part is missing (fewer than six separators) does not exist;
// an empty part is an empty file. Anything after a seventh separator is
// ignored.
//
// Every loader runs on the files; the loaded values are then written back
// the way the game writes them (first with Save and Save_inv_and_eqip, then
// as a chapter checkpoint) and loaded again, and each time they must come
// back exactly. Finally the loaded containers are listed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "harness.h"
#include "support/scripted_platform.h"


namespace {

constexpr const char* save_files[] = {
    "outfile.txt",    "Name_hero.txt",    "outinventar.txt", "outeqipment.txt",
    "outdop_inv.txt", "text_setting.txt", "DeadFile.txt",
};
constexpr int save_file_count = sizeof save_files / sizeof save_files[0];
constexpr char separator = '|';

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
Loaded load_all() {
    Loaded l;
    l.reading_mode = Load_text();
    l.deaths = Load_dead();
    l.chapter = Load_et();
    l.hero_class = Load_Class();
    l.hp = Load_hp_hero();
    l.name = Load_name_hero();
    l.backpack->obnylenie();
    l.equipment->obnylenie();
    l.extra->obnylenie();
    Load_inv_and_eqip(l.backpack, l.equipment, l.extra);
    return l;
}

[[noreturn]] void fail(const char* stage, const char* what, long long was, long long now) {
    std::fprintf(stderr, "fuzz_loaders: %s: %s changed from %lld to %lld\n", stage, what, was, now);
    std::abort();
}

void same(const char* stage, const char* what, long long was, long long now) {
    if (was != now) fail(stage, what, was, now);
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

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void write_file(const char* name, std::string_view content) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (out.fail()) {
        std::fprintf(stderr, "fuzz_loaders: cannot write %s\n", name);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Nothing of the previous input survives.
    std::error_code ec;
    for (const char* name : save_files) {
        std::filesystem::remove(name, ec);
        std::filesystem::remove(std::string(name) + ".tmp", ec);
    }

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    for (int i = 0; i < save_file_count && pos <= input.size(); ++i) {
        std::size_t end = input.find(separator, pos);
        if (end == std::string_view::npos) end = input.size();
        write_file(save_files[i], input.substr(pos, end - pos));
        pos = end + 1;
    }

    harness_begin(nullptr, 0);  // nothing is typed; a key wait presses itself

    const Loaded first = load_all();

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
    Save(first.chapter, first.hero_class, first.hp, first.name);
    Save_inv_and_eqip(first.backpack, first.equipment, first.extra);
    save_text(first.reading_mode);
    Save_dead(first.deaths);
    const Loaded second = load_all();
    expect_same("Save", first, second);

    // Written back as a chapter checkpoint.
    Hero hero;
    hero.hero_class = first.hero_class;
    hero.hp = first.hp;
    hero.name = first.name;
    try {
        Save_chapter(first.chapter, hero, first.backpack, first.equipment, first.extra);
    } catch (const ScriptedExit& exit) {
        std::fprintf(stderr, "fuzz_loaders: the checkpoint ended the game (%d)\n", exit.status);
        std::abort();
    }
    const Loaded third = load_all();
    expect_same("Save_chapter", first, third);

    first.backpack->show_invent();
    first.equipment->show_eqip();
    first.extra->show_dop_invent();

    harness_end();
    return 0;
}
