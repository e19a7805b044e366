// Hostile typing at every question the game asks. Each kind of read gets the
// same lines: nothing, blanks, a line of a mebibyte, every control byte and
// every byte above 0x7E, broken UTF-8, Cyrillic letters, signs, leading
// zeros, numbers far past 32 bits, and the input closing in the middle of a
// line or right at the question. Each is typed through the code that really
// asks that question, and each row says what the question's own rules make
// of it. Whatever is typed, a read must not loop, must not crash, must give
// one message per refused answer (and only where its question has one), must
// write no save file of its own, and must end the game cleanly when the
// input is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/chapters.h"
#include "app/session.h"
#include "combat/encounters.h"
#include "combat/fight.h"
#include "console/game_end.h"
#include "console/prompts.h"
#include "console/read_kind.h"
#include "console/utf8.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "save/save_store.h"
#include "support/battle_pieces.h"
#include "support/route_fixture.h"
#include "support/scripted_platform.h"

namespace {

const std::string wrong = fixture::shared_string("game_texts", "wrong_input");
const std::string wrong_line = "\t\t\t" + wrong + "\n";

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// ---------------------------------------------------------------------------
// The console of one run: the scripted one, with a ceiling on what may be
// written, so that a reader that prints its message for ever fails the row
// instead of eating the machine.

struct OutputFlood {};
struct ReaderSpins {};

// Far above what any question here prints for a line: a few screens of
// story, and for every character typed at most one refusal or one repeated
// offer (well under 100 bytes each).
std::size_t output_ceiling(std::size_t typed) { return (std::size_t{16} << 20) + 100 * typed; }

class GuardedConsole final : public Platform {
public:
    explicit GuardedConsole(ScriptedPlatform& screen) : screen_(screen) {}

    void write(std::string_view bytes) override {
        written_ += bytes.size();
        if (written_ > ceiling) throw OutputFlood{};
        screen_.write(bytes);
    }
    void flush() override { screen_.flush(); }
    void set_attribute(int attribute) override { screen_.set_attribute(attribute); }
    void wait_key() override { screen_.wait_key(); }
    void clear_screen() override { screen_.clear_screen(); }
    void pause() override { screen_.pause(); }
    int peek_byte() override { return screen_.peek_byte(); }
    int get_byte() override { return screen_.get_byte(); }
    void reading(ReadKind kind) override { screen_.reading(kind); }
    void sleep_us(std::int64_t us) override { screen_.sleep_us(us); }
    std::int64_t steady_us() override { return screen_.steady_us(); }
    std::int64_t clock_seconds() override { return screen_.clock_seconds(); }

    // Bytes written so far: the position in the plain transcript.
    std::size_t written() const { return written_; }

    std::size_t ceiling = output_ceiling(0);

private:
    ScriptedPlatform& screen_;
    std::size_t written_ = 0;
};

// One run of the game over the scripted console, dice and files in memory.
struct Run {
    Run() { screen.keep_sleeps = false; }

    ScriptedPlatform screen;
    GuardedConsole platform{screen};
    ScriptedDice dice{screen};
    MemoryStore store;
    Session session{platform, dice, store};

