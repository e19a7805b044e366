#pragma once
// The hero's name between the programs. Each program writes the name file
// in its own text: the Windows builds in the Cyrillic code page (CP1251, one
// byte a letter), the Linux build and the browser page in UTF-8. A load
// tells the two apart by the bytes themselves and turns the name into the
// loading program's text, so that a save moved between the programs keeps
// its hero's name.
//
// A name that is valid UTF-8 is taken as UTF-8: Cyrillic in CP1251 is a run
// of bytes 0xC0-0xFF, which UTF-8 never allows (a lead byte there must be
// followed by one of 0x80-0xBF), so only a name of odd signs could be read
// either way. Anything else is taken as CP1251.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Whether the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool is_utf8(std::string_view bytes);

// Every byte as its CP1251 character; the one byte CP1251 leaves unassigned
// (0x98) becomes U+FFFD.
std::string cp1251_to_utf8(std::string_view bytes);

// The UTF-8 text in CP1251, or nothing when it is not UTF-8 or holds a
// character CP1251 does not have.
std::optional<std::string> utf8_to_cp1251(std::string_view text);

// A loaded name in the text of this program (UTF-8, or CP1251 on Windows),
// cut to at most max_bytes at a character's end. A name that cannot be
// written in CP1251 stays as it was on Windows.
std::string name_for_this_program(std::string_view name, std::size_t max_bytes);
