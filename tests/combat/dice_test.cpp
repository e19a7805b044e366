/*
 * Checks that a throw depends on nothing but the clock's second: the tests set the console's
 * seconds, work out the expected value from first_value, and compare it with random and
 * random_miss.
 */
#include "combat/dice.h"

#include "support/game_test.h"

class DiceTest : public GameTest {};

TEST_F(DiceTest, EveryThrowTakesTheFirstValueOfItsSecond) {
    // The upper bound is never thrown: {1, 3} has width 2, so it gives 1 or 2.
    const std::pair<int, int> bounds[] = {{1, 15}, {10, 20}, {1, 8}, {1, 12}, {20, 40}, {6, 20}, {1, 3}};
    for (std::int64_t second : {1, 17, 1700000000, 1766000000}) {
        const int v = first_value(second);
        console.seconds = second;
        for (auto [a, b] : bounds) {
            SCOPED_TRACE(testing::Message() << "second " << second << " bounds " << a << "," << b);
            EXPECT_EQ(random(dice, a, b), a + v % (b - a));
            EXPECT_EQ(random(dice, a, b), random(dice, a, b));  // the same second, the same throw
        }
        EXPECT_EQ(random_miss(dice), v % 2);
    }
}

TEST_F(DiceTest, ThrowsInOneSecondAreLinked) {
    // A critical roll of 6 means an odd value, and so an even-chance success.
    const std::int64_t s = second_where([](int v) { return 1 + v % 14 == 6; });
    // 1 + v % 14 == 6 leaves remainder 5, and since 14 is even, v must be odd.
    console.seconds = s;
    EXPECT_EQ(random(dice, 1, 15), 6);
    EXPECT_EQ(random_miss(dice), 1);
    // In a second where random_miss gives 1, random(dice, 10, 20) is odd.
    const std::int64_t odd = second_where([](int v) { return v % 2 == 1; });
    console.seconds = odd;
    // The width 10 is even, so parity survives: v = 7 gives 17.
    EXPECT_EQ(random(dice, 10, 20) % 2, 1);
}

TEST_F(DiceTest, EachThrowReadsTheClockAgain) {
    console.second_queue = {5, 6};
    // Separate statements keep the order in which the queued seconds are used up.
    const int a = random(dice, 0, 1000000);
    const int b = random(dice, 0, 1000000);
    EXPECT_EQ(a, first_value(5) % 1000000);
    EXPECT_EQ(b, first_value(6) % 1000000);
    EXPECT_EQ(console.clock_reads, 2);
}
