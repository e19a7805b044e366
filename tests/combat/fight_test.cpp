#include "combat/fight.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "save/save_files.h"
#include "support/game_test.h"

namespace {

const std::string tabs7 = "\t\t\t\t\t\t\t";
const std::string prompt = "{12/0}Куда бить(1-по голове/2-по телу/3-по ногам):{15/0} ";

struct Kind {
    int kind;
    std::string banner;
    int hp;
    std::string label;
};

// The enemy kinds: banner, HP and the label of the HP line.
const std::vector<Kind> kinds = {
    {1, "БИТВА С ХОБГОБЛИНОМ", 90, "HP монстра: "},
    {2, "БИТВА С ГИДРОПОНИ!", 280, "HP монстра: "},
    {3, "БИТВА С ДИНОХРЕСТОМ", 110, "HP монстра: "},
    {5, "БИТВА С БХУТОМ!", 110, "HP монстра: "},
    {6, "ГЕНОЦИД БУХАЛТОВ", 40, "HP монстра: "},
    {7, "БИТВА С СУЧЬИМИ КРОЛИКАМИ", 50, "HP монстра: "},
    {8, "БИТВА С МЛАДШИМ КАЛИЗОМ", 210, "HP монстра: "},
    {9, "БИТВА СО СРЕДНИМ КАЛИЗОМ", 190, "HP монстра: "},
    {10, "БИТВА С СТАРШИМ КАЛИЗОМ", 160, "HP монстра: "},
    {11, "БИТВА СО СТРАЖЕЙ!", 130, "HP стражника: "},
    {12, "БИТВА С ВОЛКОМ!", 120, "HP монстра: "},
    {13, "Время избить Гарри за трусость!!!", 120, "HP Гарри:"},
    {14, "БИТВА С МЕДВЕДЕМ!", 200, "HP монстра: "},
    {15, "БИТВА С КУМАРОМ!", 100, "HP монстра: "},
    {16, "БИТВА С РАЗБОЙНИКОМ!", 150, "HP монстра: "},
    {17, "Убийство Мол!", 90, "HP Молл:"},
    {18, "БИТВА С ХЁРКОМ!", 200, "HP монстра: "},
    {19, "БИТВА С ХЁРКОМ!", 150, "HP монстра: "},
    {20, "БИТВА С ХЁРКОМ!", 80, "HP монстра: "},
};

const Kind& kind_row(int kind) {
    for (const Kind& k : kinds)
        if (k.kind == kind) return k;
    throw std::logic_error("no such kind");
}

// One turn's result for a generator value v of the second.
struct Turn {
    int enemy_loss = 0;
    int hero_loss = 0;
    std::string lines;  // what the strike prints
};

// What the hero's strike does, by kind and zone, for the value v; `even`
// is v % 2 == 1 (random_miss gives 1).
Turn strike(int kind, int zone, int v) {
    const bool even = v % 2 == 1;
    auto r = [v](int a, int b) { return a + v % (b - a); };
    switch (kind * 10 + zone) {
    case 11: return {r(15, 30), 0, ""};
    case 12: return even ? Turn{r(5, 15), 0, ""} : Turn{0, 0, "Промах\n"};
    case 13: return {0, 0, "Промах\n"};
    case 21: return even ? Turn{r(10, 20), 0, ""} : Turn{0, 5, "Гидропони укусил вас..\n"};
    case 22:
        return even ? Turn{r(10, 15) + 15, 0, "Вам удалось нанести два удара подряд\n"}
                    : Turn{r(10, 15), 5, "Вы нанесли удар и оступились...слава богу не упали\n"};
    case 23: return even ? Turn{15, 0, ""} : Turn{0, 15, "Вы получили удар копытом!\n"};
    case 31: return {r(10, 20), 0, ""};
    case 32: return even ? Turn{r(7, 15), 0, ""} : Turn{0, 0, "Промах\n"};
    case 33: return {r(30, 40), 0, ""};
    case 51: return {r(1, 5), 0, "Удар прошёл сквозь туман и попал в что-то...\n"};
    case 52:
        return even ? Turn{r(10, 15), 0, ""}
                    : Turn{2 * r(10, 15), 0, "Он материализовался и \nВы нанесли двойной урон\n"};
    case 53: return {0, 0, "Вы сюда не сможете попасть!..\n"};
    case 61: case 62: case 63: return {100, 0, ""};
    case 71: return {0, 0, "Кролик перепрыгнул ваш клинок\n"};
    case 72: return {15, 0, ""};
    case 73: return {0, 0, "Кролик перепрыгнул ваш клинок!\n"};
    case 81: return even ? Turn{r(5, 15), 0, ""} : Turn{0, 0, "Герой промахнулся..!\n"};
    case 82: return {r(20, 40), 0, ""};
    case 83: return even ? Turn{r(5, 10), 0, ""} : Turn{0, 0, "Герой промахнулся!\n"};
    case 91: return {r(10, 15), 0, ""};
    case 92: return even ? Turn{r(1, 15), 0, ""} : Turn{0, 0, "Кализ заблокоровал удар!\n"};
    case 93: return {0, 0, "Герой попал,но никакого эфекта!\n"};
    case 101: return {r(1, 6), 0, ""};
    case 102: return {r(5, 10), 0, ""};
    case 103: return {r(1, 3), 0, ""};
    case 111: return {30, 0, ""};
    case 112: return {40, 0, ""};
    case 113: return {20, 0, ""};
    case 121: return {r(10, 15), 0, ""};
    case 122: return {15, 0, ""};
    case 123: return {0, 0, "Волк отпрыгнул!\n"};
    case 131: return {15, 0, "По морде!\n"};
    case 132: return {25, 0, "Поддых!\n"};
    case 133: return {15, 0, ""};
    case 141: return {30, 0, "По морде мечём!\n"};
    case 142: return {10, 0, "Удар прошёл слабо!\n"};
    case 143: return {50, 0, "Шкура медведя поддалась удару!\n"};
    case 151: case 152: case 153: return {15, 0, ""};
    case 161: return {7, 0, ""};
    case 162: return {10, 0, ""};
    case 163: return {5, 0, ""};
    case 171: return {20, 0, ""};
    case 172: case 173: return {5, 0, ""};
    case 181: return {r(20, 40), 0, "Хоть Хёрк и заблокировал но вы попали...\n"};
    case 182: return {r(20, 40), 0, "Что-то в корпус он хорошо пропускает!\n"};
    case 183: return {0, 0, "Ты не можешь попасть, защита слишком хороша!\n"};
    case 191:
        return {r(20, 25), 0, even ? "Удар был хорош.\nВы пытались но Хёрк тоже не промах!\n" : "Удар был хорош.\n"};
    case 192: return {0, 15, "Упс..неожиданная контратака!\n"};
    case 193: return {r(1, 10), 0, "Он поддаёться..\n"};
    case 201: return {0, 0, "Вы устали и не можете пробить его защиту!\n"};
    case 202: return {0, 10, "Он уже порядком устал!Двойной урон!\n"};
    case 203: return {r(6, 20) + 10, 0, "Проходит двойной урон...\n"};
    }
    throw std::logic_error("no such cell");
}

// The enemy's attack: {loss of the hero, loss of the enemy}.
std::pair<int, int> attack(int kind, int v) {
    const bool even = v % 2 == 1;
    auto r = [v](int a, int b) { return a + v % (b - a); };
    switch (kind) {
    case 1: return {r(1, 10) + r(1, 5), 0};
    case 2: return {r(1, 15), 0};
    case 3: return {r(7, 11), 0};
    case 5: return {r(1, 15), 0};
    case 6: return {1, 0};
    case 7: return even ? std::pair{10, 0} : std::pair{0, 7};
    case 8: return {even ? 13 : 0, 0};
    case 9: return {even ? 7 : 3, 0};
    case 10: return {even ? 5 : 2, 0};
    case 11: return {r(5, 30), 0};
    case 12: return {r(10, 13), 0};
    case 13: return {r(1, 3), 0};
    case 14: return {r(1, 7), 0};
    case 15: return {r(1, 5), 0};
    case 16: return {20, 0};
    case 17: return {r(1, 10), 0};
    case 18: return {r(5, 11), 0};
    case 19: return {r(10, 15), 0};
    case 20: return {r(10, 12), 0};
    }
    throw std::logic_error("no such kind");
}

std::string banner(int kind) { return "{3/0}\t\t\t\t" + kind_row(kind).banner + "\n{15/0}"; }

std::string prompt_of(int kind) {
    return kind == 5 ? "{12/0}Куда бить(1-.../2-.../3-...):{15/0} " : prompt;
}

}  // namespace

