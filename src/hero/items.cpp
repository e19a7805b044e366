#include "hero/items.h"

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

// "В ячейке №n" and the name of every slot whose id has one, and for the
// extra inventory the count.
template <typename Slot, int Size>
void list(Console& con, const Slot (&all)[Size], std::string_view (*name_of)(std::int32_t)) {
    for (int i = 0; i < Size; ++i) {
        const std::string_view name = name_of(all[i].id);
        if (name.empty()) continue;
        con << "В ячейке №" << i + 1 << name;
        if constexpr (requires { all[i].count; }) con << "|Кол:" << all[i].count;
        con << '\n';
    }
}

}  // namespace

// ---- backpack ----

void Backpack::push_id(std::int32_t index, std::int32_t item_id) {
    // A full backpack keeps what it has: there is no seventh slot to fill.
    if (inventar* slot = slot_at(index)) slot->id = item_id;
}

bool Backpack::find(std::int32_t item_id) const {
    for (const inventar& slot : slots)
        if (slot.id == item_id) return true;
    return false;
}

void Backpack::delete_item_id(Console& con, std::int32_t item_id) {
    for (inventar& slot : slots) {
        if (slot.id == item_id) {
            slot.id = 0;
            con << "Предмет удалён!\n\n";
        }
    }
}

void Backpack::show_invent(Console& con) const { list(con, slots, backpack_item_name); }

// ---- equipment ----

void Equipment::push_id(std::int32_t index, std::int32_t item_id) {
    if (eqipment* slot = slot_at(index)) slot->id = item_id;
}

void Equipment::show_eqip(Console& con) const { list(con, slots, equipment_item_name); }

// ---- extra inventory ----

void ExtraInventory::push_id(std::int32_t index, std::int32_t item_id, std::int32_t amount) {
    // An item already held only adds to its count.
    for (dop_inventar& slot : slots) {
        if (slot.id == item_id) {
            slot.count = hp_add(slot.count, amount);
            return;
        }
    }
    if (dop_inventar* slot = slot_at(index)) {
        slot->id = item_id;
        slot->count = amount;
    }
}

std::int32_t ExtraInventory::find(std::int32_t item_id) const {
    for (const dop_inventar& slot : slots)
        if (slot.id == item_id) return slot.count;
    return 0;
}

void ExtraInventory::delete_item(std::int32_t item_id) {
    for (dop_inventar& slot : slots)
        if (slot.id == item_id && slot.count > 0) --slot.count;
    for (dop_inventar& slot : slots)
        if (slot.count == 0) slot.id = 0;
}

void ExtraInventory::show_dop_invent(Console& con) const { list(con, slots, extra_item_name); }
