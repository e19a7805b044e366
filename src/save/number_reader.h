#pragma once
// Reads whitespace-separated numbers from the content of a save file. Once a
// number cannot be read, every later one fails too, so a damaged file never
// shifts its values into the wrong places.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class NumberReader {
public:
    // A file that could not be read reads as nothing at all.
    explicit NumberReader(std::optional<std::string> content);
    std::optional<std::int32_t> next();
    // The next word, at most max_length bytes of it.
    std::optional<std::string> word(std::size_t max_length);

private:
    int peek() const;
    void skip_blanks();
    std::string text_;
    std::size_t pos_ = 0;
    bool failed_;
};
