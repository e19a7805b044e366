#include "save/save_files.h"

#include <string>
#include <utility>
#include <vector>

#include "console/colors.h"
#include "console/console.h"
#include "console/prompts.h"
#include "save/number_reader.h"

namespace {

using FileSet = std::vector<std::pair<std::string, std::string>>;

void add_save(FileSet& set, std::int32_t chapter, std::int32_t hero_class, std::int32_t hp,
              const std::string& name) {
    set.emplace_back(checkpoint_file, std::to_string(chapter) + ' ' + std::to_string(hero_class) +
                                          ' ' + std::to_string(hp));
    set.emplace_back(name_file, name);
}

void add_containers(FileSet& set, const Backpack& backpack, const Equipment& equipment,
                    const ExtraInventory& extra) {
    std::string pack, eq, dop;
    for (const inventar& slot : backpack.slots) pack += std::to_string(slot.id) + '\n';
    for (const eqipment& slot : equipment.slots) eq += std::to_string(slot.id) + '\n';
    for (const dop_inventar& slot : extra.slots)
        dop += std::to_string(slot.id) + ' ' + std::to_string(slot.count) + '\n';
    set.emplace_back(backpack_file, pack);
    set.emplace_back(equipment_file, eq);
    set.emplace_back(extra_file, dop);
}

// The n-th number (0-based) of a file, or 0.
std::int32_t nth_number(SaveStore& store, const char* file_name, int n) {
    NumberReader reader(store.read(file_name));
    std::optional<std::int32_t> value;
    for (int i = 0; i <= n; ++i) value = reader.next();
    return value.value_or(0);
}

}  // namespace

void NewGame(SaveStore& store) {
    store.write(checkpoint_file, "1");
    store.write(death_file, "0");
}

void Save(SaveStore& store, std::int32_t chapter, std::int32_t hero_class, std::int32_t hp,
          const std::string& name) {
    FileSet set;
    add_save(set, chapter, hero_class, hp, name);
    store.write_set(set);
}

void Save_inv_and_eqip(SaveStore& store, Backpack backpack, Equipment equipment,
                       ExtraInventory extra) {
    FileSet set;
    add_containers(set, backpack, equipment, extra);
    store.write_set(set);
}

void Save_chapter(Console& con, SaveStore& store, std::int32_t chapter, Hero hero,
                  Backpack backpack, Equipment equipment, ExtraInventory extra) {
    SetColor(con, Yellow, Black);
    con << "Автосохранение...\n";
    key_wait(con);
    SetColor(con, White, Black);
    // All five files of the checkpoint are written before any is replaced.
    FileSet set;
    add_save(set, chapter, hero.hero_class, hero.hp, hero.name);
    add_containers(set, backpack, equipment, extra);
    if (const SaveResult failed = store.commit(set)) {
        SetColor(con, LightRed, Black);
        con << save_failure_line(*failed) << '\n';
        SetColor(con, White, Black);
    }
}

std::string save_failure_line(const SaveFailure& failure) {
    // Short enough for one line of an 80-column window.
    std::string why;
    switch (failure.problem) {
    case SaveProblem::NoSpace: why = "на диске нет места"; break;
    case SaveProblem::ReadOnly: why = "диск только для чтения"; break;
    case SaveProblem::NoPermission: why = "запись в " + failure.file + " запрещена"; break;
    case SaveProblem::NotAFile: why = failure.file + " — не обычный файл"; break;
    case SaveProblem::Other: why = "ошибка записи " + failure.file; break;
    }
    return "Игра не сохранена: " + why + ". " +
           (failure.old_files_whole ? "Прежнее сохранение цело." : "Сохранение могло испортиться.");
}

void save_text(SaveStore& store, std::int32_t reading_mode) {
    store.write(setting_file, std::to_string(reading_mode));
}

void Save_dead(SaveStore& store, std::int32_t count) {
    store.write(death_file, std::to_string(count));
}

std::int32_t Load_text(SaveStore& store) { return nth_number(store, setting_file, 0); }
std::int32_t Load_dead(SaveStore& store) { return nth_number(store, death_file, 0); }
std::int32_t Load_et(SaveStore& store) { return nth_number(store, checkpoint_file, 0); }
std::int32_t Load_Class(SaveStore& store) { return nth_number(store, checkpoint_file, 1); }
std::int32_t Load_hp_hero(SaveStore& store) { return nth_number(store, checkpoint_file, 2); }

std::string Load_name_hero(SaveStore& store) {
    NumberReader reader(store.read(name_file));
    return reader.word(max_loaded_name).value_or(std::string());
}

void Load_inv_and_eqip(SaveStore& store, Backpack& backpack, Equipment& equipment,
                       ExtraInventory& extra) {
    NumberReader pack(store.read(backpack_file));
    NumberReader eq(store.read(equipment_file));
    NumberReader dop(store.read(extra_file));
    for (inventar& slot : backpack.slots) slot.id = pack.next().value_or(0);
    for (eqipment& slot : equipment.slots) slot.id = eq.next().value_or(0);
    for (dop_inventar& slot : extra.slots) {
        const std::optional<std::int32_t> id = dop.next();
        const std::optional<std::int32_t> count = dop.next();
        // A slot that cannot be read stays as it was.
        if (id && count) {
            slot.id = *id;
            slot.count = *count;
        }
    }
}
