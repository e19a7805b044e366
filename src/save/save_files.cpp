#include "save/save_files.h"

#include <iostream>
#include <string>

#include "console/colors.h"
#include "console/prompts.h"
#include "hero/hp_math.h"
#include "save/atomic_file.h"
#include "save/number_reader.h"

std::int32_t dead_count = 0;

namespace {

const char* const checkpoint_file = "outfile.txt";
const char* const name_file = "Name_hero.txt";
const char* const backpack_file = "outinventar.txt";
const char* const equipment_file = "outeqipment.txt";
const char* const extra_file = "outdop_inv.txt";
const char* const setting_file = "text_setting.txt";
const char* const death_file = "DeadFile.txt";

void stage_save(FileBatch& batch, std::int32_t chapter, std::int32_t hero_class, std::int32_t hp,
                const std::string& name) {
    batch.stage(checkpoint_file, std::to_string(chapter) + ' ' + std::to_string(hero_class) + ' ' +
                                     std::to_string(hp));
    batch.stage(name_file, name);
}

void stage_containers(FileBatch& batch, const Backpack& backpack, const Equipment& equipment,
                      const ExtraInventory& extra) {
    std::string pack, eq, dop;
    for (const inventar& slot : backpack.slots) pack += std::to_string(slot.id) + '\n';
    for (const eqipment& slot : equipment.slots) eq += std::to_string(slot.id) + '\n';
    for (const dop_inventar& slot : extra.slots)
        dop += std::to_string(slot.id) + ' ' + std::to_string(slot.count) + '\n';
    batch.stage(backpack_file, pack);
    batch.stage(equipment_file, eq);
    batch.stage(extra_file, dop);
}

// The n-th number (0-based) of a file, or 0.
std::int32_t nth_number(const char* file_name, int n) {
    NumberReader reader(file_name);
    std::optional<std::int32_t> value;
    for (int i = 0; i <= n; ++i) value = reader.next();
    return value.value_or(0);
}

}  // namespace

void NewGame() {
    replace_file(checkpoint_file, "1");
    replace_file(death_file, "0");
}

void Save(std::int32_t chapter, std::int32_t hero_class, std::int32_t hp, const std::string& name) {
    FileBatch batch;
    stage_save(batch, chapter, hero_class, hp, name);
    batch.commit();
}

void Save_inv_and_eqip(Backpack backpack, Equipment equipment, ExtraInventory extra) {
    FileBatch batch;
    stage_containers(batch, backpack, equipment, extra);
    batch.commit();
}

void Save_chapter(std::int32_t chapter, Hero hero, Backpack backpack, Equipment equipment,
                  ExtraInventory extra) {
    SetColor(Yellow, Black);
    std::cout << "Автосохранение...\n";
    key_wait();
    SetColor(White, Black);
    // All five files of the checkpoint are written before any is replaced.
    FileBatch batch;
    stage_save(batch, chapter, hero.hero_class, hero.hp, hero.name);
    stage_containers(batch, backpack, equipment, extra);
    batch.commit();
}

void save_text(std::int32_t reading_mode) { replace_file(setting_file, std::to_string(reading_mode)); }

void Save_dead(std::int32_t count) { replace_file(death_file, std::to_string(count)); }

void count_death() {
    dead_count = hp_add(dead_count, 1);
    Save_dead(dead_count);
}

std::int32_t Load_text() { return nth_number(setting_file, 0); }
std::int32_t Load_dead() { return nth_number(death_file, 0); }
std::int32_t Load_et() { return nth_number(checkpoint_file, 0); }
std::int32_t Load_Class() { return nth_number(checkpoint_file, 1); }
std::int32_t Load_hp_hero() { return nth_number(checkpoint_file, 2); }

std::string Load_name_hero() {
    NumberReader reader(name_file);
    return reader.word(max_loaded_name).value_or(std::string());
}

void Load_inv_and_eqip(Backpack& backpack, Equipment& equipment, ExtraInventory& extra) {
    NumberReader pack(backpack_file);
    NumberReader eq(equipment_file);
    NumberReader dop(extra_file);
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
