#include "app/save_import.h"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/game.h"
#include "hero/hero_classes.h"
#include "hero/items.h"
#include "save/number_reader.h"
#include "save/save_files.h"

namespace {

constexpr std::int32_t last_chapter = static_cast<std::int32_t>(std::tuple_size_v<ChapterTable>);

// The most HP any class starts with; no hero has more.
constexpr std::int32_t most_hp() {
    std::int32_t most = 0;
    for (const HeroClassRow& row : hero_classes) most = row.hp > most ? row.hp : most;
    return most;
}

// The numbers of a file that holds exactly `count` of them and nothing else.
std::optional<std::vector<std::int32_t>> numbers(const std::string& content, std::size_t count) {
    NumberReader reader(content);
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::int32_t> value = reader.next();
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    if (reader.word(1)) return std::nullopt;  // more than the game writes there
    return values;
}

bool known(std::string_view (*name_of)(std::int32_t), std::int32_t id) {
    return id == 0 || !name_of(id).empty();
}

// Whether the file's numbers are ones the game could have written there.
bool plausible(const std::string& file, const std::vector<std::int32_t>& v) {
    if (file == checkpoint_file) {
        const std::int32_t classes = static_cast<std::int32_t>(std::size(hero_classes));
        return v[0] >= 1 && v[0] <= last_chapter && v[1] >= 0 && v[1] < classes && v[2] > 0 &&
               v[2] <= most_hp();
    }
    if (file == backpack_file) {
        for (const std::int32_t id : v)
            if (!known(backpack_item_name, id)) return false;
        return true;
    }
    if (file == equipment_file) {
        for (const std::int32_t id : v)
            if (!known(equipment_item_name, id)) return false;
        return true;
    }
    if (file == extra_file) {
        for (std::size_t i = 0; i < v.size(); i += 2)
            if (!known(extra_item_name, v[i]) || v[i + 1] < 0) return false;
        return true;
    }
    if (file == setting_file) return v[0] == 0 || v[0] == 1;
    return v[0] >= 0;  // the death counter
}

struct NumberFile {
    const char* name;
    std::size_t count;
};

constexpr NumberFile number_files[] = {
    {checkpoint_file, 3},
    {backpack_file, inventar_slots},
    {equipment_file, eqipment_slots},
    {extra_file, 2 * dop_inventar_slots},
    {setting_file, 1},
    {death_file, 1},
};

}  // namespace

std::optional<ImportRefusal> import_save(const SaveFiles& offered, SaveStore& store) {
    for (const std::string& file : all_save_files) {
        const auto it = offered.find(file);
        if (it == offered.end()) return ImportRefusal{ImportProblem::Missing, file, {}};
        const std::size_t limit = file == name_file ? max_name_file : max_number_file;
        if (it->second.size() > limit) return ImportRefusal{ImportProblem::TooLarge, file, {}};
    }
    for (const NumberFile& f : number_files) {
        const std::optional<std::vector<std::int32_t>> v = numbers(offered.at(f.name), f.count);
        if (!v || !plausible(f.name, *v)) return ImportRefusal{ImportProblem::Damaged, f.name, {}};
    }
    // The name as a load takes it, in this program's text.
    MemoryStore offer(offered);
    const std::string name = Load_name_hero(offer);
    if (name.empty()) return ImportRefusal{ImportProblem::Damaged, name_file, {}};

    FileList set;
    for (const std::string& file : all_save_files)
        set.emplace_back(file, file == name_file ? name : offered.at(file));
    if (const SaveResult failed = store.commit(set))
        return ImportRefusal{ImportProblem::NotSaved, failed->file, failed};
    return std::nullopt;
}
