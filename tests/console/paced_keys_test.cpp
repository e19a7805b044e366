// A key pressed while paced text is being printed: the rest comes at once,
// the key is taken, and the game goes on to what follows (for a paragraph,
// its own key wait). The scripted backend lets the player press a key at a
// given moment of the scripted clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/logo.h"
#include "console/paced.h"
#include "hero/hero.h"
#include "support/scripted_platform.h"

namespace {

class PacedKeys : public ::testing::Test {
protected:
    std::string out() const { return screen.transcript(); }
    void paragraph(const std::string& text, bool fast = false) {
        Hero hero;
        hero.reading_mode = fast;
        hero.text_izm(con, text);
    }

    ScriptedPlatform screen;
    Console con{screen};
};

// 100 characters.
std::string hundred() {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "пять ";
    return text;
}

TEST_F(PacedKeys, AKeyOneSecondIntoASmoothParagraphPrintsTheRestAtOnce) {
    // Character 40 is printed at 1.000 s and the next one is due at 1.025 s;
    // the key comes at 1.010 s.
    screen.presses_at = {1010000};
    paragraph(hundred());
    EXPECT_EQ(out(), hundred() + "{key}\n");
    ASSERT_EQ(screen.sleeps.size(), 41u);
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(screen.sleeps[i], 25000) << i;
    EXPECT_EQ(screen.sleeps[40], 10000);
    EXPECT_EQ(screen.now_us, 1010000);
    // The press was taken; the paragraph's own key wait came after it.
    EXPECT_EQ(screen.presses_taken, 1);
    EXPECT_TRUE(screen.presses_at.empty());
    EXPECT_EQ(screen.keys, 1);
    EXPECT_FALSE(screen.watching);
}

TEST_F(PacedKeys, TheNextParagraphIsPacedAgain) {
    screen.presses_at = {60000};
    paragraph("абвгдежзик");
    screen.sleeps.clear();
    paragraph("абв");
    EXPECT_EQ(out(), "абвгдежзик{key}\nабв{key}\n");
    EXPECT_EQ(screen.sleeps, (std::vector<std::int64_t>{25000, 25000, 25000}));
    EXPECT_EQ(screen.presses_taken, 1);
    EXPECT_EQ(screen.keys, 2);
}

TEST_F(PacedKeys, AKeyFinishesTheSeparatorAndTheNextOneIsWholeAgain) {
    screen.presses_at = {100000};
    Punk(con);
    EXPECT_EQ(out(), std::string(80, '-'));
    EXPECT_EQ(screen.sleeps, (std::vector<std::int64_t>{30000, 30000, 30000, 10000}));
    EXPECT_EQ(screen.presses_taken, 1);
    EXPECT_FALSE(screen.watching);

    screen.sleeps.clear();
    Punk(con);
    EXPECT_EQ(out(), std::string(160, '-'));
    EXPECT_EQ(screen.total_sleep_us(), 80 * 30000);
    EXPECT_EQ(screen.sleeps.size(), 80u);
}

TEST_F(PacedKeys, APressAfterTheLastCharacterOfAParagraphIsLeftForItsKeyWait) {
    // The last character is out at 50 ms; its delay runs to 75 ms.
    screen.presses_at = {60000};
    paragraph("абв");
    EXPECT_EQ(screen.sleeps, (std::vector<std::int64_t>{25000, 25000, 25000}));
    EXPECT_EQ(screen.presses_taken, 0);
    EXPECT_EQ(screen.presses_at.size(), 1u);
}

TEST_F(PacedKeys, TheSeparatorTakesAPressUntilItsLastDelayIsOver) {
    // The last dash is out at 2.37 s; its delay runs to 2.4 s.
    screen.presses_at = {2390000};
    Punk(con);
    ASSERT_EQ(screen.sleeps.size(), 80u);
    EXPECT_EQ(screen.sleeps.back(), 20000);
    EXPECT_EQ(screen.total_sleep_us(), 2390000);
    EXPECT_EQ(screen.presses_taken, 1);
}

TEST_F(PacedKeys, TheLogoIsDrawnAtItsOwnPaceWhateverIsPressed) {
    screen.presses_at = {100000};
    Wolf(con);
    EXPECT_EQ(screen.total_sleep_us(), 1600 * 1000);
    EXPECT_EQ(screen.presses_taken, 0);
    EXPECT_EQ(screen.watch_starts, 0);
    EXPECT_EQ(screen.presses_at.size(), 1u);
}

TEST_F(PacedKeys, FastReadingDoesNotWatchTheKeyboard) {
    screen.presses_at = {0};
    paragraph(hundred(), true);
    EXPECT_EQ(out(), hundred() + "{key}\n");
    EXPECT_EQ(screen.watch_starts, 0);
    EXPECT_EQ(screen.presses_taken, 0);
}

TEST_F(PacedKeys, APressMadeBeforeTheParagraphIsTakenAtItsFirstWait) {
    screen.now_us = 500000;
    screen.presses_at = {100000, 200000};
    paragraph("абв");
    EXPECT_EQ(out(), "абв{key}\n");
    EXPECT_TRUE(screen.sleeps.empty());
    // Both presses went with one wait.
    EXPECT_EQ(screen.presses_taken, 1);
    EXPECT_TRUE(screen.presses_at.empty());
}

TEST_F(PacedKeys, TheRestOfAWrappedParagraphIsLaidOutAsIfNothingWasPressed) {
    screen.screen_columns = 20;
    screen.presses_at = {100000};
    paragraph("Корзина полна яблок - груш особенно отборных");
    // (The dialogue dash takes "яблок" down with it.)
    EXPECT_EQ(out(), "Корзина полна\nяблок - груш\nособенно отборных{key}\n");
    EXPECT_EQ(screen.presses_taken, 1);
}

TEST_F(PacedKeys, APacerCutShortPrintsItsLaterTextsAtOnce) {
    screen.presses_at = {1500};
    Pacer pacer(con, 1);
    print_paced(con, "абвгд", pacer);
    print_paced(con, "ежз", pacer);
    EXPECT_EQ(out(), "абвгдежз");
    EXPECT_EQ(screen.sleeps, (std::vector<std::int64_t>{1000, 500}));
    EXPECT_TRUE(pacer.cut_short());
    EXPECT_EQ(screen.watch_starts, 1);
}

TEST_F(PacedKeys, WithNoPressThePacingIsExact) {
    paragraph(hundred());
    Punk(con);
    EXPECT_EQ(screen.total_sleep_us(), 100 * 25000 + 80 * 30000);
    EXPECT_EQ(screen.sleeps.size(), 180u);
    EXPECT_EQ(screen.watch_starts, 2);
    EXPECT_EQ(screen.presses_taken, 0);
}

}  // namespace
