#include "platform/stdio/platform_stdio.h"

#include <istream>
#include <ostream>

void StdioPlatform::write(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void StdioPlatform::flush() { out_.flush(); }

int StdioPlatform::peek_byte() {
    out_.flush();
    const int c = in_.peek();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

int StdioPlatform::get_byte() {
    const int c = in_.get();
    return c == std::char_traits<char>::eof() ? -1 : c;
}
