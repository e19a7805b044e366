#include "hero/hero.h"

#include <string>
#include <vector>

#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

// The hero's lines, from their one copy; the name question, the classes'
// first lines and the creator's lines are chapter 1's.
std::string hero_line(const char* name) { return fixture::shared_string("hero_texts", name); }

}  // namespace

class HeroTest : public GameTest {};

TEST_F(HeroTest, ConstructedHero) {
    Hero hero;
    // None of the classes created below starts with 150 HP, so a hero still holding it was not
    // given a class's values.
    EXPECT_EQ(hero.hp, 150);
    EXPECT_EQ(hero.defence, 10);
    EXPECT_TRUE(hero.name.empty());
}

TEST_F(HeroTest, CreationByAnswer) {
    const std::string dash80(80, '-');
    struct Case {
        const char* name;
        std::string input;
        std::string hero_name;
        int hero_class, hp, defence;
        bool class_prompt;
        std::string marker;  // a line the class prints
        std::string left;    // unread input afterwards
    };
    const std::string unmarried = hero_line("unmarried") + "\n";
    const std::string creator = hero_line("creator");
    const std::string tramp = hero_line("tramp") + "\n";
    const std::vector<Case> cases = {
        {"rogue", "Иван 1\n", "Иван", 1, 220, 10, true,
         "~Иван~ " + hero_line("rogue") + "\n" + hero_line("rogue_manner") + "\n" + hero_line("rogue_temper") +
             "\n" + unmarried + dash80,
         "\n"},
        {"swordsman", "Bob\n2\n", "Bob", 2, 240, 30, true,
         "~Bob~ " + hero_line("swordsman") + "\n" + hero_line("swordsman_youth") + "\n" +
             hero_line("swordsman_manner") + "\n" + hero_line("swordsman_temper") + "\n" + unmarried + dash80,
         "\n"},
        {"fishman by the unlisted answer 3", "Fish 3\n", "Fish", 3, 250, 20, true, hero_line("fishman") + "\n", "\n"},
        {"creator by the unlisted answer 4", "God 4\n", "God", 4, 99999, 99999, true, creator, "\n"},
        {"creator by the name Vuviviz, no class prompt", "Vuviviz\n1\n", "Vuviviz", 4, 99999, 99999, false, creator,
         "\n1\n"},
        {"creator by the name Oru", "Oru\n", "Oru", 4, 99999, 99999, false, creator, "\n"},
        {"another letter case is not the creator", "vuviviz 5\n", "vuviviz", 0, 10, -10, true, tramp, "\n"},
        {"tramp by 0", "T 0\n", "T", 0, 10, -10, true, tramp, "\n"},
        {"tramp by a negative number", "T -1\n", "T", 0, 10, -10, true, tramp, "\n"},
        {"tramp by a word; the rest of its line is dropped", "T abc def\nn\n", "T", 0, 10, -10, true, tramp,
         "n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_out();
        type(c.input);
        Hero hero;
        hero.reading_mode = true;
        EXPECT_FALSE(run([&] { hero.setData(con); }).has_value());
        EXPECT_EQ(hero.name, c.hero_name);
        EXPECT_EQ(hero.hero_class, c.hero_class);
        EXPECT_EQ(hero.hp, c.hp);
        EXPECT_EQ(hero.defence, c.defence);
        const std::string text = plain();
        EXPECT_EQ(text.rfind(hero_line("name"), 0), 0u);
        EXPECT_EQ(count_of(text, hero_line("class_question")), c.class_prompt ? 1 : 0);
        EXPECT_NE(text.find(c.marker), std::string::npos) << text;
        EXPECT_EQ(unread(), c.left);
    }
}

TEST_F(HeroTest, CreatorLineIsRedAndWaitsForAKey) {
    type("Oru\n");
    Hero hero;
    hero.reading_mode = false;  // not chosen yet: smooth
    run([&] { hero.setData(con); });
    EXPECT_NE(out().find("\n{4/0}" + hero_line("creator") + "{key}\n{15/0}"), std::string::npos) << out();
    // 60 characters at 25 ms.
    EXPECT_EQ(console.total_sleep_us(), 60 * 25000);
}

TEST_F(HeroTest, NameReadWaitsForAWordAndEndsWithInput) {
    type("\n\n");
    Hero hero;
    EXPECT_EQ(run([&] { hero.setData(con); }), 0);
    EXPECT_EQ(plain(), hero_line("name"));
}

TEST_F(HeroTest, ShowByClass) {
    struct Case {
        int hero_class;
        std::string first_bio_line;
        bool extra_empty_line;
    };
    const std::vector<Case> cases = {
        {1, hero_line("rogue_sheet") + "Иван.\n", false},
        {2, "", false},
        {3, hero_line("fishman_sheet") + "\n", true},
        {4, hero_line("creator_sheet") + "\n", false},
        {0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero_class);
        clear_out();
        Hero hero;
        hero.name = "Иван";
        hero.hero_class = c.hero_class;
        hero.hp = 77;
        hero.defence = -10;
        run([&] { hero.show(con); });
        const std::string text = plain();
        EXPECT_EQ(text.rfind("HP:77\n" + hero_line("defence") + "-10\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.first_bio_line), std::string::npos) << text;
        EXPECT_EQ(text.size() >= 2 && text.substr(text.size() - 2) == "\n\n", c.extra_empty_line) << text;
    }
}

TEST_F(HeroTest, SwordsmanBiographyBreaksAfterNa) {
    Hero hero;
    hero.hero_class = 2;
    run([&] { hero.show(con); });
    const std::string text = plain();
    EXPECT_NE(text.find(" на \n"), std::string::npos) << text;
    EXPECT_NE(text.find(hero_line("swordsman_sheet_end") + "\n"), std::string::npos);
    // HP, defence and four lines of biography.
    EXPECT_EQ(count_of(text, "\n"), 6);
}

TEST_F(HeroTest, UnknownClassShowsOnlyTheNumbers) {
    Hero hero;
    hero.hero_class = 9;
    run([&] { hero.show(con); });
    EXPECT_EQ(plain(), "HP:150\n" + hero_line("defence") + "10\n");
}

TEST_F(HeroTest, CopiesAreIndependent) {
    Hero hero;
    hero.name = "Иван";
    Hero copy = hero;
    copy.name += "ушка";
    copy.hp = 1;
    EXPECT_EQ(hero.name, "Иван");
    EXPECT_EQ(hero.hp, 150);
}
