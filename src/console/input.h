#pragma once
// Reading the player's answers. The console hands the game one line at a
// time; each reader takes only what it needs and leaves the rest of the line
// for the next one. Each reader says what kind of answer it waits for. When
// the input ends, the game ends.

#include <optional>
#include <string>

#include "console/read_kind.h"

class Console;

// Ends the game at once: nothing more can be asked.
[[noreturn]] void input_ended(Console& con);

// The next non-blank character, whole (a Cyrillic letter is one character).
std::string read_char(Console& con, ReadKind kind);

// The next whitespace-separated word, at most `keep` bytes of it: the rest
// of a longer word is read and dropped, never held.
std::string read_word(Console& con, ReadKind kind, std::size_t keep = std::string::npos);

// The next number: an optional sign and decimal digits; reading stops at the
// first character that cannot continue the number, which stays in the input.
// The value is clamped to the range of a 32-bit integer. When the answer is
// not a number, nothing, with the rest of that line dropped, so that the next
// question reads afresh.
std::optional<int> read_number_or_drop_line(Console& con, ReadKind kind);
