#pragma once
// The marker of a save set: which files the set replaces, and for each the
// length and checksum of its old content (or that there was no file) and of
// its new one. Pure text in and out, so that its reading can be checked on
// its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Digest {
    std::size_t size = 0;
    std::uint64_t sum = 0;
    bool operator==(const Digest& o) const { return size == o.size && sum == o.sum; }
    bool operator!=(const Digest& o) const { return !(*this == o); }
};

Digest digest_of(std::string_view content);

struct MarkedFile {
    std::string name;
    // The old content; nothing when there was no file.
    std::optional<Digest> before;
    Digest after;
    // A marker of an earlier version of the game names the files only (and
    // " new" after one that was not there): `before` and `after` are then
    // unknown, and `had_old` tells whether there was an old file.
    bool names_only = false;
    bool had_old = true;
};

// The most a marker takes; a longer one is no marker the game wrote.
inline constexpr std::size_t marker_limit = 4096;

std::string marker_text(const std::vector<MarkedFile>& files);
// The files a whole marker lists; nothing for a marker that was cut short,
// that names anything but the known files or a file twice, or whose lines
// do not read whole.
std::optional<std::vector<MarkedFile>> parse_marker(std::string_view text,
                                                    const std::vector<std::string>& known);
