#pragma once
// What every fuzz target shares: a private working directory, the scripted
// console, and standard input and output redirected for each run.

#include <cstddef>
#include <cstdint>

#include "support/scripted_platform.h"

// Once, before the first input.
void harness_init();
// Starts one run with `keys` as the keyboard; gives the console to set up.
ScriptedPlatform& harness_begin(const char* keys, std::size_t size);
// Ends the run and puts the streams back.
void harness_end();

// A check of the game failed: says which, with the two values, and aborts so
// that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, long long a, long long b);

// Reads the fixed header; past the end of the input every byte is zero.
class Header {
public:
    Header(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : (pos_++, 0); }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    // The typed input after the header.
    const char* rest() const {
        return reinterpret_cast<const char*>(data_) + (pos_ < size_ ? pos_ : size_);
    }
    std::size_t rest_size() const { return pos_ < size_ ? size_ - pos_ : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
