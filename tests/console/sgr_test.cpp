// The console's sixteen colours as the ANSI escapes a terminal draws them
// with: dark colours 30-37 and 40-47, bright ones 90-97 and 100-107, the
// console's blue-green-red bits turned into ANSI's red-green-blue.
#include <gtest/gtest.h>

#include <string>

#include "console/sgr.h"

namespace {

struct SgrCase {
    int attribute;
    const char* escape;
};

class SgrTest : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrTest, IsTheAnsiEscapeOfTheSameColours) {
    char out[sgr_size];
    const std::size_t length = sgr_for(GetParam().attribute, out);
    EXPECT_EQ(std::string(out, length), GetParam().escape);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, SgrTest,
    ::testing::Values(SgrCase{0x00, "\x1b[0;30;40m"},    // black on black
                      SgrCase{0x01, "\x1b[0;34;40m"},    // dark blue
                      SgrCase{0x03, "\x1b[0;36;40m"},    // dark cyan
                      SgrCase{0x04, "\x1b[0;31;40m"},    // dark red
                      SgrCase{0x06, "\x1b[0;33;40m"},    // dark yellow
                      SgrCase{0x0C, "\x1b[0;91;40m"},    // light red
                      SgrCase{0x0E, "\x1b[0;93;40m"},    // yellow
                      SgrCase{0x0F, "\x1b[0;97;40m"},    // white
                      SgrCase{0x4E, "\x1b[0;93;41m"},    // yellow on dark red
                      SgrCase{0x1F, "\x1b[0;97;44m"},    // white on dark blue
                      SgrCase{0xFF, "\x1b[0;97;107m"},   // the longest
                      SgrCase{0x1FF, "\x1b[0;97;107m"}));  // bits above the byte are not colour

}  // namespace
