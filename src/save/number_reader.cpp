#include "save/number_reader.h"

#include "hero/hp_math.h"

namespace {
bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
constexpr int eof = std::char_traits<char>::eof();
}  // namespace

NumberReader::NumberReader(const std::string& file_name)
    : in_(file_name, std::ios::binary), failed_(!in_) {}

void NumberReader::skip_blanks() {
    while (is_blank(in_.peek())) in_.get();
}

std::optional<std::int32_t> NumberReader::next() {
    if (failed_) return std::nullopt;
    skip_blanks();
    bool negative = false;
    int c = in_.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        in_.get();
    }
    std::int64_t value = 0;
    bool any = false;
    while ((c = in_.peek()) >= '0' && c <= '9') {
        in_.get();
        any = true;
        if (value <= INT32_MAX) value = value * 10 + (c - '0');
    }
    if (!any) {
        failed_ = true;
        return std::nullopt;
    }
    return clamp_to_int32(negative ? -value : value);
}

std::optional<std::string> NumberReader::word(std::size_t max_length) {
    if (failed_) return std::nullopt;
    skip_blanks();
    std::string w;
    int c;
    while ((c = in_.peek()) != eof && !is_blank(c) && w.size() < max_length) {
        w.push_back(static_cast<char>(in_.get()));
    }
    if (w.empty()) {
        failed_ = true;
        return std::nullopt;
    }
    return w;
}
