#pragma once
// Reads whitespace-separated numbers from a save file. Once a number cannot
// be read, every later one fails too, so a damaged file never shifts its
// values into the wrong places.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

class NumberReader {
public:
    explicit NumberReader(const std::string& file_name);
    std::optional<std::int32_t> next();
    // The next word, at most max_length bytes of it.
    std::optional<std::string> word(std::size_t max_length);

private:
    void skip_blanks();
    std::ifstream in_;
    bool failed_;
};
