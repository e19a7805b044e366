#include "combat/fight.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "combat/enemy_table.h"
#include "console/colors.h"
#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/game_test.h"
#include "support/route_fixture.h"

namespace {

using golden::battle_text;

const std::string tabs7 = "\t\t\t\t\t\t\t";
// A zone question in its colours, with the reader's blank.
std::string zone_prompt(const std::string& question) { return "{12/0}" + question + "{15/0} "; }
const std::string prompt = zone_prompt(battle_text("zone"));
const std::string crit = tabs7 + "{0/12}" + battle_text("critical") + "{15/0}\n";
const std::string miss = battle_text("miss") + "\n";
std::string hero_hp(int hp) { return tabs7 + battle_text("hero_hp") + std::to_string(hp) + "\n"; }
std::string monster_hp(int hp) { return tabs7 + battle_text("monster_hp") + std::to_string(hp) + "\n"; }
const std::string hero_dies = tabs7 + "{4/0}" + battle_text("hero_dies") + "\n";
std::string finishing(const std::string& name) { return "{4/0}" + battle_text(name) + "{15/0}\n"; }

// One turn's result for a generator value v of the second.
struct Turn {
    int enemy_loss = 0;
    int hero_loss = 0;
    std::string lines;  // what the strike prints
};

// The enemy's attack: what the hero and the enemy lose.
struct Attack {
    int hero_loss = 0;
    int enemy_loss = 0;
};

// A throw random(a, b) in a second whose first value is v.
int r(int v, int a, int b) { return a + v % (b - a); }
// random_miss() gives 1.
bool even(int v) { return v % 2 == 1; }

// An enemy as a battle shows it: what the tests expect of one row of the
// battle table, for the generator value v of the second.
struct Expected {
    std::string banner;
    int hp;
    std::string label;
    std::string death;  // the whole death line; empty when there is none
    std::function<Turn(int zone, int v)> strike;
    std::function<Attack(int v)> attack;
    std::string prompt = ::prompt;
};

std::string death_line(int tabs, int text, int background, const std::string& line) {
    return std::string(static_cast<std::size_t>(tabs), '\t') + "{" + std::to_string(text) + "/" +
           std::to_string(background) + "}" + line + "{15/0}\n";
}

// A few rows of the battle tables as the game's battles are written down,
// each with something the others lack.
// The hobgoblin: an attack of two throws, misses with their own line.
const Expected hobgoblin{
    battle_text("hobgoblin"), 90, battle_text("monster_hp"), death_line(7, 12, 2, battle_text("hobgoblin_dies")),
    [](int zone, int v) {
        if (zone == 1) return Turn{r(v, 15, 30), 0, ""};
        if (zone == 2) return even(v) ? Turn{r(v, 5, 15), 0, ""} : Turn{0, 0, miss};
        return Turn{0, 0, miss};
    },
    [](int v) { return Attack{r(v, 1, 10) + r(v, 1, 5), 0}; }};
// The hydroponi: strikes that cost the hero, a double blow on an even chance.
const Expected hydroponi{
    battle_text("hydroponi"), 280, battle_text("monster_hp"), death_line(7, 2, 6, battle_text("hydroponi_dies")),
    [](int zone, int v) {
        if (zone == 1) return even(v) ? Turn{r(v, 10, 20), 0, ""} : Turn{0, 5, "Гидропони укусил вас..\n"};
        if (zone == 2)
            return even(v) ? Turn{r(v, 10, 15) + 15, 0, "Вам удалось нанести два удара подряд\n"}
                           : Turn{r(v, 10, 15), 5, "Вы нанесли удар и оступились...слава богу не упали\n"};
        return even(v) ? Turn{15, 0, ""} : Turn{0, 15, "Вы получили удар копытом!\n"};
    },
    [](int v) { return Attack{r(v, 1, 15), 0}; }};
// The bhut: a question of its own, a doubled throw with two lines.
const Expected bhut{
    battle_text("bhut"), 110, battle_text("monster_hp"), death_line(7, 4, 6, battle_text("bhut_dies")),
    [](int zone, int v) {
        if (zone == 1) return Turn{r(v, 1, 5), 0, "Удар прошёл сквозь туман и попал в что-то...\n"};
        if (zone == 2)
            return even(v) ? Turn{r(v, 10, 15), 0, ""}
                           : Turn{2 * r(v, 10, 15), 0, "Он материализовался и \nВы нанесли двойной урон\n"};
        return Turn{0, 0, "Вы сюда не сможете попасть!..\n"};
    },
    [](int v) { return Attack{r(v, 1, 15), 0}; },
    zone_prompt(battle_text("zone_bhut"))};
// The rabbits: never a critical blow, and an attack that may hurt themselves.
const Expected rabbits{
    battle_text("rabbits"), 50, battle_text("monster_hp"), death_line(4, 12, 2, battle_text("rabbit_dies")),
    [](int zone, int) {
        if (zone == 1) return Turn{0, 0, "Кролик перепрыгнул ваш клинок\n"};
        if (zone == 2) return Turn{15, 0, ""};
        return Turn{0, 0, "Кролик перепрыгнул ваш клинок!\n"};
    },
    [](int v) { return even(v) ? Attack{10, 0} : Attack{0, 7}; }};
// Harry: an HP label without its blank, a death line at the margin.
const Expected harry{
    battle_text("harry"), 120, battle_text("harry_hp"), death_line(0, 12, 0, battle_text("harry_dies")),
    [](int zone, int) {
        if (zone == 1) return Turn{15, 0, "По морде!\n"};
        if (zone == 2) return Turn{25, 0, "Поддых!\n"};
        return Turn{15, 0, ""};
    },
    [](int v) { return Attack{r(v, 1, 3), 0}; }};
// The third bout with Hörk: a throw with more added, no death line.
const Expected hork_third{
    battle_text("hork"), 80, battle_text("monster_hp"), "",
    [](int zone, int v) {
        if (zone == 1) return Turn{0, 0, "Вы устали и не можете пробить его защиту!\n"};
        if (zone == 2) return Turn{0, 10, "Он уже порядком устал!Двойной урон!\n"};
        return Turn{r(v, 6, 20) + 10, 0, "Проходит двойной урон...\n"};
    },
    [](int v) { return Attack{r(v, 10, 12), 0}; }};

struct GameRow {
    EnemyKind kind;
    const Expected& expected;
};
const std::vector<GameRow> game_rows = {
    {EnemyKind::Hobgoblin, hobgoblin}, {EnemyKind::Hydroponi, hydroponi}, {EnemyKind::Bhut, bhut},
    {EnemyKind::Rabbits, rabbits},     {EnemyKind::Harry, harry},         {EnemyKind::HorkThirdBout, hork_third},
};

// An enemy of no chapter, whose row uses every piece a row can have: fixed
// and thrown damage, a throw multiplied and added to, two lines of one
// effect, two effects in a row, a chance that goes either way, strikes and
// an attack that cost the hero or the enemy, a question, an HP label, its
// own finishing text and a death line with an indent and colours.
const EnemyRow dummy_row{
    .kind = EnemyKind{},
    .banner = "ЧУЧЕЛО НА ПОЛИГОНЕ",
    .hp = 300,
    .hp_label = "HP чучела: ",
    .finish = Finish::Own,
    .finish_text = "ЧУЧЕЛО РАЗЛЕТЕЛОСЬ НА СОЛОМУ!",
    .death = {.indent = 2, .text_colour = DarkMagenta, .background = DarkCyan, .text = "Чучело повержено!"},
    .zones = {Outcome{.first = {.who = Target::Enemy, .lo = 3, .hi = 9, .mult = 3, .add = 4,
                                .line1 = "Раз!", .line2 = "Два!"},
                      .second = {.who = Target::Hero, .fixed = 2, .line1 = "Отдача."}},
              Outcome{.first = {.who = Target::Enemy, .fixed = 11, .line1 = "Тычок."},
                      .chance = true,
                      .on_even = {.who = Target::Enemy, .lo = 2, .hi = 6},
                      .otherwise = {.who = Target::Hero, .fixed = 6, .line1 = "Мимо."}},
              Outcome{.first = {.line1 = "Не достать."}}},
    .attack = Outcome{.first = {.who = Target::Hero, .lo = 1, .hi = 4},
                      .chance = true,
                      .on_even = {.who = Target::Hero, .fixed = 3},
                      .otherwise = {.who = Target::Enemy, .fixed = 5, .line1 = "Чучело шатается."}},
    .zone_prompt = "Куда ткнуть(а/б/в):",
};
const Expected dummy{
    "ЧУЧЕЛО НА ПОЛИГОНЕ", 300, "HP чучела: ", death_line(2, 5, 3, "Чучело повержено!"),
    [](int zone, int v) {
        if (zone == 1) return Turn{3 * r(v, 3, 9) + 4, 2, "Раз!\nДва!\nОтдача.\n"};
        if (zone == 2) return even(v) ? Turn{11 + r(v, 2, 6), 0, "Тычок.\n"} : Turn{11, 6, "Тычок.\nМимо.\n"};
        return Turn{0, 0, "Не достать.\n"};
    },
    [](int v) { return even(v) ? Attack{r(v, 1, 4) + 3, 0} : Attack{r(v, 1, 4), 5}; },
    zone_prompt("Куда ткнуть(а/б/в):")};
// Its attack prints a line of its own after the strike's.
std::string attack_lines(const Expected& e, int v) { return &e == &dummy && !even(v) ? "Чучело шатается.\n" : ""; }

std::string banner(const std::string& text) { return "{3/0}\t\t\t\t" + text + "\n{15/0}"; }

}  // namespace

