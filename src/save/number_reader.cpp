/*
 * Parses numbers and words from a text held in memory: each read skips blanks, then moves one
 * shared position over what it takes, and the first failure sets a flag that makes all later reads
 * fail.
 */
#include "save/number_reader.h"

#include "hero/hp_math.h"

namespace {
bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
constexpr int eof = -1;
}  // namespace

NumberReader::NumberReader(std::optional<std::string> content)
    : text_(content.value_or(std::string())), failed_(!content) {}

int NumberReader::peek() const {
    // The cast keeps byte 0xFF at 255, apart from the -1 that marks the end.
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : eof;
}

void NumberReader::skip_blanks() {
    while (is_blank(peek())) ++pos_;
}

std::optional<std::int32_t> NumberReader::next() {
    if (failed_) return std::nullopt;
    skip_blanks();
    bool negative = false;
    int c = peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++pos_;
    }
    std::int64_t value = 0;
    bool any = false;
    while ((c = peek()) >= '0' && c <= '9') {
        ++pos_;
        any = true;
        // Past INT32_MAX further digits are skipped but not added, so value cannot overflow:
        // 99999999999 stops at 9999999999 and is clamped to 2147483647.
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
    const std::size_t start = pos_;
    int c;
    while ((c = peek()) != eof && !is_blank(c) && pos_ - start < max_length) ++pos_;
    if (pos_ == start) {
        failed_ = true;
        return std::nullopt;
    }
    return text_.substr(start, pos_ - start);
}
