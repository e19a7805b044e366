#include "console/prompts.h"

#include "support/game_test.h"

class PromptsTest : public GameTest {};

TEST_F(PromptsTest, YesNoSkipsBlanksAndLeavesTheRest) {
    type("   \n  n y\n");
    char a = 0, b = 0;
    run([&] {
        a = Valid_y_n();
        b = Valid_y_n();
    });
    EXPECT_EQ(a, 'n');
    EXPECT_EQ(b, 'y');
    EXPECT_EQ(plain(), "  ");
}
