#include "console/platform_stdio.h"

#include <iostream>

void StdioPlatform::write(std::string_view bytes) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void StdioPlatform::flush() { std::cout.flush(); }

int StdioPlatform::peek_byte() {
    std::cout.flush();
    const int c = std::cin.peek();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

int StdioPlatform::get_byte() {
    const int c = std::cin.get();
    return c == std::char_traits<char>::eof() ? -1 : c;
}