class FightTest : public GameTest {
protected:
    // A battle of the game against the kind, or one against the row, with
    // the zones typed.
    std::optional<int> fight_with(EnemyKind kind, int hp, const std::string& zones, int* result = nullptr) {
        return fight_as(zones, result, [&] {
            Hero hero;
            ExtraInventory dop;
            dop.obnylenie();
            return fight(session, hero, kind, hp, dop);
        });
    }
    std::optional<int> fight_with(const EnemyRow& row, int hp, const std::string& zones, int* result = nullptr) {
        return fight_as(zones, result, [&] { return fight(session, row, hp); });
    }

    // Every row the tests know: the game's few and the made-up one.
    template <typename Each>
    void for_each_row(Each&& each) {
        for (const GameRow& row : game_rows) {
            SCOPED_TRACE(row.expected.banner);
            each(row.expected, [&](int hp, const std::string& zones, int* result) {
                return fight_with(row.kind, hp, zones, result);
            });
        }
        SCOPED_TRACE("the made-up row");
        each(dummy, [&](int hp, const std::string& zones, int* result) {
            return fight_with(dummy_row, hp, zones, result);
        });
    }

private:
    std::optional<int> fight_as(const std::string& zones, int* result, const std::function<int()>& battle) {
        drop_input();
        type(zones);
        return run([&] {
            const int r = battle();
            if (result) *result = r;
        });
    }
};

