#pragma once
// The seven save files: the checkpoint (five files), the reading mode and
// the death counter. They are plain text and go through a save store.

#include <cstdint>
#include <string>
#include <vector>

#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_store.h"

inline constexpr const char* checkpoint_file = "outfile.txt";
inline constexpr const char* name_file = "Name_hero.txt";
inline constexpr const char* backpack_file = "outinventar.txt";
inline constexpr const char* equipment_file = "outeqipment.txt";
inline constexpr const char* extra_file = "outdop_inv.txt";
inline constexpr const char* setting_file = "text_setting.txt";
inline constexpr const char* death_file = "DeadFile.txt";
// All seven, for the store to finish or clear an interrupted save at start-up.
inline const std::vector<std::string> all_save_files = {
    checkpoint_file, name_file, backpack_file, equipment_file, extra_file, setting_file, death_file,
};

// Each writer of several files writes them as one set: nothing when they
// are written, otherwise why not (the previous files are then kept, as the
// failure says).
[[nodiscard]] SaveResult NewGame(SaveStore& store);
[[nodiscard]] SaveResult Save(SaveStore& store, std::int32_t chapter, std::int32_t hero_class,
                              std::int32_t hp, const std::string& name);
[[nodiscard]] SaveResult Save_inv_and_eqip(SaveStore& store, const Backpack& backpack,
                                           const Equipment& equipment, const ExtraInventory& extra);
// The five files of the checkpoint, together.
[[nodiscard]] SaveResult Save_chapter(SaveStore& store, std::int32_t chapter, const Hero& hero,
                        const Backpack& backpack, const Equipment& equipment,
                        const ExtraInventory& extra);
void save_text(SaveStore& store, std::int32_t reading_mode);
void Save_dead(SaveStore& store, std::int32_t count);

// Every number that cannot be read (missing file, too few numbers, text)
// loads as 0; a number beyond the 32-bit range loads as the nearest end of
// that range.
std::int32_t Load_text(SaveStore& store);
std::int32_t Load_dead(SaveStore& store);
std::int32_t Load_et(SaveStore& store);
std::int32_t Load_Class(SaveStore& store);
std::int32_t Load_hp_hero(SaveStore& store);
// The first word of the name file, or empty.
std::string Load_name_hero(SaveStore& store);
void Load_inv_and_eqip(SaveStore& store, Backpack& backpack, Equipment& equipment,
                       ExtraInventory& extra);

// Longest name a load takes from the name file.
inline constexpr std::size_t max_loaded_name = max_name_bytes;
// Longest file of numbers a load takes; a longer one is damaged and loads
// as a missing one. The name file may hold that much beside the name.
inline constexpr std::size_t max_number_file = 8192;
inline constexpr std::size_t max_name_file = max_loaded_name + max_number_file;

// A file that is there but could not be read.
struct UnreadFile {
    std::string name;
    SaveProblem problem = SaveProblem::Other;
};

// A store seen through a load: notes the first save file that was there but
// could not be read, so that the load can stop before the game goes on (and
// later overwrites it) with what was read instead.
class ReadWatch final : public SaveStore {
public:
    explicit ReadWatch(SaveStore& store) : store_(store) {}
    StoredFile read(const std::string& name) override;
    [[nodiscard]] SaveResult commit(const FileList& files) override { return store_.commit(files); }

    std::optional<UnreadFile> unread;

private:
    SaveStore& store_;
};