    std::optional<GameEnd> end;
    bool flooded = false;
    bool spun = false;
};

// What the player types. The line under test is typed when the read under
// test first finds nothing left; after that (unless the row closes the input
// there) the read under test gets `again` once, the next time it runs dry,
// and every other read gets its usual answer. A read that keeps asking for
// more after the input has gone is stopped.
struct Typing {
    ReadKind target = ReadKind::None;
    std::string line;
    bool ends = false;
    std::string again;
    // Answers for the other reads, in order; the last one is repeated.
    std::map<ReadKind, std::deque<std::string>> others;
};

void type_on_demand(Run& run, Typing typing) {
    struct State {
        Typing typing;
        bool line_typed = false;
        bool again_typed = false;
        int calls = 0;
    };
    run.platform.ceiling = output_ceiling(typing.line.size());
    auto state = std::make_shared<State>(State{std::move(typing)});
    run.screen.on_input_end = [state](ScriptedPlatform& p) -> bool {
        // No story here asks more than a few dozen questions.
        if (++state->calls > 1000) throw ReaderSpins{};
        if (!p.read_pending) return false;
        Typing& t = state->typing;
        if (p.last_read == t.target && !state->line_typed) {
            state->line_typed = true;
            p.type(t.line);
            return true;
        }
        if (t.ends && state->line_typed) return false;
        if (p.last_read == t.target) {
            if (state->again_typed) return false;
            state->again_typed = true;
            p.type(t.again);
            return true;
        }
        const auto it = t.others.find(p.last_read);
        if (it == t.others.end() || it->second.empty()) return false;
        p.type(it->second.front() + "\n");
        if (it->second.size() > 1) it->second.pop_front();
        return true;
    };
}

void play(Run& run, const std::function<void()>& code) {
    try {
        code();
    } catch (const GameOver& over) {
        run.end = over.end;
    } catch (const OutputFlood&) {
        run.flooded = true;
    } catch (const ReaderSpins&) {
        run.spun = true;
    }
}

// ---------------------------------------------------------------------------
// Reading a run back as a line of tokens.

struct Mark {
    std::size_t at;
    std::string token;
};

void mark_all(const std::string& text, std::string_view pattern, const std::string& token,
              std::vector<Mark>& marks) {
    for (std::size_t p = text.find(pattern); p != std::string::npos; p = text.find(pattern, p + pattern.size()))
        marks.push_back({p, token});
}

// "!" for every message, where it stands.
void mark_messages(const std::string& text, std::vector<Mark>& marks) {
    mark_all(text, wrong_line, "!", marks);
}

std::vector<std::string> in_order(std::vector<Mark> marks) {
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    std::vector<std::string> tokens;
    tokens.reserve(marks.size());
    for (Mark& m : marks) tokens.push_back(std::move(m.token));
    return tokens;
}

std::string joined(const std::vector<std::string>& tokens) {
    std::string r;
    for (const std::string& t : tokens) {
        if (t.empty()) continue;
        if (!r.empty()) r += ' ';
        r += t;
    }
    return r;
}

// The checks every run keeps, whatever was typed.
void expect_well_behaved(const Run& run, const std::string& text, ReadKind target) {
    EXPECT_FALSE(run.flooded) << "the output kept on growing";
    EXPECT_FALSE(run.spun) << "a read kept asking for input after it had ended";
    // The message always stands on a line of its own, after three tabs.
    std::vector<Mark> bare, whole;
    mark_all(text, wrong, "", bare);
    mark_all(text, wrong_line, "", whole);
    EXPECT_EQ(bare.size(), whole.size()) << "a message without its tabs or its line end";
    bool announced = false;
    for (const ConsoleEvent& e : run.screen.events)
        announced = announced || (e.kind == ConsoleEvent::Kind::Read && e.read == target);
    EXPECT_TRUE(announced) << "the read under test never waited as a " << read_kind_name(target) << " read";
}

// A question asked in a loop until the input is gone: the end is the input's.
void expect_input_closed_at(const Run& run, ReadKind target) {
    ASSERT_TRUE(run.end.has_value()) << "the run did not end";
    EXPECT_EQ(run.end->kind, EndKind::InputClosed) << end_kind_name(run.end->kind);
    EXPECT_EQ(run.screen.last_read, target) << read_kind_name(run.screen.last_read);
    EXPECT_TRUE(run.store.writes.empty()) << "a save file was written";
}

std::string end_token(const Run& run, bool returned) {
    if (returned) {
        if (!run.store.writes.empty() && run.store.writes.back().count(checkpoint_file)) return "saved";
        return "returned";
    }
    if (!run.end) return "stopped";
    switch (run.end->kind) {
    case EndKind::InputClosed: return "closed";
    case EndKind::CountedDeath: return "dead";
    default: return end_kind_name(run.end->kind);
    }
}

// ---------------------------------------------------------------------------
// The rows.

// Each cell lists what the read may make of the line; all but the rows of
// broken UTF-8 that can be cut into characters in two ways have one entry.
using Cell = std::vector<std::string>;

struct Row {
    std::string id;
    std::string typed;
    bool ends = false;
    Cell yes_no, menu, zone, stone, door, name, hero_class, reading, heal;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.id; }

std::string repeated(const std::string& token, std::size_t n) {
    std::string r;
    r.reserve(n * (token.size() + 1));
    for (std::size_t i = 0; i < n; ++i) {
        if (i) r += ' ';
        r += token;
    }
    return r;
}

// A line of blanks only: it is no answer, and every read goes on waiting for
// the answer typed after it.
Row blank_line(std::string id, std::string typed) {
    return Row{std::move(id), std::move(typed), false,
               {"n"}, {"1"}, {"3"}, {"3"}, {"wait open dead"},
               {"Пётр 1 fast saved"}, {"Иван 2 fast saved"}, {"Иван 1 fast saved"},
               {"[ o [ o"}};
}

// One word of `chars` characters (a count for each way of cutting it into
// characters), none of them y or n, and no number that any question takes.
// As a name it is kept up to the length a load takes back; the rest of the
// word goes with it, not to the next question.
Row refused_word(std::string id, const std::string& word, std::vector<std::size_t> chars) {
    Row row{std::move(id), word + "\n", false,
            {}, {"! 1"}, {"! 3"}, {"- 3"}, {"open dead"},
            {word.substr(0, max_loaded_name) + " 1 fast saved"}, {"Иван 0 fast saved"},
            {"Иван 1 smooth saved"}, {}};
    for (std::size_t n : chars) {
        row.yes_no.push_back(repeated("!", n) + " n");
        row.heal.push_back("[ " + repeated("o", n + 1) + " [ o");
    }
    return row;
}

std::string byte_id(int b) {
    static const char hex[] = "0123456789abcdef";
    return std::string("byte_0x") + hex[b >> 4] + hex[b & 15];
}

std::vector<Row> make_rows() {
    std::vector<Row> rows;

    // Nothing but blanks and line ends.
    rows.push_back(blank_line("empty_line", "\n"));
    rows.push_back(blank_line("blanks", "   \t  \n"));
    rows.push_back(blank_line("mebibyte_of_blanks", std::string(mebibyte / 2, ' ') +
                                                        std::string(mebibyte / 2, '\t') + "\n"));
    for (int b : {'\t', '\v', '\f', '\r'}) rows.push_back(blank_line(byte_id(b), std::string(1, char(b)) + "\n"));

    // Every other control byte, DEL and every byte from 0x80 up, alone on a
    // line: one character that no question takes.
    for (int b = 0x00; b <= 0xFF; ++b) {
        if (b >= 0x09 && b <= 0x0D) continue;  // the blanks above
        if (b >= 0x20 && b <= 0x7E) continue;  // printable ASCII: the rows below
        rows.push_back(refused_word(byte_id(b), std::string(1, static_cast<char>(b)), {1}));
    }

    // A mebibyte of one letter, and of one digit (a number of a million
    // digits, far beyond any range).
    rows.push_back(refused_word("mebibyte_of_letters", std::string(mebibyte, 'a'), {mebibyte}));
    rows.push_back(refused_word("mebibyte_of_digits", std::string(mebibyte, '7'), {mebibyte}));

    // Broken UTF-8. A lead byte cut short by a byte that cannot go on its
    // character is a character of its own, and so is that byte. On the
    // Windows builds every byte is a letter or sign of the code page.
    const auto utf8_or_cp1251 = [](std::size_t utf8, std::size_t cp1251) {
        return text_is_utf8 ? utf8 : cp1251;
    };
    rows.push_back(refused_word("utf8_lead_then_ascii", "\xC3(", {2}));
    rows.push_back(refused_word("utf8_three_bytes_cut_short", "\xE2\x82", {utf8_or_cp1251(1, 2)}));
    rows.push_back(refused_word("utf8_four_bytes_cut_short", "\xF0\x9F\x98", {utf8_or_cp1251(1, 3)}));
    rows.push_back(refused_word("utf8_bytes_that_never_start_a_character", "\xFF\xFE", {2}));
    rows.push_back(refused_word("utf8_lone_continuation_bytes", "\x80\xBF", {2}));
    // Well-formed in shape but not valid: an overlong "/", a surrogate, a
    // code point past U+10FFFF. One character or one per byte, as long as
    // each refusal has its one message.
    rows.push_back(refused_word("utf8_overlong", "\xC0\xAF", {1, 2}));
    rows.push_back(refused_word("utf8_surrogate", "\xED\xA0\x80", {1, 3}));
    rows.push_back(refused_word("utf8_past_the_last_code_point", "\xF4\x90\x80\x80", {1, 4}));

    // Cyrillic: whole letters, never the Latin y and n they may look like.
    rows.push_back(refused_word("cyrillic_da", "да", {2}));
    rows.push_back(refused_word("cyrillic_u_that_looks_like_y", "у", {1}));
    rows.push_back(refused_word("no_break_space", text_is_utf8 ? "\xC2\xA0" : "\xA0", {1}));
    rows.push_back(refused_word("upper_case_Y", "Y", {1}));

    // Numbers no question takes: negative, zero, beyond every range, and
    // those that a 32- or 64-bit wrap would turn into 1 or 2.
    rows.push_back(refused_word("minus_one", "-1", {2}));
    rows.push_back(refused_word("zero", "0", {1}));
    rows.push_back(refused_word("leading_zeros_007", "007", {3}));
    rows.push_back(refused_word("twenty_nines", "99999999999999999999", {20}));
    rows.push_back(refused_word("two_to_the_32_plus_1", "4294967297", {10}));
    rows.push_back(refused_word("two_to_the_32_plus_2", "4294967298", {10}));
    rows.push_back(refused_word("minus_two_to_the_32_plus_2", "-4294967294", {11}));
    rows.push_back(refused_word("two_to_the_64_plus_2", "18446744073709551618", {20}));
    rows.push_back(refused_word("a_sign_alone", "+", {1}));

    // Rows with a rule of their own, cell by cell:
    //            y/n          menu     zone     stone    door
    //            name                  class                  reading
    //            heal
    rows.push_back(Row{"yes", "yes\n", false,
                       {"y ! ! n"}, {"! 1"}, {"! 3"}, {"- 3"}, {"open dead"},
                       {"yes 1 fast saved"}, {"Иван 0 fast saved"}, {"Иван 1 smooth saved"},
                       {"[ o + o o [ o"}});
    rows.push_back(Row{"digit_then_letter_2x", "2x\n", false,
                       {"! ! n"}, {"2 ! 1"}, {"2 ! 3"}, {"2 - 3"}, {"wait open ! dead"},
                       {"2x 1 fast saved"}, {"Иван 2 smooth saved"}, {"Иван 1 smooth ! saved"},
                       {"[ o o o [ o"}});
    rows.push_back(Row{"plus_two", "+2\n", false,
                       {"! ! n"}, {"2 1"}, {"2 3"}, {"2 3"}, {"wait open dead"},
                       {"+2 1 fast saved"}, {"Иван 2 fast saved"}, {"Иван 1 smooth saved"},
                       {"[ o o o [ o"}});
    rows.push_back(Row{"plus_one", "+1\n", false,
                       {"! ! n"}, {"1 1"}, {"1 3"}, {"1 3"}, {"wait open dead"},
                       {"+1 1 fast saved"}, {"Иван 1 fast saved"}, {"Иван 1 fast saved"},
                       {"[ o o o [ o"}});
    rows.push_back(Row{"four", "4\n", false,
                       {"! n"}, {"! 1"}, {"! 3"}, {"4 3"}, {"open dead"},
                       {"4 1 fast saved"}, {"Иван 4 fast saved"}, {"Иван 1 smooth saved"},
                       {"[ o o [ o"}});
    rows.push_back(Row{"leading_zeros_003", "003\n", false,
                       {"! ! ! n"}, {"3 1"}, {"3 3"}, {"3 3"}, {"open dead"},
                       {"003 1 fast saved"}, {"Иван 3 fast saved"}, {"Иван 1 smooth saved"},
                       {"[ o o o o [ o"}});
    rows.push_back(Row{"crlf_line_end", "2\r\n", false,
                       {"! n"}, {"2 1"}, {"2 3"}, {"2 3"}, {"wait open dead"},
                       {"2 1 fast saved"}, {"Иван 2 fast saved"}, {"Иван 1 smooth saved"},
                       {"[ o o [ o"}});
    rows.push_back(Row{"cut_cyrillic_letter_then_y", "\xD0y\n", false,
                       {"! y n"}, {"! 1"}, {"! 3"}, {"- 3"}, {"open dead"},
                       {"\xD0y 1 fast saved"}, {"Иван 0 fast saved"}, {"Иван 1 smooth saved"},
                       {"[ o o + [ o"}});

    // The input ends: at the question, or in the middle of a line.
    rows.push_back(Row{"end_at_the_prompt", "", true,
                       {""}, {""}, {""}, {""}, {"closed"},
                       {"closed"}, {"Иван closed"}, {"Иван 1 closed"},
                       {"[ o"}});
    rows.push_back(Row{"end_after_blanks", "  \t ", true,
                       {""}, {""}, {""}, {""}, {"closed"},
                       {"closed"}, {"Иван closed"}, {"Иван 1 closed"},
                       {"[ o"}});
    rows.push_back(Row{"end_after_y", "y", true,
                       {"y"}, {"!"}, {"!"}, {"-"}, {"open closed"},
                       {"y closed"}, {"Иван 0 closed"}, {"Иван 1 smooth closed"},
                       {"[ o +"}});
    rows.push_back(Row{"end_after_2", "2", true,
                       {"!"}, {"2"}, {"2"}, {"2"}, {"wait open closed"},
                       {"2 closed"}, {"Иван 2 closed"}, {"Иван 1 smooth closed"},
                       {"[ o o"}});
    rows.push_back(Row{"end_after_a_sign", "-", true,
                       {"!"}, {"!"}, {"!"}, {"-"}, {"open closed"},
                       {"- closed"}, {"Иван 0 closed"}, {"Иван 1 smooth closed"},
                       {"[ o o"}});
    rows.push_back(Row{"end_inside_a_cyrillic_letter", "\xD0", true,
                       {"!"}, {"!"}, {"!"}, {"-"}, {"open closed"},
                       {"\xD0 closed"}, {"Иван 0 closed"}, {"Иван 1 smooth closed"},
                       {"[ o o"}});
    rows.push_back(Row{"end_inside_a_number_past_32_bits", "4294967298", true,
                       {repeated("!", 10)}, {"!"}, {"!"}, {"-"}, {"open closed"},
                       {"4294967298 closed"}, {"Иван 0 closed"}, {"Иван 1 smooth closed"},
                       {"[ " + repeated("o", 11)}});
    return rows;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> all = make_rows();
    return all;
}

// ---------------------------------------------------------------------------
// The questions, each asked by the code that asks it in the game.

// Valid_y_n, asked over and over. Tokens: the answers, and "!" for each
// message, in the order they came. Answered "n" once after the line.
std::string ask_yes_no(const Row& row) {
    Run run;
    type_on_demand(run, {ReadKind::YesNo, row.typed, row.ends, "n\n", {}});
    std::vector<Mark> marks;
    play(run, [&] {
        for (int answers = 0; answers < 100; ++answers) {
            const char answer = Valid_y_n(run.session.con);
            marks.push_back({run.platform.written(), std::string(1, answer)});
        }
        ADD_FAILURE() << "a hundred answers out of one line";
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, ReadKind::YesNo);
    expect_input_closed_at(run, ReadKind::YesNo);
    mark_messages(text, marks);
    return joined(in_order(std::move(marks)));
}

// Valid_123 at a story menu, over and over. Tokens: the numbers it returns,
// "!" for each message. Answered 1 once after the line.
std::string ask_menu(const Row& row) {
    Run run;
    type_on_demand(run, {ReadKind::Menu, row.typed, row.ends, "1\n", {}});
    std::vector<Mark> marks;
    play(run, [&] {
        for (int answers = 0; answers < 100; ++answers) {
            const int answer = Valid_123(run.session.con);
            marks.push_back({run.platform.written(), std::to_string(answer)});
        }
        ADD_FAILURE() << "a hundred answers out of one line";
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, ReadKind::Menu);
    expect_input_closed_at(run, ReadKind::Menu);
    mark_messages(text, marks);
    return joined(in_order(std::move(marks)));
}

// The zone of a battle with the bear (200 HP; no finishing blow), every throw
// 0: no critical blow, and each zone shows its own line. Tokens: the zones
// struck, "!" for each message. Answered 3 once after the line.
std::string ask_zone(const Row& row) {
    Run run;
    run.dice.source = [](Draw) { return 0; };
    type_on_demand(run, {ReadKind::Zone, row.typed, row.ends, "3\n", {}});
    Hero hero;
    ExtraInventory extra;
    extra.obnylenie();
    play(run, [&] {
        fight(run.session, hero, EnemyKind::Bear, 1000, extra);
        ADD_FAILURE() << "the bear fell";
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, ReadKind::Zone);
    expect_input_closed_at(run, ReadKind::Zone);
    std::vector<Mark> marks;
    mark_all(text, "По морде мечём!\n", "1", marks);
    mark_all(text, "Удар прошёл слабо!\n", "2", marks);
    mark_all(text, "Шкура медведя поддалась удару!\n", "3", marks);
    mark_messages(text, marks);
    return joined(in_order(std::move(marks)));
}

// The fall on the stones of a creator (99999 HP: it cannot reach 0 here).
// Tokens: for each question answered, the move made, or "-" for no move;
// "!" for each message. Answered 3 once after the line.
std::string ask_stone_move(const Row& row) {
    Run run;
    type_on_demand(run, {ReadKind::StoneMove, row.typed, row.ends, "3\n", {}});
    Hero hero;
    hero.hero_class = Creator;
    play(run, [&] {
        fight_with_stone(run.session, hero);
        ADD_FAILURE() << "the fall ended";
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, ReadKind::StoneMove);
    expect_input_closed_at(run, ReadKind::StoneMove);
    std::vector<Mark> marks;
    mark_all(text, golden::battle_text("stone_head") + "\n", "m1", marks);
    mark_all(text, golden::battle_text("stone_back") + "\n", "m2", marks);
    mark_all(text, golden::battle_text("stone_limbs") + "\n", "m3", marks);
    mark_all(text, golden::battle_text("stone_buttocks") + "\n", "m4", marks);
    mark_all(text, golden::battle_text("hero_hp"), "=", marks);  // the line that closes every answered question
    mark_messages(text, marks);
    std::vector<std::string> tokens;
    std::string move;
    for (const std::string& t : in_order(std::move(marks))) {
        if (t.size() == 2 && t[0] == 'm') {
            move = t.substr(1);
        } else if (t == "=") {
            tokens.push_back(move.empty() ? "-" : move);
            move.clear();
        } else {
            tokens.push_back(t);
        }
    }
    if (!move.empty()) tokens.push_back("m" + move);
    return joined(tokens);
}

// The bare number of chapter 2: a swordsman without keys at the rusty door
// is asked where to wait. Every throw 5: each battle is one critical blow and
// its finishing blow, the hopeless fight after it lasts four turns. Tokens:
// "wait" for the waiting paragraph (answers 1 and 2), "open" for the door
// opening, "!" for each message after it (left-over input at a battle's
// zone), then how it ended. Answered 1 once if the line held nothing.
std::string ask_number(const Row& row) {
    Run run;
    run.dice.source = [](Draw) { return 5; };
    GameState& state = run.session.state;
    state.chapter = 2;
    state.hero.hero_class = Swordsman;
    state.hero.hp = 240;
    state.hero.name = "Иван";
    state.hero.reading_mode = true;
    state.equipment.push_id(0, Sword);
    type_on_demand(run, {ReadKind::Number, row.typed, row.ends, "1\n",
                         {{ReadKind::YesNo, {"n", "n", "y"}},
                          {ReadKind::Zone, {"1"}},
                          {ReadKind::HealChar, {"n"}}}});
    bool returned = false;
    play(run, [&] {
        chapter2(run.session);
        returned = true;
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, ReadKind::Number);
    EXPECT_NE(text.find(fixture::shared_string("chapter02_texts", "where_to_wait") + "\n"), std::string::npos);
    std::vector<Mark> marks;
    mark_all(text, fixture::shared_string("chapter02_texts", "steps_heard"), "wait", marks);
    mark_all(text, fixture::shared_string("chapter02_texts", "door_burst"), "open", marks);
    mark_messages(text, marks);
    std::vector<std::string> tokens = in_order(std::move(marks));
    const std::string end = end_token(run, returned);
    tokens.push_back(end);
    // The death is counted, and nothing else is written.
    if (end == "dead") {
        EXPECT_EQ(run.store.writes, (std::vector<SaveFiles>{{{death_file, "1"}}}));
    } else {
        EXPECT_TRUE(run.store.writes.empty()) << "a save file was written";
    }
    return joined(tokens);
}

std::int32_t starting_hp(std::int32_t hero_class) {
    switch (hero_class) {
    case Rogue: return 220;
    case Swordsman: return 240;
    case Fishman: return 250;
    case Creator: return 99999;
    default: return 10;
    }
}

// Chapter 1 from its start, with one of its reads under test. The other
// reads are answered: name Иван, class 1 (the rogue, who has no hopeless
// fight), reading 1, n at every y/n question, zone 1. Every throw 0, so the
// hopeless fight of the other classes lasts its five turns. Tokens: the name
// once it is read, the class once the hero sheet is shown, the reading mode
// once it is written, "!" for each message, then how it ended ("saved": the
// checkpoint of chapter 2 was written).
std::string play_chapter1(const Row& row, ReadKind target, const std::string& again) {
    Run run;
    run.dice.source = [](Draw) { return 0; };
    std::map<ReadKind, std::deque<std::string>> answers = {
        {ReadKind::Word, {"Иван"}},     {ReadKind::HeroClass, {"1"}}, {ReadKind::ReadingMode, {"1"}},
        {ReadKind::YesNo, {"n"}},       {ReadKind::Zone, {"1"}},
    };
    answers.erase(target);
    type_on_demand(run, {target, row.typed, row.ends, again, answers});
    bool returned = false;
    play(run, [&] {
        chapter1(run.session);
        returned = true;
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, target);

    const Hero& hero = run.session.state.hero;
    std::vector<std::string> tokens;
    if (!hero.name.empty()) tokens.push_back(hero.name);
    if (text.find(fixture::shared_string("chapter01_texts", "stats") + "\n") != std::string::npos)
        tokens.push_back(std::to_string(hero.hero_class));
    std::optional<std::string> mode;
    for (const SaveFiles& w : run.store.writes)
        if (w.count(setting_file)) mode = w.at(setting_file);
    if (mode) tokens.push_back(*mode == "1" ? "fast" : *mode == "0" ? "smooth" : "mode " + *mode);
    if (mode) {
        EXPECT_EQ(hero.reading_mode, *mode == "1");
    }
    std::vector<Mark> messages;
    mark_messages(text, messages);
    for (const std::string& t : in_order(std::move(messages))) tokens.push_back(t);
    const std::string end = end_token(run, returned);
    tokens.push_back(end);

    // Written: the reading mode once it is answered, the checkpoint at the
    // end of the chapter; nothing else.
    const std::size_t expected_writes = (mode ? 1u : 0u) + (returned ? 1u : 0u);
    EXPECT_EQ(run.store.writes.size(), expected_writes);
    if (mode && !run.store.writes.empty()) {
        EXPECT_EQ(run.store.writes[0].size(), 1u);
    }
    if (returned && end == "saved") {
        const SaveFiles& checkpoint = run.store.writes.back();
        EXPECT_EQ(checkpoint.size(), 5u);
        EXPECT_EQ(checkpoint.at(checkpoint_file), "2 " + std::to_string(hero.hero_class) + " " +
                                                      std::to_string(starting_hp(hero.hero_class)));
        EXPECT_TRUE(checkpoint.at(name_file) == hero.name) << "the name file does not hold the name";
    }
    return joined(tokens);
}

// The hero's name; Пётр once after the line.
std::string ask_name(const Row& row) { return play_chapter1(row, ReadKind::Word, "Пётр\n"); }
// The class; 2 once after the line.
std::string ask_class(const Row& row) { return play_chapter1(row, ReadKind::HeroClass, "2\n"); }
// The reading mode; 1 once after the line.
std::string ask_reading_mode(const Row& row) { return play_chapter1(row, ReadKind::ReadingMode, "1\n"); }

// The powder offer of a rogue at 10 HP with 9 units, made over and over.
// Tokens: "[" where an offer starts (its listing of the extra inventory),
// "o" for each question of the offer, "+" for each dose taken, "!" for
// each message (it has none). Answered n once after the line.
std::string ask_heal(const Row& row) {
    Run run;
    type_on_demand(run, {ReadKind::HealChar, row.typed, row.ends, "n\n", {}});
    ExtraInventory extra;
    extra.obnylenie();
    extra.push_id(0, Powder, 9);
    Hero hero;
    hero.hero_class = Rogue;
    play(run, [&] {
        for (int offers = 0; offers < 8; ++offers) extra.hill(run.session.con, hero, 10);
        ADD_FAILURE() << "eight offers out of one line";
    });
    const std::string text = run.screen.plain();
    expect_well_behaved(run, text, ReadKind::HealChar);
    expect_input_closed_at(run, ReadKind::HealChar);
    std::vector<Mark> marks;
    mark_all(text, fixture::shared_string("hero_texts", "slot") + "1", "[", marks);
    mark_all(text, fixture::shared_string("hero_texts", "heal_offer"), "o", marks);
    mark_all(text, fixture::shared_string("hero_texts", "healed"), "+", marks);
    mark_messages(text, marks);
    return joined(in_order(std::move(marks)));
}

struct Question {
    const char* name;
    Cell Row::*expected;
    std::string (*ask)(const Row&);
};

const Question questions[] = {
    {"Valid_y_n", &Row::yes_no, ask_yes_no},
    {"Valid_123 at a menu", &Row::menu, ask_menu},
    {"battle zone", &Row::zone, ask_zone},
    {"stone move", &Row::stone, ask_stone_move},
    {"bare number at the door", &Row::door, ask_number},
    {"hero's name", &Row::name, ask_name},
    {"hero's class", &Row::hero_class, ask_class},
    {"reading mode", &Row::reading, ask_reading_mode},
    {"powder offer", &Row::heal, ask_heal},
};

std::string shortened(const std::string& s) {
    constexpr std::size_t keep = 200;
    if (s.size() <= 2 * keep) return s;
    return s.substr(0, keep) + " ... (" + std::to_string(s.size()) + " bytes) ... " + s.substr(s.size() - keep);
}

::testing::AssertionResult one_of(const std::string& got, const Cell& expected) {
    for (const std::string& e : expected)
        if (got == e) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "got      \"" << shortened(got) << "\"";
    for (const std::string& e : expected) failure << "\nexpected \"" << shortened(e) << "\"";
    return failure;
}

// A row that has not finished in this time has hung: the whole run stops
// with its name rather than wait for ever.
class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_signal_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "hostile input: row %s did not finish within %lld s\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_signal_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_signal_;
    bool done_ = false;
    std::thread thread_;
};

class HostileInput : public ::testing::TestWithParam<Row> {};

TEST_P(HostileInput, EveryReadTakesItByItsOwnRules) {
    const Row& row = GetParam();
    const Watchdog watchdog(row.id, std::chrono::seconds(300));
    for (const Question& q : questions) {
        SCOPED_TRACE(q.name);
        EXPECT_TRUE(one_of(q.ask(row), row.*q.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileInput, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& param) { return param.param.id; });

}  // namespace