using Fighter = std::function<std::optional<int>(int hp, const std::string& zones, int* result)>;

TEST_F(FightTest, OneTurnOfEveryZoneBothWaysOfTheChance) {
    for_each_row([&](const Expected& e, const Fighter& fight_it) {
        for (int zone = 1; zone <= 3; ++zone) {
            for (int parity = 0; parity <= 1; ++parity) {
                SCOPED_TRACE(testing::Message() << "zone " << zone << " parity " << parity);
                clear_out();
                const std::int64_t s = second_where([&](int v) { return v % 14 != 5 && v % 2 == parity; },
                                                    1000 + e.hp * 10 + zone);
                console.seconds = s;
                const int v = first_value(s);
                const Turn t = e.strike(zone, v);
                const Attack a = e.attack(v);
                const int hero_left = 1000 - t.hero_loss - a.hero_loss;
                const int enemy_hp = e.hp - t.enemy_loss - a.enemy_loss;
                ASSERT_GT(enemy_hp, 20);  // no finishing blow in the first turn

                // The zone, then the end of input at the next turn's question.
                EXPECT_EQ(fight_it(1000, std::to_string(zone) + "\n", nullptr), 0);
                EXPECT_EQ(out(), banner(e.banner) + e.prompt + t.lines + attack_lines(e, v) + hero_hp(hero_left) +
                                     tabs7 + e.label + std::to_string(enemy_hp) + "\n" + e.prompt);
            }
        }
    });
}

