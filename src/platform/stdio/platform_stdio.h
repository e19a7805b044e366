#pragma once
// What both console backends share: the game's text goes to an output
// stream and the answers come from an input stream, a byte at a time. The
// backends hand it the standard streams; only they include this.

#include <iosfwd>
#include <string_view>

#include "console/platform.h"

class StdioPlatform : public Platform {
public:
    StdioPlatform(std::ostream& out, std::istream& in) : out_(out), in_(in) {}

    void write(std::string_view bytes) override;
    void flush() override;
    // The output is flushed first, so that a question is on the screen
    // before its answer is waited for.
    int peek_byte() override;
    int get_byte() override;

private:
    std::ostream& out_;
    std::istream& in_;
};