class FightTest : public GameTest {
protected:
    std::optional<int> fight_with(int kind, int hp, const std::string& zones, int* result = nullptr) {
        drop_input();
        type(zones);
        Hero hero;
        ExtraInventory dop;
        dop.obnylenie();
        return run([&] {
            const int r = fight(session, hero, static_cast<EnemyKind>(kind), hp, dop);
            if (result) *result = r;
        });
    }
};

TEST_F(FightTest, OneTurnOfEveryKindAndZone) {
    for (const Kind& k : kinds) {
        for (int zone = 1; zone <= 3; ++zone) {
            for (int parity = 0; parity <= 1; ++parity) {
                // Bukhalts fall in one blow; with parity 1 a finishing blow
                // follows, which has its own test.
                if (k.kind == 6 && parity == 1) continue;
                SCOPED_TRACE(testing::Message() << "kind " << k.kind << " zone " << zone << " parity " << parity);
                clear_out();
                const std::int64_t s =
                    second_where([&](int v) { return v % 14 != 5 && v % 2 == parity; }, 1000 + k.kind * 100 + zone);
                console.seconds = s;
                const int v = first_value(s);
                const Turn t = strike(k.kind, zone, v);
                const auto [hero_loss, enemy_loss_by_attack] = attack(k.kind, v);
                const int hero_hp = 1000 - t.hero_loss - hero_loss;
                const int enemy_hp = k.hp - t.enemy_loss - enemy_loss_by_attack;

                // The zone, then the end of input at the next turn's question
                // (only the bukhalts are beaten in one turn).
                const auto status = fight_with(k.kind, 1000, std::to_string(zone) + "\n");
                std::string expected = banner(k.kind) + prompt_of(k.kind) + t.lines + tabs7 + "HP героя:" +
                                       std::to_string(hero_hp) + "\n";
                if (enemy_hp > 0) {
                    EXPECT_EQ(status, 0);
                    expected += tabs7 + k.label + std::to_string(enemy_hp) + "\n" + prompt_of(k.kind);
                } else {
                    ASSERT_EQ(k.kind, 6);
                    EXPECT_FALSE(status.has_value());
                    expected += "\t\t\t\t\t\t{12/2}Нивинную душу отправили в Ад!{15/0}\n";
                }
                EXPECT_EQ(out(), expected);
            }
        }
    }
}

