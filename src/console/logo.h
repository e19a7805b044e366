#pragma once
// The game's logo: 32 rows of 50 characters, drawn in dark red.

#include <array>
#include <string_view>

extern const std::array<std::string_view, 32> logo_rows;

// Draws the logo row by row at 1 ms per character, then back to white on black.
void Wolf();
