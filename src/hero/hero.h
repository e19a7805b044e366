#pragma once
// The player character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The longest name a hero can have, in bytes: creation keeps no more of a
// typed name, and a load takes no more from the name file.
inline constexpr std::size_t max_name_bytes = 65536;

class Console;

// Classes: 1 rogue, 2 swordsman, 3 fishman, 4 creator, 0 tramp.
enum HeroClass : std::int32_t {
    Tramp = 0,
    Rogue = 1,
    Swordsman = 2,
    Fishman = 3,
    Creator = 4,
};

class Hero {
public:
    Hero();
    Hero(const Hero& other) = default;
    Hero& operator=(const Hero& other) = default;
    ~Hero() = default;

    // Character creation: name, class, starting numbers.
    void setData(Console& con);
    // HP, defence and the biography of the class.
    void show(Console& con) const;
    // One narration paragraph, paced by the reading mode, then a key wait
    // and a line end.
    void text_izm(Console& con, std::string_view text);

    std::string name;
    std::int32_t defence;
    // Until creation or a load says otherwise the hero counts as a tramp.
    std::int32_t hero_class = Tramp;
    std::int32_t hp;
    // false: smooth reading, letter by letter; true: fast reading, at once.
    // Smooth until the player chooses.
    bool reading_mode = false;
};
