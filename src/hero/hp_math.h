#pragma once
// HP arithmetic that stays inside a signed 32-bit value. A checkpoint may
// hold any HP at all, so a battle or a heal must never overflow it: results
// stop at the ends of the range instead of wrapping round.

#include <cstdint>
#include <limits>

inline std::int32_t clamp_to_int32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

inline std::int32_t hp_add(std::int32_t hp, std::int32_t amount) {
    return clamp_to_int32(static_cast<std::int64_t>(hp) + amount);
}

inline std::int32_t hp_sub(std::int32_t hp, std::int32_t amount) {
    return clamp_to_int32(static_cast<std::int64_t>(hp) - amount);
}
