#pragma once
// What every fuzz target shares: one session of the game per input over the
// scripted console (the fuzzer's bytes are what the player types), scripted
// dice and save files kept in memory; the checks every run ends with; and
// the reader of an input's fixed header.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/session.h"
#include "console/game_end.h"
#include "save/save_store.h"
#include "support/scripted_platform.h"

// Everything one input runs on, made afresh for each input. The session is
// made by its own constructor, like every other session of the game.
struct FuzzRun {
    // `typed` is what the player types; `files` the save files there are.
    explicit FuzzRun(std::string_view typed, SaveFiles files = {});
    FuzzRun(const FuzzRun&) = delete;
    FuzzRun& operator=(const FuzzRun&) = delete;

    // Runs the code; gives the reason if it ended the game, nothing if it
    // returned. An end for lack of input must come when the input is used
    // up, not before.
    template <class Code>
    std::optional<GameEnd> run(Code&& code) {
        try {
            code();
        } catch (const GameOver& over) {
            check_input_end(over.end);
            return over.end;
        }
        return std::nullopt;
    }

    // After the run: the screen received whole UTF-8 characters only, every
    // piece of text between two other console events included.
    void check_screen() const;

    ScriptedPlatform console;
    ScriptedDice dice{console};
    MemoryStore store;
    Session session{console, dice, store};

private:
    void check_input_end(const GameEnd& end) const;
};

// A check of the game failed: says which, with the two values, and aborts so
// that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, long long a, long long b);

// The routine ended the game for a reason it must never give.
[[noreturn]] void fail_end(const char* routine, const GameEnd& end);

// Fails unless the end is one of the reasons given.
void expect_end_among(const char* routine, const GameEnd& end,
                      std::initializer_list<EndKind> allowed);

// Fails unless the session counted no death and wrote no save file.
void expect_no_trace(const FuzzRun& run, const char* routine);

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
    std::string_view rest() const {
        const std::size_t from = pos_ < size_ ? pos_ : size_;
        return {reinterpret_cast<const char*>(data_) + from, size_ - from};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