TEST_F(FightTest, CriticalBlowTakesNinetyWhateverTheZone) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    const int v = first_value(s);
    for (int kind : {2, 11, 14}) {
        for (int zone = 1; zone <= 3; ++zone) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " zone " << zone);
            clear_out();
            EXPECT_EQ(fight_with(kind, 1000, std::to_string(zone) + "\n"), 0);
            const int hero_hp = 1000 - attack(kind, v).first;
            EXPECT_EQ(out(), banner(kind) + prompt + tabs7 + "{0/12}Критический удар!{15/0}\n" + tabs7 +
                                 "HP героя:" + std::to_string(hero_hp) + "\n" + tabs7 + kind_row(kind).label +
                                 std::to_string(kind_row(kind).hp - 90) + "\n" + prompt);
        }
    }
}

TEST_F(FightTest, RabbitsNeverTakeACriticalBlow) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;  // odd value: the rabbits' attack takes 10 from the hero
    EXPECT_EQ(fight_with(7, 1000, "2\n"), 0);
    EXPECT_EQ(out(), banner(7) + prompt + tabs7 + "HP героя:990\n" + tabs7 + "HP монстра: 35\n" + prompt);
}

TEST_F(FightTest, GenericFinishingTextsAreDrawnFromOneToSeven) {
    const std::vector<std::string> texts = {
        "ЖЕСТКИМ УДАРОМ ПО ГОЛОВЕ РАЗДЕЛИЛИ ЕЁ ПОПОЛАМ!!!",
        "ОТРУБИЛИ НОГИ И СДЕЛИЛИ ЕЩЕ ОДИН РОТ НИЖЕ ОСНОВНОГО!!!",
        "ВОУ!!ОТЛИТЕВШАЯ РУКА ЧУТЬ НЕ ВЫБИЛА ВАМ ГЛАЗ!!",
        "УСПЕШНО ПРОВЕДЯ КОМБИНАЦИЮ ВРАГ ПАЛ ПОДКОШЕННОЙ ТРАВОЙ!",
        "С СИЛОЙ ВОТКНУВ КЛИНОК В ШЕЮ ВРАГА И РВАНУВ ОБРАТНО,ОСТАВИЛИ ЕГО БЕЗ ГОЛОВЫ!",
        "С ПОЛНОГО РАЗМАХУ ГОЛОВА ПРИПАЛА К ПРАХУ!!!",
        "УСПЕШНЫЙ ВЫПАД ПОД РУКУ ВРАГА И ОН УЖЕ БЕЗЖИЗНЕНО УПАЛ НА ПОЛ!",
    };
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
        EXPECT_FALSE(fight_with(6, 50, "3\n", &result).has_value());
        EXPECT_EQ(result, 49);
        EXPECT_EQ(out(), banner(6) + prompt + (critical ? tabs7 + "{0/12}Критический удар!{15/0}\n" : "") + "{4/0}" +
                             texts[n - 1] + "{15/0}\n" + tabs7 + "HP героя:49\n" +
                             "\t\t\t\t\t\t{12/2}Нивинную душу отправили в Ад!{15/0}\n");
    }
}

