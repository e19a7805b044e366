// The screen as the 80-column console draws it, on windows of every width:
// the separator ends its row, what follows starts the next one, rows hold at
// most 80 columns, and a narrower window gets rows of its own width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/wrap.h"

namespace {

// A negative n would become a huge size in the cast and make the string constructor throw, so
// callers pass zero or more.
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// The bytes written for the separator and then `text`, from the start of a
// line.
std::string after_separator(const Layout& layout, const std::string& text) {
    // One position goes through both calls: the text is laid from wherever the separator left it,
    // which is how it comes to start a new row. Since the two results are joined, it makes no
    // difference to the tests which call wrote the line end between them.
    LinePosition pos;
    std::string out = wrap_text(dashes(rule_length(layout)), pos, layout, true);
    out += wrap_text(text, pos, layout);
    return out;
}

std::string laid(const Layout& layout, const std::string& text) {
    // A fresh position on each call, so the text is laid as if nothing stood before it on the row.
    LinePosition pos;
    return wrap_text(text, pos, layout);
}

const std::string question = "Развязать мешочки?(y/n)";
const std::string banner = "\t\t\t\tПОЕДИНОК С ЧУЧЕЛОМ!\n";
const std::string hp_line = "\t\t\t\t\t\t\tHP гостя:40\n";
const std::string monster_line = "\t\t\t\t\t\t\tHP призрак: 75\n";

TEST(LayoutRule, TheLayoutOfAWindow) {
    struct Case {
        int columns;
        bool moves_itself;
        Layout layout;
    };
    // The flag survives only while the layout is as wide as the window. At 81 columns a row of 80
    // does not reach the window's edge, so the console would not go down by itself and the flag
    // has to be off. With 0 columns there is no edge at all.
    const std::vector<Case> cases = {
        {0, false, {0, false}},    {0, true, {0, false}},     {40, false, {40, false}},
        {60, true, {60, true}},    {79, false, {79, false}},  {80, false, {80, false}},
        {80, true, {80, true}},    {81, false, {80, false}},  {81, true, {80, false}},
        {120, false, {80, false}}, {120, true, {80, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns, moves itself " << c.moves_itself);
        EXPECT_EQ(layout_for(c.columns, c.moves_itself), c.layout);
    }
    EXPECT_EQ(rule_length(layout_for(40, false)), 40);
    EXPECT_EQ(rule_length(layout_for(79, true)), 79);
    EXPECT_EQ(rule_length(layout_for(80, false)), 80);
    EXPECT_EQ(rule_length(layout_for(120, false)), 80);
    // Without a width there is no row to fill, and the separator falls back to 80.
    EXPECT_EQ(rule_length(layout_for(0, false)), 80);
}

TEST(LayoutRule, OnLinuxTerminalsOfEveryWidth) {
    struct Case {
        int columns;
        std::string separator_then_question;
        std::string separator_then_banner;
        std::string separator_then_line_end;
        std::string hp_line;
    };
    const std::string banner_down = "ПОЕДИНОК С ЧУЧЕЛОМ!\n";
    const std::vector<Case> cases = {
        {40, dashes(40) + "\n" + question, dashes(40) + "\n" + banner_down, dashes(40) + "\n\n",
         "HP гостя:40\n"},
        {60, dashes(60) + "\n" + question, dashes(60) + "\n" + banner, dashes(60) + "\n\n",
         "HP гостя:40\n"},
        {79, dashes(79) + "\n" + question, dashes(79) + "\n" + banner, dashes(79) + "\n\n",
         hp_line},
        {80, dashes(80) + "\n" + question, dashes(80) + "\n" + banner, dashes(80) + "\n\n",
         hp_line},
        {81, dashes(80) + "\n" + question, dashes(80) + "\n" + banner, dashes(80) + "\n\n",
         hp_line},
        {120, dashes(80) + "\n" + question, dashes(80) + "\n" + banner, dashes(80) + "\n\n",
         hp_line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns");
        const Layout layout = layout_for(c.columns, false);
        EXPECT_EQ(after_separator(layout, question), c.separator_then_question);
        EXPECT_EQ(after_separator(layout, banner), c.separator_then_banner);
        EXPECT_EQ(after_separator(layout, "\n"), c.separator_then_line_end);
        EXPECT_EQ(laid(layout, hp_line), c.hp_line);
    }
}

TEST(LayoutRule, InAWindowsConsole) {
    // A console as wide as the layout goes on by itself after a full row;
    // one wider gets the line end.
    EXPECT_EQ(after_separator(layout_for(80, true), question), dashes(80) + question);
    EXPECT_EQ(after_separator(layout_for(80, true), banner), dashes(80) + banner);
    EXPECT_EQ(after_separator(layout_for(80, true), "\n"), dashes(80) + "\n");
    EXPECT_EQ(after_separator(layout_for(60, true), question), dashes(60) + question);
    EXPECT_EQ(after_separator(layout_for(120, true), question), dashes(80) + "\n" + question);
    EXPECT_EQ(laid(layout_for(60, true), monster_line), "HP призрак: 75\n");
}

TEST(LayoutRule, WordsWrapAt80OnWiderWindows) {
    const std::string text =
        "Скрипнула дверь лавки, и охотник-торговец, не отрываясь от шкуры, которую скоблил, "
        "бодро поприветствовал покупателя.";
    const std::string at_80 =
        "Скрипнула дверь лавки, и охотник-торговец, не отрываясь от шкуры, которую\n"
        "скоблил, бодро поприветствовал покупателя.";
    const std::string at_79 = at_80;  // "которую" ends at column 73 either way
    const std::string at_60 =
        "Скрипнула дверь лавки, и охотник-торговец, не отрываясь от\n"
        "шкуры, которую скоблил, бодро поприветствовал покупателя.";
    // The hyphen in "охотник-торговец," is no place to break: the word would end at column 42 and
    // goes down whole. It then opens a row of exactly 40 columns, which still gets its line end.
    const std::string at_40 =
        "Скрипнула дверь лавки, и\nохотник-торговец, не отрываясь от шкуры,\n"
        "которую скоблил, бодро поприветствовал\nпокупателя.";
    struct Case {
        int columns;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{
             {40, at_40}, {60, at_60}, {79, at_79}, {80, at_80}, {81, at_80}, {120, at_80}}) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns");
        EXPECT_EQ(laid(layout_for(c.columns, false), text), c.shown);
    }
}

// Counted in columns, "приятель," ends at 36 and the dash stands at 38, so 37 and 38 are the
// widths where the result changes. The dash glued to "-Ты" may open a row, because it is part of a
// word.
TEST(LayoutRule, ADialogueDashNeverStartsARow) {
    const std::string line = "-Ты задолжал нашему боссу, приятель, - прохрипел громила.";
    struct Case {
        int columns;
        std::string shown;
    };
    const std::vector<Case> cases = {
        // The dash would start the second row: "приятель," goes down with it.
        {37, "-Ты задолжал нашему боссу,\nприятель, - прохрипел громила."},
        {36, "-Ты задолжал нашему боссу,\nприятель, - прохрипел громила."},
        // The dash fits and ends the row.
        {38, "-Ты задолжал нашему боссу, приятель, -\nпрохрипел громила."},
        {40, "-Ты задолжал нашему боссу, приятель, -\nпрохрипел громила."},
        {60, line},
        {120, line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << " columns");
        EXPECT_EQ(laid(layout_for(c.columns, false), line), c.shown);
    }
}

TEST(LayoutRule, RedirectedOutputIsLeftAsItIs) {
    const Layout none = layout_for(0, false);
    for (const std::string& text : {question, banner, hp_line, dashes(80) + "-Эгегей"}) {
        LinePosition pos;
        EXPECT_EQ(wrap_text(text, pos, none), text);
        EXPECT_EQ(wrap_text(text, pos, none, true), text);
    }
}

}  // namespace
