// Columns of the characters a terminal shows wide or not at all. Only the
// Linux build's text is UTF-8; the Windows builds' is one byte a column.
#include "console/columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/wrap.h"

namespace {

TEST(Columns, OfCharactersAsATerminalShowsThem) {
    struct Case {
        const char* name;
        char32_t code;
        int columns;
    };
    // At two borders the table takes the characters on both sides: 0x10FF is 1 and 0x1100 is 2,
    // 0x036F is 0 and 0x0370 is 1, so a bound moved by one fails here.
    const std::vector<Case> cases = {
        {"a Latin letter", U'a', 1},
        {"a Cyrillic letter", U'Ж', 1},
        {"the last character before the wide Hangul Jamo", 0x10FF, 1},
        {"the first Hangul Jamo", 0x1100, 2},
        {"a CJK ideograph", U'张', 2},
        {"the first CJK ideograph", 0x4E00, 2},
        {"the last CJK ideograph", 0x9FFF, 2},
        {"a Hiragana letter", U'あ', 2},
        {"a Hangul syllable", U'한', 2},
        {"a fullwidth Latin letter", U'Ａ', 2},
        {"a halfwidth Katakana letter", U'ｱ', 1},
        {"an emoji face", 0x1F600, 2},
        {"a rocket", 0x1F680, 2},
        {"a character of the supplementary ideographs", 0x20000, 2},
        {"a combining acute accent", 0x0301, 0},
        {"the first combining mark", 0x0300, 0},
        {"the last of that block", 0x036F, 0},
        {"the letter after it", 0x0370, 1},
        {"a zero width joiner", 0x200D, 0},
        {"an emoji variation selector", 0xFE0F, 0},
        {"a skin tone modifier", 0x1F3FB, 0},
        {"the em dash", U'—', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(char_columns(c.code), c.columns);
    }
}

TEST(Columns, OfTheCharacterAtAPlaceOfUtf8Text) {
    // The places used below are byte offsets. The characters take 1, 2, 3, 4 and 2 bytes, so they
    // start at 0, 1, 3, 6 and 10; the last is the combining acute accent, spelled out as its two
    // bytes.
    const std::string text = "aЖ张😀\xcc\x81";
    EXPECT_EQ(char_columns_at(text, 0), 1);
    EXPECT_EQ(char_columns_at(text, 1), 1);
    EXPECT_EQ(char_columns_at(text, 3), 2);
    EXPECT_EQ(char_columns_at(text, 6), 2);
    EXPECT_EQ(char_columns_at(text, 10), 0);
    // A broken sequence shows as one replacement mark.
    EXPECT_EQ(char_columns_at("\xe5\xbc", 0), 1);
}

TEST(WrapRule, WideAndCombiningCharactersTakeTheirColumns) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::string laid;
        int column;
    };
    // The first row fits exactly, 4 + 6 = 10. In the second case nine letters leave one column, so
    // the ideograph moves down whole. Counted as a column each, the three marks of the fourth
    // would make 10 in a width of 8 and break the line. In the last, the final word fills its row
    // of 3 and, with false in the layout, the break after it is written out, which is why the
    // column is 0.
    const std::vector<Case> cases = {
        {"a Chinese name takes two columns a character", "Имя 张伟明 готов", 10,
         "Имя 张伟明\nготов", 5},
        {"a wide character that finds one column left goes to the next row", "абвгдежзи张", 10,
         "абвгдежзи\n张", 2},
        {"an emoji takes two columns", "ab 😀😀 cd", 7, "ab 😀😀\ncd", 2},
        {"a combining mark takes none", "е\u0301е\u0301е\u0301 абв", 8,
         "е\u0301е\u0301е\u0301 абв", 7},
        {"a combining mark after a full row stays with its letter", "абв\u0301 где", 3,
         "абв\u0301\nгде\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePosition pos;
        EXPECT_EQ(wrap_text(c.text, pos, Layout{c.width, false}), c.laid);
        EXPECT_EQ(pos.column, c.column);
    }
}

TEST(WrapRule, FollowingWideCharacters) {
    LinePosition pos;
    follow_text("张伟\u0301", pos, Layout{80, false});
    // Two ideographs make 4 and the mark adds nothing.
    EXPECT_EQ(pos.column, 4);
}

}  // namespace
