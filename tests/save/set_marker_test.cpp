// The marker of a save set, read back: only a whole marker that names the
// known files once each, in either of the forms the game has written.

#include "save/set_marker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> known = {"outfile.txt", "Name_hero.txt", "DeadFile.txt"};

TEST(SetMarker, AWrittenMarkerReadsBackAsWritten) {
    const std::vector<MarkedFile> files = {
        {"outfile.txt", digest_of("12 3 250"), digest_of("13 3 250"), false, true},
        {"DeadFile.txt", std::nullopt, digest_of("0"), false, true},
    };
    const std::optional<std::vector<MarkedFile>> back = parse_marker(marker_text(files), known);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].name, "outfile.txt");
    EXPECT_EQ((*back)[0].before, digest_of("12 3 250"));
    EXPECT_EQ((*back)[0].after, digest_of("13 3 250"));
    EXPECT_FALSE((*back)[0].names_only);
    EXPECT_EQ((*back)[1].before, std::nullopt);
    EXPECT_EQ((*back)[1].after, digest_of("0"));
}

TEST(SetMarker, TheChecksumTellsContentsApart) {
    EXPECT_NE(digest_of("12 3 250"), digest_of("13 3 250"));
    EXPECT_NE(digest_of("Ivan"), digest_of("Ivan\r\n"));
    EXPECT_NE(digest_of(""), digest_of(std::string(1, '\0')));
    EXPECT_EQ(digest_of("1 2\n0 0\n"), digest_of("1 2\n0 0\n"));
}

TEST(SetMarker, OnlyAWholeMarkerOfKnownFilesIsAMarker) {
    const std::string d1 = "8:00000000000000ff";
    struct Row {
        const char* what;
        std::string text;
        bool marker;
    };
    const std::vector<Row> rows = {
        {"whole", "textquest save set\noutfile.txt - " + d1 + "\nend\n", true},
        {"an earlier version's: names only", "textquest save set\noutfile.txt\nDeadFile.txt new\nend\n", true},
        {"empty", "", false},
        {"cut short before its end", "textquest save set\noutfile.txt - " + d1 + "\n", false},
        {"cut inside its last line", "textquest save set\noutfile.txt - " + d1 + "\nen", false},
        {"no line end after its end", "textquest save set\noutfile.txt - " + d1 + "\nend", false},
        {"no file", "textquest save set\nend\n", false},
        {"another header", "some save set\noutfile.txt - " + d1 + "\nend\n", false},
        {"a file it does not know", "textquest save set\n../passwd - " + d1 + "\nend\n", false},
        {"a file twice", "textquest save set\noutfile.txt\noutfile.txt\nend\n", false},
        {"a checksum cut short", "textquest save set\noutfile.txt - 8:00ff\nend\n", false},
        {"a checksum that is not hex", "textquest save set\noutfile.txt - 8:000000000000zzzz\nend\n", false},
        {"a length that is not a number", "textquest save set\noutfile.txt - x:00000000000000ff\nend\n", false},
        {"a word too many", "textquest save set\noutfile.txt - " + d1 + " " + d1 + "\nend\n", false},
        {"an unknown word after the name", "textquest save set\noutfile.txt old\nend\n", false},
        {"CR LF line ends", "textquest save set\r\noutfile.txt\r\nend\r\n", false},
        {"longer than any the game writes", "textquest save set\n" + std::string(5000, 'x') + "\nend\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(parse_marker(row.text, known).has_value(), row.marker);
    }
}

}  // namespace