TEST_F(FightTest, BukhaltsFallToAnyBlowInOneTurn) {
    for (int zone = 1; zone <= 3; ++zone) {
        SCOPED_TRACE(zone);
        clear_out();
        // An even value: no finishing blow.
        console.seconds = second_where([](int v) { return v % 2 == 0; });
        int result = 0;
        EXPECT_FALSE(fight_with(EnemyKind::Bukhalts, 50, std::to_string(zone) + "\n", &result).has_value());
        EXPECT_EQ(result, 49);
        EXPECT_EQ(out(), banner(battle_text("bukhalts")) + prompt + hero_hp(49) +
                             death_line(6, 12, 2, battle_text("bukhalts_die")));
    }
}

TEST_F(FightTest, CriticalBlowTakesNinetyWhateverTheZone) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    const int v = first_value(s);
    struct Case {
        const Expected& e;
        std::function<std::optional<int>(int zone)> fight_it;
    };
    const std::vector<Case> cases = {
        {hydroponi, [&](int zone) { return fight_with(EnemyKind::Hydroponi, 1000, std::to_string(zone) + "\n"); }},
        {harry, [&](int zone) { return fight_with(EnemyKind::Harry, 1000, std::to_string(zone) + "\n"); }},
        {dummy, [&](int zone) { return fight_with(dummy_row, 1000, std::to_string(zone) + "\n"); }},
    };
    for (const Case& c : cases) {
        for (int zone = 1; zone <= 3; ++zone) {
            SCOPED_TRACE(testing::Message() << c.e.banner << " zone " << zone);
            clear_out();
            console.seconds = s;
            EXPECT_EQ(c.fight_it(zone), 0);
            const Attack a = c.e.attack(v);
            EXPECT_EQ(out(), banner(c.e.banner) + c.e.prompt + crit + attack_lines(c.e, v) +
                                 hero_hp(1000 - a.hero_loss) + tabs7 + c.e.label +
                                 std::to_string(c.e.hp - 90 - a.enemy_loss) + "\n" + c.e.prompt);
        }
    }
}

TEST_F(FightTest, ACriticalBlowNeverLandsWhereTheRowForbidsIt) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    const int v = first_value(s);
    console.seconds = s;  // odd value: the rabbits' attack takes 10 from the hero
    EXPECT_EQ(fight_with(EnemyKind::Rabbits, 1000, "2\n"), 0);
    EXPECT_EQ(out(), banner(rabbits.banner) + prompt + hero_hp(990) + monster_hp(35) + prompt);

    clear_out();
    EnemyRow sturdy = dummy_row;
    sturdy.critical_blow = false;
    EXPECT_EQ(fight_with(sturdy, 1000, "3\n"), 0);
    const Attack a = dummy.attack(v);
    EXPECT_EQ(out(), banner(dummy.banner) + dummy.prompt + "Не достать.\n" + attack_lines(dummy, v) +
                         hero_hp(1000 - a.hero_loss) + tabs7 + dummy.label + std::to_string(dummy.hp - a.enemy_loss) +
                         "\n" + dummy.prompt);
}

TEST_F(FightTest, GenericFinishingTextsAreDrawnFromOneToSeven) {
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        clear_out();
        // Bukhalts: 40 - 100 = -60, and an odd value fires the finishing blow.
        // Text 6 shares its value with a critical roll of 6, so that blow
        // always comes with a critical one.
        const std::int64_t s = second_where([&](int v) { return v % 2 == 1 && 1 + v % 7 == n; });
        console.seconds = s;
        const bool critical = first_value(s) % 14 == 5;
        EXPECT_EQ(critical, n == 6);
        int result = 0;
        EXPECT_FALSE(fight_with(EnemyKind::Bukhalts, 50, "3\n", &result).has_value());
        EXPECT_EQ(result, 49);
        EXPECT_EQ(out(), banner(battle_text("bukhalts")) + prompt + (critical ? crit : "") +
                             finishing("finishing_" + std::to_string(n)) + hero_hp(49) +
                             death_line(6, 12, 2, battle_text("bukhalts_die")));
    }
}

