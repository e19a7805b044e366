#include "hero/items.h"

#include <span>
#include <type_traits>

#include "console/console.h"
#include "hero/hp_math.h"

namespace {

struct ItemName {
    std::int32_t id;
    std::string_view name;
    bool equipment;  // may be listed in the equipment too
};

// Leading spaces belong to the names.
constexpr ItemName item_names[] = {
    {0, " Пусто", true},
    {1, " Меч", true},
    {2, " Кинжал", true},
    {3, " Мини-Бастард", true},
    {20, " Пустая фляга", false},
    {21, " Ржавые ключи", false},
    {22, "Епигон Тварей", false},
    {23, "Фляга с горючей смесью", false},
};

}  // namespace

std::string_view backpack_item_name(std::int32_t id) {
    for (const ItemName& item : item_names)
        if (item.id == id) return item.name;
    return {};
}

std::string_view equipment_item_name(std::int32_t id) {
    for (const ItemName& item : item_names)
        if (item.id == id && item.equipment) return item.name;
    return {};
}

std::string_view extra_item_name(std::int32_t id) {
    if (id == 0) return " Пусто";
    if (id == 1) return " Р`льех";
    return {};
}

namespace {

// How many records make the container of each kind of record.
template <typename Slot>
constexpr int container_size = 0;
template <>
constexpr int container_size<inventar> = Backpack::size;
template <>
constexpr int container_size<eqipment> = Equipment::size;
template <>
constexpr int container_size<dop_inventar> = ExtraInventory::size;

// The whole container whose first record `first` is.
template <typename Slot>
std::span<Slot> whole(Slot* first) {
    return {first, static_cast<std::size_t>(container_size<std::remove_const_t<Slot>>)};
}

template <typename Slot>
std::int32_t empty_slots(std::span<const Slot> all) {
    std::int32_t n = 0;
    for (const Slot& slot : all)
        if (slot.id == 0) ++n;
    return n;
}

// Every slot empty, with no count left in the extra inventory.
template <typename Slot>
void clear(std::span<Slot> all) {
    for (Slot& slot : all) {
        slot.id = 0;
        if constexpr (requires { slot.count; }) slot.count = 0;
    }
}

// The slot at `index`; none past either end.
template <typename Slot>
Slot* slot_at(std::span<Slot> all, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(all.size())) return nullptr;
    return &all[static_cast<std::size_t>(index)];
}

// "В ячейке №n" and the name of every slot whose id has one, and for the
// extra inventory the count.
template <typename Slot>
void list(Console& con, std::span<const Slot> all, std::string_view (*name_of)(std::int32_t)) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string_view name = name_of(all[i].id);
        if (name.empty()) continue;
        con << "В ячейке №" << static_cast<int>(i + 1) << name;
        if constexpr (requires { all[i].count; }) con << "|Кол:" << all[i].count;
        con << '\n';
    }
}

}  // namespace

// ---- backpack ----

void inventar::obnylenie() { clear(whole(this)); }

void inventar::push_id(std::int32_t index, std::int32_t item_id) {
    // A full backpack keeps what it has: there is no seventh record to fill.
    if (inventar* record = slot_at(whole(this), index)) record->id = item_id;
}

std::int32_t inventar::kol_pust() const { return empty_slots(whole(this)); }

std::int32_t inventar::kol_zap() const { return inventar_slots - kol_pust(); }

bool inventar::find(std::int32_t item_id) const {
    for (const inventar& record : whole(this))
        if (record.id == item_id) return true;
    return false;
}

void inventar::delete_item_id(Console& con, std::int32_t item_id) {
    for (inventar& record : whole(this)) {
        if (record.id == item_id) {
            record.id = 0;
            con << "Предмет удалён!\n\n";
        }
    }
}

void inventar::show_invent(Console& con) const { list(con, whole(this), backpack_item_name); }

// ---- equipment ----

void eqipment::obnylenie() { clear(whole(this)); }

void eqipment::push_id(std::int32_t index, std::int32_t item_id) {
    if (eqipment* record = slot_at(whole(this), index)) record->id = item_id;
}

std::int32_t eqipment::kol_pust() const { return empty_slots(whole(this)); }

std::int32_t eqipment::kol_zapol() const { return eqipment_slots - kol_pust(); }

void eqipment::show_eqip(Console& con) const { list(con, whole(this), equipment_item_name); }

// ---- extra inventory ----

void dop_inventar::obnylenie() { clear(whole(this)); }

void dop_inventar::push_id(std::int32_t index, std::int32_t item_id, std::int32_t amount) {
    // An item already held only adds to its count.
    for (dop_inventar& record : whole(this)) {
        if (record.id == item_id) {
            record.count = hp_add(record.count, amount);
            return;
        }
    }
    if (dop_inventar* record = slot_at(whole(this), index)) {
        record->id = item_id;
        record->count = amount;
    }
}

std::int32_t dop_inventar::find(std::int32_t item_id) const {
    for (const dop_inventar& record : whole(this))
        if (record.id == item_id) return record.count;
    return 0;
}

void dop_inventar::delete_item(std::int32_t item_id) {
    const std::span<dop_inventar> all = whole(this);
    for (dop_inventar& record : all)
        if (record.id == item_id && record.count > 0) --record.count;
    for (dop_inventar& record : all)
        if (record.count == 0) record.id = 0;
}

std::int32_t dop_inventar::kol_pust() const { return empty_slots(whole(this)); }

std::int32_t dop_inventar::kol_zap() const { return dop_inventar_slots - kol_pust(); }

void dop_inventar::show_dop_invent(Console& con) const { list(con, whole(this), extra_item_name); }