TEST_F(FightTest, OwnFinishingTextEndsTheBattleAndMayReturnNegativeHp) {
    // A critical roll means an odd value: the hobgoblin drops from 90 to 0,
    // and the finishing blow fires at once.
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    const int v = first_value(s);
    int result = 0;
    EXPECT_FALSE(fight_with(1, 1, "1\n", &result).has_value());
    EXPECT_EQ(result, 1 - attack(1, v).first);
    EXPECT_LT(result, 0);
    EXPECT_EQ(out(), banner(1) + prompt + tabs7 + "{0/12}Критический удар!{15/0}\n" +
                         "{4/0}БЫСТРОЙ ПОДСЕЧКОЙ ПОВАЛИЛИ ГОБЛИНА НА ЗЕМЛЮ И ОТРУБИЛИ ЕМУ ГОЛОВУ!!!{15/0}\n");
    EXPECT_FALSE(file_exists("DeadFile.txt"));
}

TEST_F(FightTest, KalizFinishingText) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    int result = 0;
    // The elder kaliz: 160 - 90 = 70, then 70 - 90 = -20 and the finishing
    // blow; his attack takes 5 each turn (odd value).
    EXPECT_FALSE(fight_with(10, 100, "1\n1\n", &result).has_value());
    EXPECT_EQ(result, 90);
    const std::string crit = tabs7 + "{0/12}Критический удар!{15/0}\n";
    EXPECT_EQ(out(), banner(10) + prompt + crit + tabs7 + "HP героя:95\n" + tabs7 + "HP монстра: 70\n" + prompt +
                         crit + "{4/0}ОСТАВШИМСЯ ФАРШЕМ КАЛИЗА МОЖНО БЫЛО ОБМАЗЫВАТЬСЯ!!!{15/0}\n");
}

TEST_F(FightTest, NoFinishingBlowForTheLastKinds) {
    const std::int64_t s = second_where([](int v) { return v % 14 == 5; });
    console.seconds = s;
    const int v = first_value(s);
    int result = 0;
    // Moll: 90 - 90 = exactly 0: alive, so her label is printed, and the battle ends.
    EXPECT_FALSE(fight_with(17, 100, "1\n", &result).has_value());
    EXPECT_EQ(result, 100 - attack(17, v).first);
    EXPECT_EQ(out(), banner(17) + prompt + tabs7 + "{0/12}Критический удар!{15/0}\n" + tabs7 + "HP героя:" +
                         std::to_string(result) + "\n" + tabs7 + "HP Молл:0\n");
}

