#pragma once
// The hero's three containers: the backpack, the equipment and the extra
// inventory, each a `Container` of its own kind of slot.

#include <cstdint>
#include <string_view>

class Console;
class Hero;

// Backpack and equipment item ids.
inline constexpr std::int32_t Sword = 1;
inline constexpr std::int32_t Dagger = 2;
inline constexpr std::int32_t Bastard = 3;
inline constexpr std::int32_t Empty_Flask = 20;
inline constexpr std::int32_t Keys = 21;
inline constexpr std::int32_t Epigon = 22;
inline constexpr std::int32_t air_gas = 23;
// Extra-inventory item id of the healing powder.
inline constexpr std::int32_t Powder = 1;

inline constexpr int inventar_slots = 6;
inline constexpr int eqipment_slots = 4;
inline constexpr int dop_inventar_slots = 3;

// Printed names; an empty view means the id has no name in that container.
std::string_view backpack_item_name(std::int32_t id);
std::string_view equipment_item_name(std::int32_t id);
std::string_view extra_item_name(std::int32_t id);

// One slot of the backpack: an item id, 0 when the slot is empty.
struct inventar {
    std::int32_t id = 0;
};

// One slot of the equipment.
struct eqipment {
    std::int32_t id = 0;
};

// One slot of the extra inventory: an item and how many of it.
struct dop_inventar {
    std::int32_t id = 0;
    std::int32_t count = 0;
};

// A whole container, as the game owns and copies it: `Size` slots, and the
// operations that every container has. Each works over all the slots of its
// own container and nothing beyond them.
template <typename Slot, int Size>
class Container {
public:
    static constexpr int size = Size;
    Slot slots[Size];

    // Every slot empty, with no count left in the extra inventory.
    void obnylenie() {
        for (Slot& slot : slots) slot = Slot{};
    }
    // The number of empty slots (id 0).
    std::int32_t kol_pust() const {
        std::int32_t n = 0;
        for (const Slot& slot : slots)
            if (slot.id == 0) ++n;
        return n;
    }
    // The number of filled slots.
    std::int32_t kol_zap() const { return Size - kol_pust(); }

protected:
    // The slot at `index`; none past either end.
    Slot* slot_at(std::int32_t index) { return index >= 0 && index < Size ? &slots[index] : nullptr; }
};

// The backpack, 6 slots.
class Backpack : public Container<inventar, inventar_slots> {
public:
    void push_id(std::int32_t index, std::int32_t item_id);
    bool find(std::int32_t item_id) const;
    void delete_item_id(Console& con, std::int32_t item_id);
    void show_invent(Console& con) const;
};

// The equipment, 4 slots.
class Equipment : public Container<eqipment, eqipment_slots> {
public:
    void push_id(std::int32_t index, std::int32_t item_id);
    // The equipment's own name for the count of filled slots.
    std::int32_t kol_zapol() const { return kol_zap(); }
    void show_eqip(Console& con) const;
};

// The extra inventory, 3 slots of an item and a count.
class ExtraInventory : public Container<dop_inventar, dop_inventar_slots> {
public:
    void push_id(std::int32_t index, std::int32_t item_id, std::int32_t amount);
    std::int32_t find(std::int32_t item_id) const;
    void delete_item(std::int32_t item_id);
    void show_dop_invent(Console& con) const;
    // The heal offer: spends powder on the hero's HP, returns the new HP.
    std::int32_t hill(Console& con, const Hero& hero, std::int32_t hp);
};
