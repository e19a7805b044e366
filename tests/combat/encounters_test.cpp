#include "combat/encounters.h"

#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/game_test.h"

namespace {
using golden::battle_text;

const std::string tabs7 = "\t\t\t\t\t\t\t";
const std::string tabs9 = "\t\t\t\t\t\t\t\t\t";
const std::string stone_question = "{4/0}" + battle_text("stone_question") + "{15/0}";
const std::string stone_death = tabs7 + "\n{0/12}" + battle_text("stone_death") + "\n{15/0}";

struct Move {
    int loss;
    std::string line;
};
// A move on the stones: its line, then what it takes in white on light red.
Move stone_move(int loss, const std::string& name) {
    return {loss, battle_text(name) + "\n" + tabs7 + "{15/12}" + battle_text(name + "_damage") + "{15/0}"};
}
const Move moves[5] = {
    {0, ""},
    stone_move(50, "stone_head"),
    stone_move(40, "stone_back"),
    stone_move(20, "stone_limbs"),
    stone_move(30, "stone_buttocks"),
};

// A zone question in light red, white again, no blank.
std::string zone_prompt(const std::string& name) { return "{12/0}" + battle_text(name) + "{15/0}"; }
std::string hero_hp(int hp) { return battle_text("hero_hp") + std::to_string(hp) + "\n"; }
std::string drunk_hp(int hp) { return battle_text("drunk_hp") + std::to_string(hp) + "\n"; }
const std::string drunk_dies = "{12/0}" + battle_text("drunk_dies") + "\n{15/0}";
}  // namespace

class EncountersTest : public GameTest {};

std::string prompt_of_brawl() { return zone_prompt("zone_brawl"); }