TEST_F(FightTest, DeathLinesOfEveryKind) {
    struct Death {
        int kind;
        int zone;  // a zone that always hurts
        std::string line;  // empty for the bouts with Hörk
    };
    const std::vector<Death> deaths = {
        {1, 1, "\t\t\t\t\t\t\t{12/2}Хобгоблин мёртв!{15/0}\n"},
        {2, 2, "\t\t\t\t\t\t\t{2/6}Эта жуткая тварь мертва!{15/0}\n"},
        {3, 3, "\t\t\t\t\t\t\t{4/2}Динохрест мёртв!{15/0}\n"},
        {5, 2, "\t\t\t\t\t\t\t{4/6}Бхут мёртв!{15/0}\n"},
        {6, 1, "\t\t\t\t\t\t{12/2}Нивинную душу отправили в Ад!{15/0}\n"},
        {7, 2, "\t\t\t\t{12/2}Ещё один кроль мёртв,тьфу!{15/0}\n"},
        {8, 2, "\t\t\t\t{4/12}Низший Кализ повержен!{15/0}\n"},
        {9, 1, "\t\t\t\t{4/12}Средний Кализ повержен!{15/0}\n"},
        {10, 2, "\t\t\t\t{4/12}Старший Кализ уничтожен!{15/0}\n"},
        {11, 2, "\t\t\t\t\t\t\t{12/0}Вот страж и пал!{15/0}\n"},
        {12, 1, "\t\t\t\t\t\t\t{12/7}Волк мёртв!{15/0}\n"},
        {13, 2, "{12/0}Получил в рыло за трусость!{15/0}\n"},
        {14, 1, "{12/0}Зарубил медведя!{15/0}\n"},
        {15, 1, "{12/0}Кумар мёртв!{15/0}\n"},
        {16, 1, "{12/0}Разбойник мёртв!{15/0}\n"},
        {17, 1, "{12/0}Молл мёртва,увы или к счастью!{15/0}\n"},
        {18, 2, ""},
        {19, 3, ""},
        {20, 3, ""},
    };
    for (const Death& d : deaths) {
        SCOPED_TRACE(d.kind);
        clear_out();
        // An even value: no critical blow and never a finishing blow; the
        // enemy must end below zero by the strikes alone.
        std::int64_t s = 0;
        for (std::int64_t from = 1; from < 100000; from = s + 1) {
            s = second_where([](int v) { return v % 2 == 0; }, from);
            const int v = first_value(s);
            const int per_turn = strike(d.kind, d.zone, v).enemy_loss + attack(d.kind, v).second;
            if (kind_row(d.kind).hp % per_turn != 0) break;  // not exactly 0
        }
        console.seconds = s;
        std::string zones;
        for (int i = 0; i < 300; ++i) zones += std::to_string(d.zone) + "\n";
        int result = 0;
        EXPECT_FALSE(fight_with(d.kind, 100000, zones, &result).has_value());
        const std::string text = out();
        const std::string hero_line = tabs7 + "HP героя:" + std::to_string(result) + "\n";
        EXPECT_EQ(text.substr(text.size() - hero_line.size() - d.line.size()), hero_line + d.line);
    }
}

TEST_F(FightTest, HeroDiesBelowZeroAndTheDeathIsCounted) {
    write_file("DeadFile.txt", "3");
    session.dead_count = 3;
    const std::int64_t s = second_where([](int v) { return v % 14 != 5; });
    console.seconds = s;
    // The robber hits for 20: from 19 HP the hero falls to -1.
    EXPECT_EQ(fight_with(16, 19, "1\n1\n"), 0);
    EXPECT_EQ(out(), banner(16) + prompt + tabs7 + "{4/0}HP героя:0|Герой мёртв!\n");
    EXPECT_EQ(read_file("DeadFile.txt"), "4");
    EXPECT_EQ(session.dead_count, 4);
    EXPECT_EQ(unread(), "\n1\n");  // nothing more is read after a death
}

TEST_F(FightTest, HeroAtExactlyZeroLivesOn) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(16, 20, "1\n"), 0);  // ends at the next question
    EXPECT_EQ(out(), banner(16) + prompt + tabs7 + "HP героя:0\n" + tabs7 + "HP монстра: 143\n" + prompt);
    EXPECT_FALSE(file_exists("DeadFile.txt"));
}

TEST_F(FightTest, HeroDeathComesBeforeTheEnemyDeath) {
    // Bukhalts die to any blow, but their one point of damage kills a hero at 0.
    console.seconds = second_where([](int v) { return v % 14 != 5 && v % 2 == 0; });
    EXPECT_EQ(fight_with(6, 0, "1\n"), 0);
    EXPECT_EQ(out(), banner(6) + prompt + tabs7 + "{4/0}HP героя:0|Герой мёртв!\n");
    EXPECT_EQ(read_file("DeadFile.txt"), "1");
}

TEST_F(FightTest, NegativeStartDiesOnTheFirstTurn) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(15, -5, "1\n"), 0);
    EXPECT_NE(out().find("HP героя:0|Герой мёртв!"), std::string::npos);
}

TEST_F(FightTest, ExtremeHpNeverOverflows) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(16, INT_MIN, "1\n"), 0);
    EXPECT_NE(out().find("HP героя:0|Герой мёртв!"), std::string::npos);
    clear_out();
    EXPECT_EQ(fight_with(16, INT_MAX, "1\n"), 0);
    EXPECT_NE(out().find("HP героя:" + std::to_string(INT_MAX - 20) + "\n"), std::string::npos);
}

TEST_F(FightTest, WrongZoneAnswersAreAskedAgain) {
    console.seconds = second_where([](int v) { return v % 14 != 5; });
    EXPECT_EQ(fight_with(16, 100, "0 x\n4\n2\n"), 0);
    EXPECT_EQ(count_of(plain(), "Неправильный ввод!Введите заново..."), 3);
    EXPECT_NE(out().find("HP монстра: 140\n"), std::string::npos);  // 150 - 10 by the body
}
