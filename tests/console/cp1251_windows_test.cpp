// The Windows builds keep the game's text in the Cyrillic code page (CP1251),
// one byte a character, and the console shows one byte as one character.
// These tests pin that on those builds: the bytes of the text, and that
// pacing, the readers, word wrap and the name file all count a byte as a
// character. Letters followed by ё, », — or № matter most here: those signs
// are bytes 0x80-0xBF, which UTF-8 would take for the rest of the letter.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/prompts.h"
#include "console/utf8.h"
#include "console/wrap.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

class Cp1251Test : public GameTest {};

TEST(Cp1251Text, TheGameTextIsStoredOneByteACharacter) {
    EXPECT_FALSE(text_is_utf8);
    struct Row {
        std::string text;
        std::string bytes;  // from the code page's table
    };
    const std::vector<Row> rows = {
        {"Кувшин", "\xCA\xF3\xE2\xF8\xE8\xED"},
        {"ЖЩЯжщя", "\xC6\xD9\xDF\xE6\xF9\xFF"},
        {"Ёё", "\xA8\xB8"},
        {"«»—…№", "\xAB\xBB\x97\x85\xB9"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.text, row.bytes);
}

TEST(Cp1251Text, EveryByteIsOneCharacter) {
    for (int b = 0; b < 256; ++b) EXPECT_EQ(char_length(static_cast<unsigned char>(b)), 1u) << b;
    const std::string text = "щё»—№";
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(char_length_at(text, i), 1u) << i;
}

// A smooth paragraph sleeps 25 ms for every character (counted by hand).
TEST_F(Cp1251Test, PacingTicksOncePerCharacter) {
    struct Row {
        std::string text;
        std::size_t characters;
    };
    const std::vector<Row> rows = {
        {"«Всё»", 5},
        {"Ещё — шаг.", 10},
        {"№ 5, ёж", 7},
        {"Звуки всё ближе, «щёлк» — и тишина…", 35},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        clear_out();
        console.sleeps.clear();
        Hero hero;
        hero.reading_mode = false;
        run([&] { hero.text_izm(con, row.text); });
        EXPECT_EQ(plain(), row.text + "\n");
        EXPECT_EQ(console.sleeps.size(), row.characters);
        EXPECT_EQ(console.total_sleep_us(), static_cast<std::int64_t>(row.characters) * 25000);
    }
}

// Each refused character at a yes/no question gets exactly one message.
TEST_F(Cp1251Test, ACyrillicAnswerToAYesNoQuestionIsOneRefusalPerLetter) {
    const std::string msg = "\t\t\t" + fixture::shared_string("game_texts", "wrong_input") + "\n";
    struct Row {
        std::string typed;
        int refusals;
    };
    const std::vector<Row> rows = {
        {"д", 1}, {"у", 1}, {"ё", 1}, {"да", 2}, {"ещё", 3}, {"«Нет»", 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        clear_out();
        type(row.typed + "\nn\n");
        char answer = 0;
        run([&] { answer = Valid_y_n(con); });
        EXPECT_EQ(answer, 'n');
        std::string expected = " ";
        for (int i = 0; i < row.refusals; ++i) expected += msg + " ";
        EXPECT_EQ(plain(), expected);
        EXPECT_EQ(unread(), "\n");
    }
}

TEST_F(Cp1251Test, ACyrillicNameIsSavedAndLoadedInTheCodePage) {
    type("Щёкин 1\n");
    Hero hero;
    hero.reading_mode = true;
    run([&] { hero.setData(con); });
    const std::string bytes = "\xD9\xB8\xEA\xE8\xED";  // Щ ё к и н
    EXPECT_EQ(hero.name, bytes);
    EXPECT_NE(plain().find("~" + bytes + "~ " + fixture::shared_string("hero_texts", "rogue")), std::string::npos);

    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
    EXPECT_FALSE(Save_chapter(store, 2, hero, pack, eq, dop));
    EXPECT_EQ(read_file("Name_hero.txt"), bytes);
    EXPECT_EQ(Load_name_hero(store), bytes);
}

// A word that fills the line to the edge stays on it (the console goes on to
// the next row by itself); one more character sends it down.
TEST(Cp1251Text, WordWrapCountsOneColumnAByte) {
    struct Row {
        std::string text;
        int width;
        std::string laid;
    };
    const std::vector<Row> rows = {
        {"ещё «всё»", 9, "ещё «всё»"},
        {"ещё «всё»", 8, "ещё\n«всё»"},
        {"№ — ёж", 6, "№ — ёж"},
        {"№ — ёж", 5, "№ —\nёж"},
        // The dash of a dialogue never starts a row.
        {"ab ёж — №", 6, "ab\nёж — №"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text + " / " + std::to_string(row.width));
        LinePosition pos;
        EXPECT_EQ(wrap_text(row.text, pos, Layout{row.width, true}), row.laid);
    }
}

}  // namespace
