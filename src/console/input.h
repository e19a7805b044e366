#pragma once
// Reading the player's answers from standard input. The console hands the
// game one line at a time; each reader takes only what it needs and leaves
// the rest of the line for the next one. When the input ends, the game ends.

#include <optional>
#include <string>

// Ends the game at once (status 0): nothing more can be asked.
[[noreturn]] void input_ended();

// The next non-blank character, whole (a Cyrillic letter is one character).
std::string read_char();

// The next whitespace-separated word.
std::string read_word();

// The next number: an optional sign and decimal digits; reading stops at the
// first character that cannot continue the number, which stays in the input.
// Gives nothing if no digits follow; that text is still in the input.
// The value is clamped to the range of a 32-bit integer.
std::optional<int> read_number();

// Drops the rest of the current input line.
void discard_line();

// A number, or, when the answer is not a number, nothing with the rest of
// that line dropped, so that the next question reads afresh.
std::optional<int> read_number_or_drop_line();
