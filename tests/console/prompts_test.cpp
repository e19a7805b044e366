#include "console/prompts.h"

#include <string>
#include <vector>

#include "support/game_test.h"
#include "support/route_fixture.h"

class PromptsTest : public GameTest {};

// The console's own lines: the complaint at a wrong answer, the closing pause.
const std::string wrong_input = fixture::shared_string("game_texts", "wrong_input");
const std::string pause_line = fixture::shared_string("game_texts", "pause");
const std::string msg = "\t\t\t" + wrong_input + "\n";

TEST_F(PromptsTest, YesNoReadsTheNextNonBlankCharacterAndLeavesTheRest) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<char> answers;
        std::string printed;  // without markers
        std::string left;     // unread afterwards
    };
    // One blank is printed before each attempt, not for each blank skipped. In "yes\nn\n" the
    // first call takes y; the second rejects e and s, skips the line end and takes n, which makes
    // four attempts and two messages.
    const std::vector<Case> cases = {
        {"blanks and empty lines before n", "\n\n   n\n", {'n'}, " ", "\n"},
        {"two answers on one line", "y n\n", {'y', 'n'}, "  ", "\n"},
        {"the word yes answers y, then e and s are wrong", "yes\nn\n", {'y', 'n'},
         "  " + msg + " " + msg + " ", "\n"},
        {"upper case is wrong", "Y N y\n", {'y'}, " " + msg + " " + msg + " ", "\n"},
        {"a Cyrillic letter is one wrong answer", "д\nn\n", {'n'}, " " + msg + " ", "\n"},
        {"digits are wrong", "1 n", {'n'}, " " + msg + " ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_out();
        type(c.input);
        std::vector<char> got;
        const auto status = run([&] {
            // All answers are read in one run, so each call continues with what the one before
            // left.
            for (std::size_t i = 0; i < c.answers.size(); ++i) got.push_back(Valid_y_n(con));
        });
        EXPECT_FALSE(status.has_value());
        EXPECT_EQ(got, c.answers);
        EXPECT_EQ(plain(), c.printed);
        EXPECT_EQ(unread(), c.left);
    }
}

TEST_F(PromptsTest, NumberedMenuAcceptsOneToThreeOnly) {
    struct Case {
        const char* name;
        std::string input;
        int answer;
        int messages;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"plain 2", "2\n", 2, 0, "\n"},
        {"blanks and empty lines first", "\n  \n 3\n", 3, 0, "\n"},
        {"out of range numbers are dropped one by one", "0 4 12 -1 1\n", 1, 4, "\n"},
        {"a digit and a letter leave the letter", "2x\n", 2, 0, "x\n"},
        {"letters alone give one message and the line is dropped", "abc def\n1\n", 1, 1, "\n"},
        {"explicit plus sign", "+3\n", 3, 0, "\n"},
        {"a number beyond 32 bits is wrong", "99999999999999999999 2\n", 2, 1, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_out();
        type(c.input);
        int got = 0;
        EXPECT_FALSE(run([&] { got = Valid_123(con); }).has_value());
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(count_of(plain(), wrong_input), c.messages);
        EXPECT_EQ(unread(), c.left);
    }
}

TEST_F(PromptsTest, EndOfInputEndsTheGameWithoutLooping) {
    const std::vector<std::string> inputs = {"", "   \n\n", "xz\n", "abc"};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        clear_out();
        type(input);
        EXPECT_EQ(run([&] { Valid_123(con); }), 0);
        EXPECT_LE(count_of(plain(), wrong_input), 1);
        clear_out();
        type(input);
        EXPECT_EQ(run([&] { Valid_y_n(con); }), 0);
        EXPECT_LE(count_of(plain(), wrong_input), 3);
    }
    EXPECT_FALSE(file_exists("outfile.txt"));
    EXPECT_FALSE(file_exists("DeadFile.txt"));
}

TEST_F(PromptsTest, KeyWaitAndPause) {
    run([&] {
        key_wait(con);
        pause_game(con);
    });
    EXPECT_EQ(console.keys, 2);
    EXPECT_EQ(out(), "{key}" + pause_line + "{key}\n");
}
