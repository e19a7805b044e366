#pragma once
// The hero's three containers. Each class is the record of one slot; a
// container is an array of them (`Container`), and every method is called on
// the first record and works over the whole array.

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

// The backpack, 6 slots.
class inventar {
public:
    void obnylenie();
    void push_id(std::int32_t index, std::int32_t item_id);
    std::int32_t kol_pust() const;
    std::int32_t kol_zap() const;
    bool find(std::int32_t item_id) const;
    void delete_item_id(Console& con, std::int32_t item_id);
    void show_invent(Console& con) const;

    std::int32_t id = 0;
};

// The equipment, 4 slots.
class eqipment {
public:
    void obnylenie();
    void push_id(std::int32_t index, std::int32_t item_id);
    std::int32_t kol_pust() const;
    std::int32_t kol_zapol() const;
    void show_eqip(Console& con) const;

    std::int32_t id = 0;
};

// The extra inventory, 3 slots of an item and a count.
class dop_inventar {
public:
    void obnylenie();
    void push_id(std::int32_t index, std::int32_t item_id, std::int32_t amount);
    std::int32_t find(std::int32_t item_id) const;
    void delete_item(std::int32_t item_id);
    std::int32_t kol_pust() const;
    std::int32_t kol_zap() const;
    void show_dop_invent(Console& con) const;
    // The heal offer: spends powder on the hero's HP, returns the new HP.
    std::int32_t hill(Console& con, const Hero& hero, std::int32_t hp);

    std::int32_t id = 0;
    std::int32_t count = 0;
};

// A whole container, as the game owns and copies it: `Size` records of one
// slot each. `->` reaches the first record, on which the methods are called.
template <typename Slot, int Size>
struct Container {
    static constexpr int size = Size;
    Slot slots[Size];
    Slot* operator->() { return &slots[0]; }
    const Slot* operator->() const { return &slots[0]; }
};

using Backpack = Container<inventar, inventar_slots>;
using Equipment = Container<eqipment, eqipment_slots>;
using ExtraInventory = Container<dop_inventar, dop_inventar_slots>;
