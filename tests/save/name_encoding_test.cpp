// The hero's name between the Windows builds (CP1251) and the Linux build
// and the browser page (UTF-8): a name file of either loads with its name.

#include <string>
#include <vector>

#include "console/utf8.h"
#include "save/name_encoding.h"
#include "save/save_files.h"
#include "save/save_store.h"

namespace {

struct Spelling {
    const char* what;
    std::string cp1251;
    std::string utf8;
};

// The same names in both encodings, byte for byte.
const std::vector<Spelling> spellings = {
    {"Latin letters", "Ivan", "Ivan"},
    {"Иван", "\xC8\xE2\xE0\xED", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
    {"the first and last letters, А and я", "\xC0\xFF", "\xD0\x90\xD1\x8F"},
    {"Ёжик, with Ё outside the run of letters", "\xA8\xE6\xE8\xEA",
     "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA"},
    {"ёлка", "\xB8\xEB\xEA\xE0", "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0"},
    {"Ukrainian Її and Єє", "\xAF\xBF\xAA\xBA", "\xD0\x87\xD1\x97\xD0\x84\xD1\x94"},
    {"№7 and «Ас»", "\xB9" "7\xAB\xC0\xF1\xBB", "\xE2\x84\x96" "7\xC2\xAB\xD0\x90\xD1\x81\xC2\xBB"},
    {"euro sign and dash", "\x88\x97", "\xE2\x82\xAC\xE2\x80\x94"},
    {"empty", "", ""},
};

}  // namespace

TEST(NameEncoding, EachCp1251SpellingIsTheUtf8OneAndBack) {
    for (const Spelling& s : spellings) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(cp1251_to_utf8(s.cp1251), s.utf8);
        EXPECT_EQ(utf8_to_cp1251(s.utf8), s.cp1251);
        EXPECT_TRUE(is_utf8(s.utf8));
    }
}

TEST(NameEncoding, Utf8IsToldFromCp1251) {
    struct Row {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const std::vector<Row> rows = {
        {"Cyrillic in CP1251", "\xC8\xE2\xE0\xED", false},
        {"a lone CP1251 capital", "\xC8", false},
        {"Ё in CP1251", "\xA8", false},
        {"Cyrillic in UTF-8", "\xD0\x98\xD0\xB2", true},
        {"a UTF-8 letter cut in two", "\xD0\x98\xD0", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a four-byte character", "\xF0\x9F\x98\x80", true},
        {"plain Latin", "Ivan", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(is_utf8(row.bytes), row.utf8);
    }
}

TEST(NameEncoding, WhatCp1251CannotHold) {
    EXPECT_EQ(utf8_to_cp1251("\xF0\x9F\x98\x80"), std::nullopt);  // an emoji
    EXPECT_EQ(utf8_to_cp1251("\xC3\xA9"), std::nullopt);          // é
    EXPECT_EQ(utf8_to_cp1251("\xD0"), std::nullopt);              // not UTF-8 at all
    // The byte CP1251 leaves unassigned reads as the replacement sign.
    EXPECT_EQ(cp1251_to_utf8("\x98"), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8_to_cp1251("\xEF\xBF\xBD"), std::nullopt);
}

// A name file written by either kind of program loads with the name in this
// program's own text.
TEST(NameEncoding, ANameFileOfEitherProgramLoadsWithItsName) {
    for (const Spelling& s : spellings) {
        if (s.utf8.empty()) continue;
        SCOPED_TRACE(s.what);
        const std::string here = text_is_utf8 ? s.utf8 : s.cp1251;
        for (const std::string& file : {s.cp1251, s.utf8}) {
            MemoryStore store(SaveFiles{{name_file, file + "\r\n"}});
            EXPECT_EQ(Load_name_hero(store), here);
        }
    }
    // A UTF-8 name with a letter CP1251 lacks stays as it was on Windows.
    MemoryStore odd(SaveFiles{{name_file, "Jos\xC3\xA9"}});
    EXPECT_EQ(Load_name_hero(odd), "Jos\xC3\xA9");
}

TEST(NameEncoding, AConvertedNameIsCutAtALettersEnd) {
    // Four CP1251 letters are eight bytes in UTF-8: cut to five, two letters stay.
    const std::string name = name_for_this_program("\xC8\xE2\xE0\xED", 5);
    EXPECT_EQ(name, text_is_utf8 ? "\xD0\x98\xD0\xB2" : "\xC8\xE2\xE0\xED");
    const std::string latin = name_for_this_program("Ivanov", 4);
    EXPECT_EQ(latin, "Ivan");
}