TEST_F(EncountersTest, StonesSpareOnlyAHeroWhoEndsOnExactlyZero) {
    struct Case {
        const char* name;
        int hero_class;
        int pool;
        std::vector<int> answers;  // 0 stands for an answer that is no move
        bool survives;
    };
    const std::vector<Case> cases = {
        {"rogue, four times the head", 1, 200, {1, 1, 1, 1}, true},
        {"rogue overshoots", 1, 200, {1, 1, 1, 2, 2}, false},
        {"swordsman lands on zero", 2, 220, {1, 1, 1, 1, 3}, true},
        {"fishman", 3, 250, {1, 2, 3, 4, 2, 1, 3}, true},
        {"creator never lands on zero", 4, 99999, {1}, false},
        {"tramp survives by a non-move", 0, 0, {0}, true},
        {"tramp dies on any move", 0, 0, {3}, false},
        {"an unknown class has nothing to lose", 9, 0, {0}, true},
        {"non-moves ask again", 1, 200, {0, 0, 1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_out();
        drop_input();
        std::string input;
        std::string expected;
        int pool = c.pool;
        bool dead = false;
        // A creator is fed enough heads to fall below zero.
        std::vector<int> answers = c.answers;
        if (c.hero_class == 4) answers.assign(99999 / 50 + 1, 1);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const int a = answers[i];
            input += a == 0 ? (i % 2 ? "7\n" : "камень\n") : std::to_string(a) + "\n";
            expected += stone_question + moves[a].line;
            pool -= moves[a].loss;
            if (pool < 0) {
                expected += stone_death;
                dead = true;
                break;
            }
            expected += tabs9 + hero_hp(pool);
        }
        ASSERT_EQ(dead, !c.survives);
        type(input);
        Hero hero;
        hero.hero_class = c.hero_class;
        hero.hp = 123;
        const auto status = run([&] { fight_with_stone(session, hero); });
        if (c.survives)
            EXPECT_FALSE(status.has_value());
        else
            EXPECT_EQ(status, 0);
        EXPECT_EQ(out(), expected);
        // Nothing is read after the last move; a word's line is dropped whole.
        EXPECT_EQ(unread(), input.ends_with("камень\n") ? "" : "\n");
        EXPECT_FALSE(file_exists("DeadFile.txt"));  // the stones never count
    }
}

TEST_F(EncountersTest, HopelessFightEndsUnconsciousOrOnExactlyZero) {
    const std::string prompt = zone_prompt("zone_hopeless");
    for (int damage = 10; damage <= 19; ++damage) {
        SCOPED_TRACE(damage);
        clear_out();
        drop_input();
        console.seconds = second_where([&](int v) { return 10 + v % 10 == damage; });
        type("1\n2\n1\n2\n1\n");
        std::string expected;
        int pool = 50;
        for (int turn = 0; turn < 5; ++turn) {
            pool -= damage;
            expected += prompt + tabs7;
            if (pool < 0) {
                expected += "\n{0/12}" + battle_text("faint") + "{15/0}";
                break;
            }
            expected += hero_hp(pool);
        }
        Hero hero;
        EXPECT_FALSE(run([&] { fight_lose(session, hero, LostFight::Hobgoblins); }).has_value());
        EXPECT_EQ(out(), expected);
        if (damage == 10) {
            EXPECT_TRUE(out().ends_with(tabs7 + hero_hp(0)));  // no unconsciousness line
        }
    }
}

TEST_F(EncountersTest, FatalFightEndsDeadOrOnExactlyZero) {
    const std::string prompt = zone_prompt("zone");
    struct Case {
        DeadlyFight type;
        int damage;
        int v_mod, v_base;  // damage = v_base + v % v_mod
    };
    const std::vector<Case> cases = {
        {DeadlyFight::Dinokhrests, 10, 20, 10},
        {DeadlyFight::Dinokhrests, 29, 20, 10},
        {DeadlyFight::Wolves, 15, 5, 15},
        {DeadlyFight::Steady, 14, 5, 10},
        {DeadlyFight::Light, 1, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " damage " << c.damage);
        clear_out();
        drop_input();
        console.seconds = second_where([&](int v) { return c.v_base + v % c.v_mod == c.damage; });
        type("x\n1\n2\n3\n1\n");
        std::string expected;
        int pool = 50;
        for (int turn = 0; turn < 5; ++turn) {
            expected += prompt;
            if (c.type == DeadlyFight::Wolves) expected += "\t\t\t\tБитва с Волками!\n";
            pool -= c.damage;
            expected += tabs7;
            if (pool < 0) {
                expected += "\n{0/12}" + battle_text("dead_try_again") + "\n{15/0}";
                break;
            }
            expected += hero_hp(pool);
        }
        Hero hero;
        EXPECT_FALSE(run([&] { fight_lose_dead(session, hero, c.type); }).has_value());
        EXPECT_EQ(out(), expected);
    }
}

TEST_F(EncountersTest, BrawlWithTheDrunk) {
    const std::string banner = "{3/0}\t\t\t\t" + battle_text("drunk") + "\n{15/0}";
    const std::string prompt = prompt_of_brawl();
    // Three blows to the head take exactly 90: the drunk dies at exactly 0.
    const std::int64_t s = second_where([](int v) { return v % 14 != 5; });
    console.seconds = s;
    const int blow = 1 + first_value(s) % 9;
    type("1\n1\n1\n");
    Hero hero;
    int result = 0;
    EXPECT_FALSE(run([&] { result = fight_with_human(session, hero, Brawl::Drunk, 100); }).has_value());
    EXPECT_EQ(result, 100 - 3 * blow);
    std::string expected = banner;
    for (int turn = 1; turn <= 3; ++turn) {
        expected += prompt + tabs7 + hero_hp(100 - turn * blow) + tabs7;
        expected += turn < 3 ? drunk_hp(90 - 30 * turn) : drunk_dies;
    }
    EXPECT_EQ(out(), expected);
}

TEST_F(EncountersTest, BrawlCriticalBlowAlwaysKillsAndTheHeroStillTakesTheBlow) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    const int blow = 1 + first_value(s) % 9;
    type("3\n");
    Hero hero;
    int result = 0;
    EXPECT_FALSE(run([&] { result = fight_with_human(session, hero, Brawl::Drunk, 50); }).has_value());
    EXPECT_EQ(result, 50 - blow);
    EXPECT_NE(out().find(tabs7 + "{0/12}" + battle_text("critical") + "{15/0}\n" + tabs7 + hero_hp(50 - blow) + tabs7 +
                         drunk_dies),
              std::string::npos)
        << out();
}

TEST_F(EncountersTest, BrawlBodyBlowMissesOnAnEvenValue) {
    const std::int64_t s = second_where([](int v) { return v % 14 != 5 && v % 2 == 0; });
    console.seconds = s;
    type("2\n");
    Hero hero;
    EXPECT_EQ(run([&] { fight_with_human(session, hero, Brawl::Drunk, 50); }), 0);  // ends at the next question
    EXPECT_NE(out().find(battle_text("miss") + "\n" + tabs7 + battle_text("hero_hp")), std::string::npos);
    EXPECT_NE(out().find(drunk_hp(90)), std::string::npos);
}

TEST_F(EncountersTest, BrawlDeathIsNotCounted) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    type("1\n");
    Hero hero;
    EXPECT_EQ(run([&] { fight_with_human(session, hero, Brawl::Drunk, 0); }), 0);
    const std::string text = out();
    EXPECT_TRUE(text.ends_with(prompt_of_brawl() + tabs7 + "{4/0}" + battle_text("hero_dies") + "\n" +
                               battle_text("try_again") + "\n"))
        << text;
    EXPECT_FALSE(file_exists("DeadFile.txt"));
}

TEST_F(EncountersTest, WordsAreNoMovesAndDoNotLoop) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    type("бей его\n1\n");
    Hero hero;
    EXPECT_EQ(run([&] { fight_with_human(session, hero, Brawl::Drunk, 50); }), 0);
    EXPECT_EQ(count_of(out(), drunk_hp(90)), 1);
    EXPECT_EQ(count_of(out(), drunk_hp(60)), 1);
}
