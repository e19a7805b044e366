#pragma once
// How many columns of a terminal a character takes: two for the wide and
// fullwidth characters of East Asian scripts and for emoji, none for
// combining marks and other characters that join the one before them, one
// for everything else. The Windows builds' text is one byte a character of
// the Cyrillic code page, one column each.

#include <cstddef>
#include <string_view>

// Columns of the Unicode character `code`.
int char_columns(char32_t code);

// Columns of the character of the game's text that starts at `pos`.
int char_columns_at(std::string_view text, std::size_t pos);
