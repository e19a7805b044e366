/*
 * Checks the exact bytes, colours and delays of the console's output helpers. Each test runs them
 * inside run() on a scripted console, then compares the transcript, where colours and key waits
 * appear as markers in braces, and the recorded sleeps. Time is a counter in microseconds that the
 * tests can push forward themselves, so delays are compared exactly.
 */
#include <string>

#include "console/colors.h"
#include "console/logo.h"
#include "console/paced.h"
#include "console/tabs.h"
#include "hero/hero.h"
#include "support/game_test.h"

class OutputTest : public GameTest {};

TEST_F(OutputTest, SetColorPassesTextAndBackgroundAsOneAttribute) {
    run([&] {
        SetColor(con, Black, LightRed);
        SetColor(con, White, Black);
        SetColor(con, Yellow, DarkGreen);
    });
    // A marker holds text colour, then background: LightRed on the second place gives 12.
    EXPECT_EQ(out(), "{0/12}{15/0}{14/2}");
}

TEST_F(OutputTest, Tabulations) {
    // The bars show where each helper's output ends. Together they run past column 80, yet no line
    // end is expected, so the text is not wrapped here.
    run([&] {
        tabulation(con);
        con << '|';
        tabulation2(con);
        con << '|';
        tabulation3(con);
        con << '|';
        tabulation4(con);
        con << '|';
        Wolf_tabulation3(con);
        con << '|';
    });
    EXPECT_EQ(out(), "\t|\t\t|\t\t\t|\t\t\t\t|\t       |");
}

TEST_F(OutputTest, PunkPrintsEightyDashesOverTwoPointFourSeconds) {
    run([&] { Punk(con); });
    EXPECT_EQ(out(), std::string(80, '-'));
    EXPECT_EQ(console.total_sleep_us(), 80 * 30000);
    // The count is checked beside the total, so one long sleep in place of 80 short ones would
    // fail.
    EXPECT_EQ(console.sleeps.size(), 80u);
}

TEST_F(OutputTest, PacingKeepsAnAbsoluteSchedule) {
    // A sleep that overshoots by 400 us must be taken back from the next one.
    run([&] {
        // Deadlines count from here: 25, 50, 75 and 100 ms.
        Pacer pacer(con, 25);
        console.now_us += 400;  // printing the first character was slow
        pacer.tick();
        pacer.tick();
        console.now_us += 30000;  // far behind: no sleep at all
        // This tick was due at 75 ms and the clock shows 80, so four ticks leave three sleeps.
        pacer.tick();
        pacer.tick();
    });
    ASSERT_EQ(console.sleeps.size(), 3u);
    EXPECT_EQ(console.sleeps[0], 25000 - 400);
    EXPECT_EQ(console.sleeps[1], 25000);
    // The stall brought the clock to 80 ms; the fourth character is due at 100 ms.
    EXPECT_EQ(console.sleeps[2], 100000 - 80000);
}

TEST_F(OutputTest, LogoIsThirtyTwoRowsOfFiftyInDarkRed) {
    ASSERT_EQ(logo_rows.size(), 32u);
    for (std::string_view row : logo_rows) {
        EXPECT_EQ(row.size(), 50u);
        EXPECT_EQ(row.find_first_not_of("#1_"), std::string_view::npos);
    }
    EXPECT_EQ(logo_rows[0], std::string(50, '#'));
    EXPECT_EQ(logo_rows[31], std::string(50, '#'));
    EXPECT_EQ(logo_rows[2], "##################111_________111#################");
    EXPECT_EQ(logo_rows[29], "###############################1_11###############");

    run([&] { Wolf(con); });
    std::string expected = "{4/0}";
    for (std::string_view row : logo_rows) expected += "\t       " + std::string(row) + "\n";
    expected += "{15/0}";
    EXPECT_EQ(out(), expected);
    // 32 rows of 50 at 1 ms each: the indentation and line ends take no time.
    EXPECT_EQ(console.total_sleep_us(), 1600 * 1000);
}

TEST_F(OutputTest, TextIzmOnePacesCharactersNotBytes) {
    run([&] {
        Pacer pacer(con, 1, Paced::Picture);
        text_izm1(con, "Шаг!", pacer);
    });
    // Four characters but seven bytes in UTF-8; the closing line end is not paced.
    EXPECT_EQ(out(), "Шаг!\n");
    EXPECT_EQ(console.sleeps.size(), 4u);
    EXPECT_EQ(console.total_sleep_us(), 4000);
}

TEST_F(OutputTest, NarrationParagraphByReadingMode) {
    struct Case {
        const char* name;
        bool fast;
        std::string text;
        std::int64_t sleep_us;
    };
    const Case cases[] = {
        {"smooth: 25 ms per character", false, "Звуки всё ближе...", 18 * 25000},
        {"fast: at once", true, "Звуки всё ближе...", 0},
        {"empty smooth", false, "", 0},
        {"empty fast", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The console is shared by the cases, so its transcript, sleeps and key count start again
        // for each one.
        clear_out();
        console.sleeps.clear();
        console.keys = 0;
        Hero hero;
        hero.reading_mode = c.fast;
        run([&] { hero.text_izm(con, c.text); });
        EXPECT_EQ(out(), c.text + "{key}\n");
        EXPECT_EQ(console.keys, 1);
        EXPECT_EQ(console.total_sleep_us(), c.sleep_us);
    }
}

TEST_F(OutputTest, ConstructedHeroReadsSmoothly) {
    Hero hero;
    EXPECT_FALSE(hero.reading_mode);
    run([&] { hero.text_izm(con, "ab"); });
    EXPECT_EQ(console.total_sleep_us(), 50000);
}