TEST_F(FightTest, HarrysFinishingBlowHasItsOwnTextAndTheSameThrows) {
    // Whichever of the seven texts the draw names, Гарри's finishing blow
    // prints his own, takes the same 20 HP and uses up the same throw: the
    // value after the draw is left for whatever comes next.
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        clear_out();
        // Turn 1: a critical roll (5 gives 6), 120 - 90 = 30, his attack
        // random(1, 3) = 1 + 1 % 2 = 2. Turn 2: no critical roll (0), the
        // head "По морде!" takes 15 to 15, his attack 1 + 0 % 2 = 1, the
        // finishing blow fires (1: random_miss gives 1) and its draw is
        // random(1, 8) = 1 + (n - 1) % 7 = n; 15 - 20 = -5.
        dice.values = {5, 1, 0, 0, 1, n - 1, 777};
        const int throws_before = dice.throws;
        int result = 0;
        EXPECT_FALSE(fight_with(EnemyKind::Harry, 100, "2\n1\n", &result).has_value());
        EXPECT_EQ(result, 97);
        EXPECT_EQ(dice.throws - throws_before, 6);
        ASSERT_EQ(dice.values.size(), 1u);
        EXPECT_EQ(dice.values.front(), 777);
        EXPECT_EQ(out(), banner(harry.banner) + prompt + crit + hero_hp(98) + tabs7 + harry.label + "30\n" + prompt +
                             "По морде!\n" + finishing("harry_finishing") + hero_hp(97) + harry.death);
    }
}

TEST_F(FightTest, OwnFinishingTextEndsTheBattleAndMayReturnNegativeHp) {
    // A critical roll means an odd value: the hobgoblin drops from 90 to 0,
    // and the finishing blow fires at once.
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    const int v = first_value(s);
    int result = 0;
    EXPECT_FALSE(fight_with(EnemyKind::Hobgoblin, 1, "1\n", &result).has_value());
    EXPECT_EQ(result, 1 - hobgoblin.attack(v).hero_loss);
    EXPECT_LT(result, 0);
    EXPECT_EQ(out(), banner(hobgoblin.banner) + prompt + crit + finishing("hobgoblin_finishing"));
    EXPECT_FALSE(file_exists("DeadFile.txt"));
}

TEST_F(FightTest, OwnFinishingTextOfTheMadeUpRow) {
    // 25 HP less the body's 11 and 2 to 5 more on an odd value: 20 or less
    // after the turn, and the odd value fires the finishing blow.
    const std::int64_t s = second_where([](int v) { return v % 14 != 5 && v % 2 == 1; });
    console.seconds = s;
    const int v = first_value(s);
    EnemyRow weak = dummy_row;
    weak.hp = 25;
    int result = 0;
    EXPECT_FALSE(fight_with(weak, 100, "2\n", &result).has_value());
    EXPECT_EQ(result, 100 - dummy.attack(v).hero_loss);
    EXPECT_EQ(out(), banner(dummy.banner) + dummy.prompt + "Тычок.\n" + "{4/0}ЧУЧЕЛО РАЗЛЕТЕЛОСЬ НА СОЛОМУ!{15/0}\n");
}

TEST_F(FightTest, KalizFinishingText) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    int result = 0;
    // The elder kaliz: 160 - 90 = 70, then 70 - 90 = -20 and the finishing
    // blow; his attack takes 5 each turn (odd value).
    EXPECT_FALSE(fight_with(EnemyKind::ElderKaliz, 100, "1\n1\n", &result).has_value());
    EXPECT_EQ(result, 90);
    EXPECT_EQ(out(), banner(battle_text("elder_kaliz")) + prompt + crit + hero_hp(95) + monster_hp(70) + prompt + crit +
                         finishing("kaliz_finishing"));
}

TEST_F(FightTest, NoFinishingBlowForTheLastKinds) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    const int v = first_value(s);
    int result = 0;
    // Moll: 90 - 90 = exactly 0: alive, so her label is printed, and the battle ends.
    EXPECT_FALSE(fight_with(EnemyKind::Moll, 100, "1\n", &result).has_value());
    EXPECT_EQ(result, 100 - r(v, 1, 10));  // her attack
    EXPECT_EQ(out(), banner(battle_text("moll")) + prompt + crit + hero_hp(result) + tabs7 + battle_text("moll_hp") +
                         "0\n");
}

