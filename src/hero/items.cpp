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

// ---- backpack ----

void inventar::obnylenie() {
    inventar* s = this;
    for (int i = 0; i < inventar_slots; ++i) {
        s[i].id = 0;
        s[i].slot = i + 1;
    }
}

void inventar::push_id(std::int32_t index, std::int32_t item_id) {
    // A full backpack keeps what it has: there is no seventh slot to fill.
    if (index < 0 || index >= inventar_slots) return;
    this[index].id = item_id;
}

std::int32_t inventar::kol_pust() const {
    const inventar* s = this;
    std::int32_t n = 0;
    for (int i = 0; i < inventar_slots; ++i)
        if (s[i].id == 0) ++n;
    return n;
}

std::int32_t inventar::kol_zap() const { return inventar_slots - kol_pust(); }

bool inventar::find(std::int32_t item_id) const {
    const inventar* s = this;
    for (int i = 0; i < inventar_slots; ++i)
        if (s[i].id == item_id) return true;
    return false;
}

void inventar::delete_item_id(Console& con, std::int32_t item_id) {
    inventar* s = this;
    for (int i = 0; i < inventar_slots; ++i) {
        if (s[i].id == item_id) {
            s[i].id = 0;
            con << "Предмет удалён!\n\n";
        }
    }
}

void inventar::show_invent(Console& con) const {
    const inventar* s = this;
    for (int i = 0; i < inventar_slots; ++i) {
        const std::string_view name = backpack_item_name(s[i].id);
        if (name.empty()) continue;
        con << "В ячейке №" << i + 1 << name << '\n';
    }
}

// ---- equipment ----

void eqipment::obnylenie() {
    eqipment* s = this;
    for (int i = 0; i < eqipment_slots; ++i) {
        s[i].id = 0;
        s[i].slot = i + 1;
    }
}

void eqipment::push_id(std::int32_t index, std::int32_t item_id) {
    if (index < 0 || index >= eqipment_slots) return;
    this[index].id = item_id;
}

std::int32_t eqipment::kol_pust() const {
    const eqipment* s = this;
    std::int32_t n = 0;
    for (int i = 0; i < eqipment_slots; ++i)
        if (s[i].id == 0) ++n;
    return n;
}

std::int32_t eqipment::kol_zapol() const { return eqipment_slots - kol_pust(); }

void eqipment::show_eqip(Console& con) const {
    const eqipment* s = this;
    for (int i = 0; i < eqipment_slots; ++i) {
        const std::string_view name = equipment_item_name(s[i].id);
        if (name.empty()) continue;
        con << "В ячейке №" << i + 1 << name << '\n';
    }
}

// ---- extra inventory ----

void dop_inventar::obnylenie() {
    dop_inventar* s = this;
    for (int i = 0; i < dop_inventar_slots; ++i) {
        s[i].id = 0;
        s[i].count = 0;
    }
}

void dop_inventar::push_id(std::int32_t index, std::int32_t item_id, std::int32_t amount) {
    dop_inventar* s = this;
    for (int i = 0; i < dop_inventar_slots; ++i) {
        if (s[i].id == item_id) {
            s[i].count = hp_add(s[i].count, amount);
            return;
        }
    }
    if (index < 0 || index >= dop_inventar_slots) return;
    s[index].id = item_id;
    s[index].count = amount;
}

std::int32_t dop_inventar::find(std::int32_t item_id) const {
    const dop_inventar* s = this;
    for (int i = 0; i < dop_inventar_slots; ++i)
        if (s[i].id == item_id) return s[i].count;
    return 0;
}

void dop_inventar::delete_item(std::int32_t item_id) {
    dop_inventar* s = this;
    for (int i = 0; i < dop_inventar_slots; ++i)
        if (s[i].id == item_id && s[i].count > 0) --s[i].count;
    for (int i = 0; i < dop_inventar_slots; ++i)
        if (s[i].count == 0) s[i].id = 0;
}

std::int32_t dop_inventar::kol_pust() const {
    const dop_inventar* s = this;
    std::int32_t n = 0;
    for (int i = 0; i < dop_inventar_slots; ++i)
        if (s[i].id == 0) ++n;
    return n;
}

std::int32_t dop_inventar::kol_zap() const { return dop_inventar_slots - kol_pust(); }

void dop_inventar::show_dop_invent(Console& con) const {
    const dop_inventar* s = this;
    for (int i = 0; i < dop_inventar_slots; ++i) {
        const std::string_view name = extra_item_name(s[i].id);
        if (name.empty()) continue;
        con << "В ячейке №" << i + 1 << name << "|Кол:" << s[i].count << '\n';
    }
}
