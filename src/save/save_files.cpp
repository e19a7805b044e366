#include "save/save_files.h"

#include <string>
#include <utility>
#include <vector>

#include "save/name_encoding.h"
#include "save/number_reader.h"

// A load sees the whole of any name file it takes.
static_assert(save_read_limit >= max_name_file);

namespace {

using FileSet = std::vector<std::pair<std::string, std::string>>;

// The order written here is what Load_et, Load_Class and Load_hp_hero read back as numbers 0, 1
// and 2: "3 1 50" is chapter 3, class 1 and 50 hp.
void add_save(FileSet& set, std::int32_t chapter, std::int32_t hero_class, std::int32_t hp,
              const std::string& name) {
    set.emplace_back(checkpoint_file, std::to_string(chapter) + ' ' + std::to_string(hero_class) +
                                          ' ' + std::to_string(hp));
    set.emplace_back(name_file, name);
}

void add_containers(FileSet& set, const Backpack& backpack, const Equipment& equipment,
                    const ExtraInventory& extra) {
    std::string pack, eq, dop;
    // No slot index is stored: the position in the file is the slot, so every slot is written,
    // whatever its id.
    for (const inventar& slot : backpack.slots) pack += std::to_string(slot.id) + '\n';
    for (const eqipment& slot : equipment.slots) eq += std::to_string(slot.id) + '\n';
    for (const dop_inventar& slot : extra.slots)
        dop += std::to_string(slot.id) + ' ' + std::to_string(slot.count) + '\n';
    set.emplace_back(backpack_file, pack);
    set.emplace_back(equipment_file, eq);
    set.emplace_back(extra_file, dop);
}

// A file of numbers longer than any the game writes is damaged: it reads
// as nothing at all.
std::optional<std::string> read_numbers(SaveStore& store, const char* file_name) {
    std::optional<std::string> content = store.read(file_name).content;
    if (content && content->size() > max_number_file) return std::nullopt;
    return content;
}

// The n-th number (0-based) of a file, or 0.
std::int32_t nth_number(SaveStore& store, const char* file_name, int n) {
    NumberReader reader(read_numbers(store, file_name));
    std::optional<std::int32_t> value;
    // Reads through the earlier numbers, as a failure there must fail this one too: in "3 x 50"
    // number 0 is 3, while numbers 1 and 2 both load as 0.
    for (int i = 0; i <= n; ++i) value = reader.next();
    return value.value_or(0);
}

}  // namespace

SaveResult NewGame(SaveStore& store) {
    // One set: never the new checkpoint with the old death count.
    return store.commit({{checkpoint_file, "1"}, {death_file, "0"}});
}

SaveResult Save(SaveStore& store, std::int32_t chapter, std::int32_t hero_class, std::int32_t hp,
                const std::string& name) {
    FileSet set;
    add_save(set, chapter, hero_class, hp, name);
    return store.commit(set);
}

SaveResult Save_inv_and_eqip(SaveStore& store, const Backpack& backpack,
                             const Equipment& equipment, const ExtraInventory& extra) {
    FileSet set;
    add_containers(set, backpack, equipment, extra);
    return store.commit(set);
}

SaveResult Save_chapter(SaveStore& store, std::int32_t chapter, const Hero& hero,
                        const Backpack& backpack, const Equipment& equipment,
                        const ExtraInventory& extra) {
    // All five files of the checkpoint are written before any is replaced.
    FileSet set;
    add_save(set, chapter, hero.hero_class, hero.hp, hero.name);
    add_containers(set, backpack, equipment, extra);
    return store.commit(set);
}

void save_text(SaveStore& store, std::int32_t reading_mode) {
    // A reading mode that cannot be kept is chosen again next time.
    (void)store.write(setting_file, std::to_string(reading_mode));
}

void Save_dead(SaveStore& store, std::int32_t count) {
    // The counter is a curiosity of the credits: the game goes on without it.
    (void)store.write(death_file, std::to_string(count));
}

std::int32_t Load_text(SaveStore& store) { return nth_number(store, setting_file, 0); }
std::int32_t Load_dead(SaveStore& store) { return nth_number(store, death_file, 0); }
std::int32_t Load_et(SaveStore& store) { return nth_number(store, checkpoint_file, 0); }
std::int32_t Load_Class(SaveStore& store) { return nth_number(store, checkpoint_file, 1); }
std::int32_t Load_hp_hero(SaveStore& store) { return nth_number(store, checkpoint_file, 2); }

std::string Load_name_hero(SaveStore& store) {
    // A file longer than a name and the blanks around it is damaged.
    std::optional<std::string> content = store.read(name_file).content;
    if (content && content->size() > max_name_file) content.reset();
    NumberReader reader(std::move(content));
    // Saved by this program or by one whose text is the other encoding.
    return name_for_this_program(reader.word(max_loaded_name).value_or(std::string()), max_loaded_name);
}

void Load_inv_and_eqip(SaveStore& store, Backpack& backpack, Equipment& equipment,
                       ExtraInventory& extra) {
    NumberReader pack(read_numbers(store, backpack_file));
    NumberReader eq(read_numbers(store, equipment_file));
    NumberReader dop(read_numbers(store, extra_file));
    // After the first unreadable number the remaining slots become 0, as the reader keeps failing.
    for (inventar& slot : backpack.slots) slot.id = pack.next().value_or(0);
    for (eqipment& slot : equipment.slots) slot.id = eq.next().value_or(0);
    for (dop_inventar& slot : extra.slots) {
        // Both numbers are read before either is used, so an id without its count changes nothing:
        // from "5 2 7" the first slot gets id 5 and count 2, and the second keeps its old values.
        const std::optional<std::int32_t> id = dop.next();
        const std::optional<std::int32_t> count = dop.next();
        // A slot that cannot be read stays as it was.
        if (id && count) {
            slot.id = *id;
            slot.count = *count;
        }
    }
}

StoredFile ReadWatch::read(const std::string& name) {
    StoredFile got = store_.read(name);
    if (got.unreadable && !unread) unread = UnreadFile{name, *got.unreadable};
    return got;
}
