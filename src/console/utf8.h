#pragma once
// How many bytes make one character of the game's text. The Linux build
// keeps its text in UTF-8; the Windows builds keep it in the Cyrillic code
// page, one byte per character.

#include <cstddef>
#include <string_view>

#if defined(_WIN32)
inline constexpr bool text_is_utf8 = false;
#else
inline constexpr bool text_is_utf8 = true;
#endif

// Length of the character whose first byte is `lead` (1 for anything that
// cannot start a multi-byte sequence).
inline std::size_t char_length(unsigned char lead) {
    if (!text_is_utf8) return 1;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Byte length of the character starting at `pos`, never past the end.
inline std::size_t char_length_at(std::string_view text, std::size_t pos) {
    std::size_t n = char_length(static_cast<unsigned char>(text[pos]));
    std::size_t i = 1;
    while (i < n && pos + i < text.size() &&
           (static_cast<unsigned char>(text[pos + i]) & 0xC0) == 0x80)
        ++i;
    return i;
}
