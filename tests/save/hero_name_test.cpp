// The hero's name between the player, the screen and the name file: what is
// saved is what loads, and what the name holds never steers the terminal.

#include <string>
#include <vector>

#include "console/console.h"
#include "console/utf8.h"
#include "hero/hero.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/route_fixture.h"

class HeroNameTest : public GameTest {
protected:
    Backpack pack;
    Equipment eq;
    ExtraInventory dop;
};

// Control characters are shown the way a terminal's own echo shows them:
// ^ and the letter 64 places on, ^? for DEL, M- before the 8-bit ones. The
// 8-bit controls are UTF-8's (U+0080 to U+009F, or such a byte alone); in
// the Cyrillic code page of the Windows builds the bytes 0x80-0x9F are signs
// and letters (0x9B is "›"), shown as they are.
TEST(ControlsShown, ControlCharactersBecomeVisibleAndTheRestStays) {
    const bool c1 = text_is_utf8;
    struct Row {
        const char* what;
        std::string text;
        std::string shown;  // empty: goes out unchanged
    };
    const std::vector<Row> rows = {
        {"plain letters", "Ivan", ""},
        {"Cyrillic, with the bytes 0x80-0x9F inside its letters", "Ёжик рыцарь", ""},
        {"line ends and tabs of the story", "\t\tтекст\n", ""},
        {"empty", "", ""},
        {"a screen clear", "\x1b[2J", "^[[2J"},
        {"a window title", "A\x1b]0;pwned\x07Z", "A^[]0;pwned^GZ"},
        {"carriage return and backspace", "ab\rc\bd", "ab^Mc^Hd"},
        {"NUL and DEL", std::string("x\0y\x7f", 4), "x^@y^?"},
        {"the unit separator", "\x1f", "^_"},
        {"the 8-bit CSI as a character", "a\xc2\x9b" "2J", c1 ? "aM-^[2J" : ""},
        {"the 8-bit CSI as a lone byte", "a\x9b" "2J", c1 ? "aM-^[2J" : ""},
        {"a lone byte after a letter", "Ж\x9b", c1 ? "ЖM-^[" : ""},
        {"the first character above the 8-bit controls", "\xc2\xa0", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(controls_shown(row.text), row.shown);
    }
}

TEST_F(HeroNameTest, ATypedNameIsShownHarmlessAndSavedAsTyped) {
    const std::string name = "A\x1b]0;pwned\x07\x1b[2JB";
    type(name + " 1\n");
    Hero hero;
    hero.reading_mode = true;
    run([&] { hero.setData(con); });
    EXPECT_EQ(hero.name, name);
    const std::string text = plain();
    EXPECT_NE(text.find("~A^[]0;pwned^G^[[2JB~ " + fixture::shared_string("hero_texts", "rogue")), std::string::npos)
        << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);

    MemoryStore memory;
    EXPECT_FALSE(Save_chapter(memory, 2, hero, pack, eq, dop));
    EXPECT_EQ(memory.files[name_file], name);
}

TEST_F(HeroNameTest, ALoadedNameIsShownHarmless) {
    write_file("Name_hero.txt", "Vlad\x1b[2J\x1b]2;x\x07");
    const std::string name = Load_name_hero(store);
    EXPECT_EQ(name, "Vlad\x1b[2J\x1b]2;x\x07");
    clear_out();
    con << "Эгегей, " << name << "!\n";
    con.flush();
    EXPECT_EQ(plain(), "Эгегей, Vlad^[[2J^[]2;x^G!\n");
}

TEST_F(HeroNameTest, ANameIsCutAtCreationToWhatALoadTakesBack) {
    struct Row {
        const char* what;
        std::string typed;
        std::size_t kept;  // bytes of the name the hero gets
    };
    const std::vector<Row> rows = {
        {"just below the limit", std::string(max_loaded_name - 1, 'a'), max_loaded_name - 1},
        {"at the limit", std::string(max_loaded_name, 'b'), max_loaded_name},
        {"one byte over", std::string(max_loaded_name + 1, 'c'), max_loaded_name},
        {"far over, in Cyrillic letters", [] {
             std::string s;
             for (std::size_t i = 0; i < max_loaded_name + 1000; ++i) s += "я";
             return s;
         }(),
         max_loaded_name},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        drop_input();
        type(row.typed + " 2\n");
        Hero hero;
        hero.reading_mode = true;
        run([&] { hero.setData(con); });
        EXPECT_EQ(hero.name.size(), row.kept);
        EXPECT_EQ(hero.name, row.typed.substr(0, row.kept));
        MemoryStore memory;
        EXPECT_FALSE(Save_chapter(memory, 2, hero, pack, eq, dop));
        EXPECT_EQ(Load_name_hero(memory), hero.name);
    }
}