TEST_F(FightTest, DeathLines) {
    // A zone that always hurts each row's enemy.
    const std::map<std::string, int> hurting_zone = {
        {hobgoblin.banner, 1}, {hydroponi.banner, 2}, {bhut.banner, 2}, {rabbits.banner, 2},
        {harry.banner, 2},     {hork_third.banner, 3}, {dummy.banner, 1},
    };
    for_each_row([&](const Expected& e, const Fighter& fight_it) {
        clear_out();
        const int zone = hurting_zone.at(e.banner);
        // An even value: no critical blow and never a finishing blow; the
        // enemy must end below zero by the strikes alone.
        std::int64_t s = 0;
        for (std::int64_t from = 1; from < 100000; from = s + 1) {
            s = second_where([](int v) { return v % 2 == 0; }, from);
            const int v = first_value(s);
            const int per_turn = e.strike(zone, v).enemy_loss + e.attack(v).enemy_loss;
            if (e.hp % per_turn != 0) break;  // not exactly 0
        }
        console.seconds = s;
        std::string zones;
        for (int i = 0; i < 300; ++i) zones += std::to_string(zone) + "\n";
        int result = 0;
        EXPECT_FALSE(fight_it(100000, zones, &result).has_value());
        const std::string text = out();
        const std::string hero_line = hero_hp(result);
        EXPECT_EQ(text.substr(text.size() - hero_line.size() - e.death.size()), hero_line + e.death);
    });
}

TEST_F(FightTest, HeroDiesBelowZeroAndTheDeathIsCounted) {
    write_file("DeadFile.txt", "3");
    session.dead_count = 3;
    const std::int64_t s = second_where([](int v) { return v % 14 != 5; });
    console.seconds = s;
    // The robber hits for 20: from 19 HP the hero falls to -1.
    EXPECT_EQ(fight_with(EnemyKind::Robber, 19, "1\n1\n"), 0);
    EXPECT_EQ(out(), banner(battle_text("robber")) + prompt + hero_dies);
    EXPECT_EQ(read_file("DeadFile.txt"), "4");
    EXPECT_EQ(session.dead_count, 4);
    EXPECT_EQ(unread(), "\n1\n");  // nothing more is read after a death
}

TEST_F(FightTest, HeroAtExactlyZeroLivesOn) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(EnemyKind::Robber, 20, "1\n"), 0);  // ends at the next question
    EXPECT_EQ(out(), banner(battle_text("robber")) + prompt + hero_hp(0) + monster_hp(143) + prompt);
    EXPECT_FALSE(file_exists("DeadFile.txt"));
}

TEST_F(FightTest, HeroDeathComesBeforeTheEnemyDeath) {
    // Bukhalts die to any blow, but their one point of damage kills a hero at 0.
    console.seconds = second_where([](int v) { return v % 14 != 5 && v % 2 == 0; });
    EXPECT_EQ(fight_with(EnemyKind::Bukhalts, 0, "1\n"), 0);
    EXPECT_EQ(out(), banner(battle_text("bukhalts")) + prompt + hero_dies);
    EXPECT_EQ(read_file("DeadFile.txt"), "1");
}

TEST_F(FightTest, NegativeStartDiesOnTheFirstTurn) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(EnemyKind::Kumar, -5, "1\n"), 0);
    EXPECT_NE(out().find(hero_dies), std::string::npos);
}

TEST_F(FightTest, ExtremeHpNeverOverflows) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(EnemyKind::Robber, INT_MIN, "1\n"), 0);
    EXPECT_NE(out().find(hero_dies), std::string::npos);
    clear_out();
    EXPECT_EQ(fight_with(EnemyKind::Robber, INT_MAX, "1\n"), 0);
    EXPECT_NE(out().find(hero_hp(INT_MAX - 20)), std::string::npos);
}

TEST_F(FightTest, WrongZoneAnswersAreAskedAgain) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(EnemyKind::Robber, 100, "0 x\n4\n2\n"), 0);
    EXPECT_EQ(count_of(plain(), fixture::shared_string("game_texts", "wrong_input")), 3);
    EXPECT_NE(out().find(monster_hp(140)), std::string::npos);  // 150 - 10 by the body
}
