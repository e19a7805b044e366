#include "console/wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colors.h"
#include "console/console.h"
#include "console/logo.h"
#include "console/paced.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "hero/hero.h"
#include "support/scripted_platform.h"

namespace {

// As long as the separator on a window of 80 columns or more.
const std::string dashes(80, '-');

TEST(WrapRule, BreaksAtTheLastBlankBeforeTheEdge) {
    struct Case {
        const char* name;
        std::string text;
        LinePosition from;
        int width;
        std::string laid;
        LinePosition to;
    };
    const std::vector<Case> cases = {
        {"a line that fits is left alone", "один два", {0, true}, 20, "один два", {8, false}},
        {"a word ending exactly at the edge stays; the blank after it ends the line",
         "один два три", {0, true}, 8, "один два\nтри", {3, false}},
        {"the last word fills the row: the next row begins", "один два три", {0, true}, 12,
         "один два три\n", {0, true, false, true}},
        {"a word crossing the edge goes down; the blank before it becomes the line end",
         "один два три", {0, true}, 10, "один два\nтри", {3, false}},
        {"a Cyrillic letter is one column, not two bytes", "Жили были дед и баба", {0, true}, 10,
         "Жили были\nдед и баба\n", {0, true, false, true}},
        {"a long line in capitals on 60 columns",
         "ЗИМОЙ ГОРНЫЕ ТРОПЫ ЗАМЕТАЕТ СНЕГОМ И ПУТНИКАМ ЛУЧШЕ ПЕРЕЖДАТЬ НЕПОГОДУ В ХАРЧЕВНЕ У "
         "КАМИНА...",
         {0, true}, 60,
         "ЗИМОЙ ГОРНЫЕ ТРОПЫ ЗАМЕТАЕТ СНЕГОМ И ПУТНИКАМ ЛУЧШЕ\n"
         "ПЕРЕЖДАТЬ НЕПОГОДУ В ХАРЧЕВНЕ У КАМИНА...",
         {41, false}},
        {"several breaks and a line end of the text", "длинное слово\nещё слово", {0, true}, 8,
         "длинное\nслово\nещё\nслово", {5, false}},
        {"printed from the middle of a line", "два три", {5, false}, 10, "два\nтри", {3, false}},
        {"a word right after a blank printed before goes down whole", "слово", {7, true}, 10,
         "\nслово", {5, false}},
        {"a full line, then a word after a blank printed before", "слово", {10, true}, 10,
         "\nслово", {5, false}},
        {"a word that continues one printed before is broken at the edge", "слово", {7, false},
         10, "сло\nво", {2, false}},
        {"a word longer than the line is broken at the edge", "абвгдежзик", {0, true}, 4,
         "абвг\nдежз\nик", {2, false}},
        {"a long word after a blank goes down first, then breaks at the edge", "аб вгдежзик",
         {0, true}, 4, "аб\nвгде\nжзик\n", {0, true, false, true}},
        {"a tab goes on to the next multiple of 8; the text after it goes down whole",
         "ab\tcdef", {0, true}, 11, "ab\ncdef", {4, false}},
        {"a tab from the middle of a tab stop", "\tx", {5, true}, 20, "\tx", {9, false}},
        {"a row full after a blank: the blank at the start of the next row goes", " слово",
         {0, true, false, true}, 20, "слово", {5, false}},
        {"a row full after a blank: a tab there stays", "\tслово", {0, true, false, true}, 20,
         "\tслово", {13, false}},
        {"a row full, then a line end: an empty row, as on the console", "\nслово",
         {0, true, false, true}, 20, "\nслово", {5, false}},
        {"a tab with no room left ends the line", "abcdefghij\tk", {0, true}, 12,
         "abcdefghij\nk", {1, false}},
        {"three tabs of indentation with no room after them: the word starts the row",
         "\t\t\tНеподходящий", {0, true}, 30, "Неподходящий", {12, false}},
        {"a line set by tabs that crosses the edge starts its row at column 0, no row of tabs above",
         "\t\t\tHP гостя:90\n", {0, true}, 30, "HP гостя:90\n", {0, true}},
        {"after text on the row, the line set by tabs starts the next row", "ab\t\t\tHP гостя:90\n",
         {0, true}, 30, "ab\nHP гостя:90\n", {0, true}},
        {"the same line when it fits", "\t\t\tHP гостя:90\n", {0, true}, 40,
         "\t\t\tHP гостя:90\n", {0, true}},
        {"a line after tabs that no row holds breaks at its blanks",
         "\t\t\tодин два три четыре пять шесть семь восемь\n", {0, true}, 30,
         "один два три четыре пять шесть\nсемь восемь\n", {0, true}},
        {"a text after tabs, the line set by them after a colour",
         "HP гостя:0|Гость мёртв!\n", {56, true, true}, 60, "\nHP гостя:0|Гость мёртв!\n",
         {0, true}},
        {"nothing but tabs written before, the line set by them after a colour: back to column 0",
         "HP гостя:0|Гость мёртв!\n", {56, true, true, false, true}, 60,
         "\rHP гостя:0|Гость мёртв!\n", {0, true}},
        {"a tab reaching the edge of 80 goes on to the next row, as on the console",
         "\t\t\t\t\t\t\t\t\tHP гостя:40\n", {68, false}, 80,
         "\t\n\t\t\t\t\t\t\tHP гостя:40\n", {0, true}},
        {"a dialogue dash never starts a row: the word before it goes down with it",
         "Корзина полна яблок - груш", {0, true}, 20, "Корзина полна\nяблок - груш", {12, false}},
        {"a dash that fits ends the row", "Корзина полна яблок - груш", {0, true}, 22,
         "Корзина полна яблок -\nгруш", {4, false}},
        {"a dash glued to its word is a word like any other", "Корзина полна -яблок", {0, true},
         15, "Корзина полна\n-яблок", {6, false}},
        {"a blank in the last column ends the line when a word follows", "abcd efgh", {0, true},
         5, "abcd\nefgh", {4, false}},
        {"of two blanks at the edge, the one past it ends the line", "abcd  ef", {0, true}, 5,
         "abcd \nef", {2, false}},
        {"a trailing blank past the edge", "abcd ", {0, true}, 4, "abcd\n",
         {0, true, false, false}},
        {"no width: nothing changes", "a b c", {3, true}, 0, "a b c", {3, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePosition pos = c.from;
        EXPECT_EQ(wrap_text(c.text, pos, Layout{c.width, false}), c.laid);
        EXPECT_EQ(pos.column, c.to.column);
        EXPECT_EQ(pos.after_blank, c.to.after_blank);
        EXPECT_EQ(pos.row_moved, c.to.row_moved);
    }
}

TEST(WrapRule, FollowingTextThatIsWrittenAsItStands) {
    struct Case {
        const char* name;
        std::string text;
        LinePosition from;
        int width;
        LinePosition to;
    };
    const std::string logo_row = "\t       " + std::string(50, '#');
    const std::vector<Case> cases = {
        {"the separator of a window of 60 and the line end after it", std::string(60, '-') + "\n",
         {0, true}, 60, {0, true, false, true}},
        {"the separator fills a line of 80", dashes, {0, true}, 80, {80, false}},
        {"and the next character starts the next row", dashes + "x", {0, true}, 80, {1, false}},
        {"the logo's indentation", "\t       ", {0, true}, 100, {15, true}},
        {"a logo row on 60 columns", logo_row, {0, true}, 60, {5, false}},
        {"a line end", "abc\n", {7, false}, 60, {0, true}},
        {"Cyrillic letters", "Кувшин", {0, true}, 60, {6, false}},
        {"a tab with no tab stop left stops at the edge", "\t", {57, false}, 60, {60, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePosition pos = c.from;
        follow_text(c.text, pos, Layout{c.width, false});
        EXPECT_EQ(pos.column, c.to.column);
        EXPECT_EQ(pos.after_blank, c.to.after_blank);
    }
}

// The console writer over the scripted backend, on a window of the given
// width.
class WrappedConsole : public ::testing::Test {
protected:
    // Changes only what the backend reports; the writer takes it up at the start of its next line.
    void window(int columns) { screen.screen_columns = columns; }
    std::string out() const { return screen.transcript(); }

    // Must be declared before con, which is built from it.
    ScriptedPlatform screen;
    Console con{screen};
};

const std::string basket = "Корзина полна яблок - груш особенно отборных";  // 44 characters
// The dash would start the second row: "яблок" goes down with it.
const std::string basket_at_20 = "Корзина полна\nяблок - груш\nособенно отборных";
const std::string basket_at_30 = "Корзина полна яблок - груш\nособенно отборных";

TEST_F(WrappedConsole, AParagraphBreaksTheSameWayInBothReadingModes) {
    struct Case {
        const char* name;
        int columns;
        bool fast;
        std::string shown;
        std::int64_t sleep_us;
    };
    const Case cases[] = {
        {"smooth, 20 columns", 20, false, basket_at_20, 44 * 25000},
        {"fast, 20 columns", 20, true, basket_at_20, 0},
        {"smooth, no width", 0, false, basket, 44 * 25000},
        {"fast, no width", 0, true, basket, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        platform.screen_columns = c.columns;
        Console console(platform);
        Hero hero;
        hero.reading_mode = c.fast;
        hero.text_izm(console, basket);
        EXPECT_EQ(platform.transcript(), c.shown + "{key}\n");
        // The blank that became a line end is paced like any character.
        EXPECT_EQ(platform.total_sleep_us(), c.sleep_us);
    }
}

TEST_F(WrappedConsole, AWordPrintedInPiecesGoesDownWhole) {
    window(20);
    // "героя:12345" ends at column 20 and would just fit; only the "!" pushes the word over the
    // edge. Had the earlier pieces been written at once, they could no longer go down with it.
    con << "Здоровье героя:" << 12345 << "!" << '\n';
    EXPECT_EQ(out(), "Здоровье\nгероя:12345!\n");
}

TEST_F(WrappedConsole, IndentationPrintedApartFromItsWord) {
    window(30);
    tabulation3(con);
    con << "Неподходящий" << '\n';
    EXPECT_EQ(out(), "Неподходящий\n");
}

TEST_F(WrappedConsole, OnAWideWindowTheSeparatorEndsItsRowAndWordsWrapAt80) {
    window(120);
    Punk(con);
    con << "-Чего такой хмурый? Поди, опять в карты проигрался, и теперь думаешь, где взять "
           "денег\n";
    // "взять" ends at column 79, so "денег" goes down although the window has 40 more columns.
    EXPECT_EQ(out(), dashes +
                         "\n-Чего такой хмурый? Поди, опять в карты проигрался, и теперь думаешь, "
                         "где взять\nденег\n");
    // The line end added after the dashes takes no time of its own.
    EXPECT_EQ(screen.total_sleep_us(), 2'400'000);
}

TEST_F(WrappedConsole, OnANarrowWindowTheSeparatorIsARowOfDashesOverTheSameTime) {
    struct Case {
        int columns;
        std::size_t dashes;
    };
    for (const Case& c : {Case{60, 60}, Case{40, 40}, Case{79, 79}, Case{80, 80}, Case{0, 80}}) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns");
        ScriptedPlatform platform;
        platform.screen_columns = c.columns;
        Console console(platform);
        Punk(console);
        console << " один два\n";
        const std::string rule(c.dashes, '-');
        // The blank goes to the start of the next row, as on the console.
        EXPECT_EQ(platform.transcript(), c.columns == 0 ? rule + " один два\n"
                                                        : rule + "\n один два\n");
        EXPECT_EQ(platform.total_sleep_us(), 2'400'000);
        EXPECT_EQ(platform.sleeps.size(), c.dashes);
    }
}

TEST_F(WrappedConsole, TheBattleStatusLinesOnANarrowWindow) {
    window(60);
    tabulation7(con);
    con << "HP гостя:" << 40 << '\n';
    tabulation7(con);
    con.attribute(4);
    con << "HP гостя:0|Гость мёртв!\n";
    EXPECT_EQ(out(), "HP гостя:40\n\t\t\t\t\t\t\t{4/0}\rHP гостя:0|Гость мёртв!\n");
}

// A turn of a battle, a move in the fall on the stones and the death there,
// and the guard's offer after a separator, on Linux terminals of every width,
// written as the game writes them: each tabulation, colour and number apart
// (in made-up words as long as the game's, so that they break where its do).
TEST(WrappedScreens, BattleStonesAndSeparatorAtEveryWidth) {
    const std::string tabs7 = "\t\t\t\t\t\t\t";
    const std::string death = "А там мы совершенно забыли своего коня…Оглянись опять.\n";
    struct Case {
        int columns;
        std::string separator_and_answer;  // the separator, then the reader's blank
        std::string hp_line;
        std::string stone_move;  // its damage line and the HP line after it
        std::string stone_death;
    };
    const std::string wide_move = tabs7 + "{15/12}Урон тени:50{15/0}\t\n" + tabs7 + "HP гостя:40\n";
    const std::string wide_death = tabs7 + "\n{0/12}" + death;
    const std::string narrow_death = "\n{0/12}А там мы совершенно забыли своего{0/0}\n{0/12}коня…Оглянись опять.\n";
    const std::vector<Case> cases = {
        // Tabs that reach the edge of a narrow window would set the line at
        // column 8 or 16: it starts at column 0 instead, on its own row.
        {40, dashes.substr(0, 40) + "\n ", "HP гостя:40\n",
         "{15/12}Урон тени:50{15/0}\nHP гостя:40\n", narrow_death},
        {44, dashes.substr(0, 44) + "\n ", "HP гостя:40\n",
         "{15/12}Урон тени:50{15/0}\nHP гостя:40\n", narrow_death},
        // The tabs fit but the line after them does not: it goes back to
        // column 0 of their row.
        {60, dashes.substr(0, 60) + "\n ", "HP гостя:40\n",
         tabs7 + "{15/12}\rУрон тени:50{15/0}\nHP гостя:40\n", tabs7 + "\n{0/12}" + death},
        // As on the console: the answer after one blank, and the tab that
        // reaches the edge takes the HP line to column 56 of the next row.
        {80, dashes + "\n ", tabs7 + "HP гостя:40\n", wide_move, wide_death},
        {100, dashes + "\n ", tabs7 + "HP гостя:40\n", wide_move, wide_death},
        {120, dashes + "\n ", tabs7 + "HP гостя:40\n", wide_move, wide_death},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns");
        const auto screen = [&](const std::function<void(Console&)>& play) {
            ScriptedPlatform platform;
            platform.screen_columns = c.columns;
            platform.echo_typing = true;
            platform.type("y\n");
            Console con(platform);
            play(con);
            return platform.transcript();
        };
        EXPECT_EQ(screen([](Console& con) {
                      Punk(con);
                      EXPECT_EQ(Valid_y_n(con), 'y');
                  }),
                  c.separator_and_answer);
        EXPECT_EQ(screen([](Console& con) {
                      tabulation7(con);
                      con << "HP гостя:" << 40 << '\n';
                  }),
                  c.hp_line);
        EXPECT_EQ(screen([](Console& con) {
                      tabulation7(con);
                      SetColor(con, White, LightRed);
                      con << "Урон тени:50";
                      SetColor(con, White, Black);
                      tabulation2(con);
                      tabulation3(con);
                      tabulation4(con);
                      con << "HP гостя:" << 40 << '\n';
                  }),
                  c.stone_move);
        // The line end inserted into the red line goes out over black.
        EXPECT_EQ(screen([](Console& con) {
                      tabulation7(con);
                      con << '\n';
                      SetColor(con, Black, LightRed);
                      con << "А там мы совершенно забыли своего коня…" << "Оглянись опять.\n";
                  }),
                  c.stone_death);
    }
}

TEST_F(WrappedConsole, TheLogoKeepsItsShapeOnANarrowWindow) {
    window(40);
    Wolf(con);
    std::string expected = "{4/0}";
    // Each row is 65 columns wide on a window of 40, and still no line end may be added inside it.
    for (std::string_view row : logo_rows) expected += "\t       " + std::string(row) + "\n";
    expected += "{15/0}";
    EXPECT_EQ(out(), expected);
}

TEST_F(WrappedConsole, TheWidthIsReadAgainAtTheStartOfEveryLine) {
    window(20);
    Hero hero;
    hero.reading_mode = true;
    hero.text_izm(con, basket);
    window(30);  // the window was made wider
    hero.text_izm(con, basket);
    con << "один два ";
    window(5);  // narrower in the middle of a line: from the next line on
    con << "три\n";
    con << "один два\n";
    EXPECT_EQ(out(), basket_at_20 + "{key}\n" + basket_at_30 + "{key}\n" +
                         "один два три\nодин\nдва\n");
}

TEST_F(WrappedConsole, AnEchoedAnswerStartsTheNextLine) {
    struct Case {
        const char* name;
        bool echoed;
        std::string shown;
    };
    // The question and the blank printed by the prompt take 11 columns. Without an echo "три"
    // would end at column 23 and goes down; after an echoed Enter the text starts at column 0 and
    // its 19 columns fit.
    const Case cases[] = {
        {"echoed: the cursor went down with the Enter", true, "Ваш ответ: один два три четыре\n"},
        {"not echoed: the line goes on after the question", false,
         "Ваш ответ: один два\nтри четыре\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        platform.screen_columns = 20;
        platform.echo_typing = c.echoed;
        platform.type("y\n");
        Console console(platform);
        console << "Ваш ответ:";
        EXPECT_EQ(Valid_y_n(console), 'y');
        console << "один два три четыре\n";
        EXPECT_EQ(platform.transcript(), c.shown);
    }
}

TEST_F(WrappedConsole, AScreenClearStartsALine) {
    window(10);
    con << "абвгд";
    screen_clear(con);
    con << "абвгдежзи\n";
    // Nine letters fit only if the clear puts the position back to column 0; counted on from
    // column 5 they would cross the edge at 10.
    EXPECT_EQ(out(), "абвгд{cls}абвгдежзи\n");
}

TEST_F(WrappedConsole, ALineEndAfterAFullRowLeavesAnEmptyRowAsOnTheConsole) {
    window(10);
    con << "абвгдежзик\nабв\n";
    EXPECT_EQ(out(), "абвгдежзик\n\nабв\n");
}

TEST_F(WrappedConsole, EverythingHeldBackIsOutBeforeAColourAKeyWaitOrARead) {
    window(60);
    con << "Куда";
    con.attribute(12);
    con << " бить";
    key_wait(con);
    con << " дальше";
    screen.type("1\n");
    EXPECT_EQ(Valid_123(con), 1);
    // The blank after "дальше" comes from Valid_123, which prints it before reading.
    EXPECT_EQ(out(), "Куда{12/0} бить{key} дальше ");
    ASSERT_EQ(screen.events.size(), 6u);
    // The read leaves no mark in the transcript, so its place as the last event is what shows that
    // the text was out before it.
    EXPECT_EQ(screen.events.back().kind, ConsoleEvent::Kind::Read);
}

}  // namespace
