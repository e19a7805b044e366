#pragma once
// What both console backends share: the game's text goes to the standard
// output and the answers come from the standard input, a byte at a time.
// Only the backends include this.

#include <string_view>

#include "console/platform.h"

class StdioPlatform : public Platform {
public:
    void write(std::string_view bytes) override;
    void flush() override;
    // The output is flushed first, so that a question is on the screen
    // before its answer is waited for.
    int peek_byte() override;
    int get_byte() override;
};
