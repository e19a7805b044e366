// Chapter 1 played through each of its roads: the five classes, the flask,
// the guard's offer, the reading mode and a replay over loaded containers.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/chapters.h"
#include "app/game_state.h"
#include "app/narration.h"
#include "console/prompts.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/story_checks.h"

namespace {

class Chapter01Test : public GameTest {
protected:

    // A second whose dice make every turn of the hopeless fight cost
    // random(dice, 10, 20) = 10 + value % 10 = `damage` points of its pool of 50.
    void dice_for_lose_damage(int damage) {
        console.seconds = second_where([damage](int v) { return 10 + v % 10 == damage; });
    }

};

std::string extra_lines(int powder) {
    return powder > 0 ? "1 " + std::to_string(powder) + "\n0 0\n0 0\n" : "0 0\n0 0\n0 0\n";
}


struct Route {
    const char* name;
    std::string input;
    int lose_damage;  // per turn of the hopeless fight; 0 where there is none
    std::array<int, 4> start_equipment;
    int start_powder;
    int start_deaths;
    // afterwards
    int hero_class;
    int hp;
    std::array<int, 4> equipment;
    std::array<int, 6> backpack;
    int powder;
    int keys;
    bool executed;
    std::vector<std::string> shown;
    std::vector<std::string> not_shown;
};

// Key waits of every road: the charter 3, the shop 1+1+1+1+1+1+2+1+5 = 14,
// the powder talk 3 paragraphs and a key, the gate 2, the friend 2 and a key,
// the lost charter 2, the offer 1.
// Before the offer (with the 1 paragraph of the ambush, or of the creditors for the
// rogue): 3+1+14+4+2+3+2 = 29,
// the offer itself makes 30.
// Walking on adds its 1 paragraph and the autosave key: 32.
// The swordsman adds his way home 1, coming to 3, the thoughtful paragraph 1 and
// the bags shown 1: +6. The rogue adds his way home 1, his stash 2 and the bag 2: +5.
// The creator adds his line of creation: +1.
// Built on first use: the narration it quotes is built at start-up elsewhere.
const std::vector<Route>& routes() {
    static const std::vector<Route> table = {
        {"swordsman keeps the flask and walks on",
         "Иван\n2\n1\n"  // name, class, fast reading
         "1\n1\n1\n"     // pool 50: 31, 12, -7 - three turns
         "y\nn\n",
         19, {0, 0, 0, 0}, 0, 0,
         Swordsman, 240, {Sword, 0, 0, 0}, {Empty_Flask, 0, 0, 0, 0, 0}, 2,
         32 + 6,
         false,
         {std::string(Traktir1_o),
          "{0/12}Герой теряет сознание.{15/0}\n" + dashes,
          "{3/0}Положить в инвентарь?(y/n):{15/0} ",
          "После недолгих роздумий Герой отправился к знакомому следотыпу...{key}\n",
          "-Ах,ну и ладно.Всё не мешай мне работать,увидимся!- он ‘дружески’ оттолкнул Вас от "
          "себя. Герой в недоумении продолжил свой путь...{key}\n{14/0}Автосохранение..."},
         {std::string(City2_o), "Вы выбросили тот мусор который подняли.", "казнили"}},

        {"swordsman throws the flask away and still has the powder",
         "Иван\n2\n1\n1\n1\n1\nn\nn\n",
         19, {0, 0, 0, 0}, 0, 0,
         Swordsman, 240, {Sword, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 2,
         32 + 6,
         false,
         {"{3/0}Положить в инвентарь?(y/n):{15/0} Вы выбросили тот мусор который подняли.\n"
          "После недолгих роздумий"},
         {}},

        {"rogue is robbed by his creditors and gets the hunter's bag",
         "Иван\n1\n1\n"  // no hopeless fight for him
         "n\n",
         0, {0, 0, 0, 0}, 0, 0,
         Rogue, 220, {Dagger, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 2,
         32 + 5,
         false,
         {std::string(City2_o), "-А вот и ты,Иван\n",
          "И Иван помчал со всех ног проверять свой схрон под правой стороной моста\n"},
         {std::string(Traktir1_o), "Куда бить", "Положить в инвентарь", "Герой теряет сознание."}},

        {"fishman is beaten, keeps his sword and gets no powder",
         "Иван\n3\n1\n1\n1\n1\nn\n",
         19, {0, 0, 0, 0}, 0, 0,
         Fishman, 250, {Sword, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0,
         32,
         false,
         {"{0/12}Герой теряет сознание.{15/0}\n"},
         {std::string(Traktir1_o), std::string(City2_o), "-А вот и ты,", "Положить в инвентарь"}},

        {"a word for a class makes a tramp with nothing at all",
         "Иван\nбомж\n1\n1\n1\n1\nn\n",
         19, {0, 0, 0, 0}, 0, 0,
         Tramp, 10, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0,
         32,
         false,
         {"Вы тупой нищебродный бомж!У вас нихуя нет!\n"},
         {std::string(Traktir1_o), std::string(City2_o), wrong_input_message}},

        {"creator by his name is beaten to exactly nothing and stays awake",
         "Vuviviz\n1\n"
         "1\n1\n1\n1\n1\n"  // pool 50: 40, 30, 20, 10, 0 - five turns, no fainting
         "n\n",
         10, {0, 0, 0, 0}, 0, 0,
         Creator, 99999, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0,
         32 + 1,
         false,
         {"\t\t\t\t\t\t\tHP героя:0\n\n" + dashes},
         {"Выберите класс героя", "Герой теряет сознание."}},

        {"accepting the guard's help gets the hero executed",
         "Иван\n2\n1\n1\n1\n1\ny\ny\n",
         19, {0, 0, 0, 0}, 0, 3,
         Swordsman, 240, {Sword, 0, 0, 0}, {Empty_Flask, 0, 0, 0, 0, 0}, 2,
         29 + 1 + 6 + 4,  // the offer, then 2 paragraphs and 2 in light red
         true,
         {"{12/0}В подворотне уже ждали 9-12 стражников во всей амуниции.Схватили виновного,по их "
          "мнению,и предъявили:{key}\n"
          "-Вы обвиняетесь в подделке грамот Сынов Марса.За это преступление тебя ждет казнь! "
          "{key}\n{15/0}"
          "{0/12}В тот же день Героя казнили,всему городу на показ...\n{15/0}"
          "\t\t\t\t{0/12}Попробуй снова.\n{15/0}"},
         {"-Ах,ну и ладно", "Автосохранение..."}},

        {"replayed chapter adds the weapon and the powder onto loaded containers",
         "Иван\n2\n1\n1\n1\n1\ny\nn\n",
         19, {Dagger, 0, 0, 0}, 1, 0,
         Swordsman, 240, {Dagger, Sword, 0, 0}, {Empty_Flask, 0, 0, 0, 0, 0}, 3,
         32 + 6,
         false,
         {"{3/0}Екипировка:\n{15/0}В ячейке №1 Кинжал\nВ ячейке №2 Меч\n"},
         {}},
    };
    return table;
}

TEST_F(Chapter01Test, EveryRoadThroughTheChapter) {
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        next_row();
        for (int i = 0; i < 4; ++i) state.equipment.slots[i].id = route.start_equipment[i];
        if (route.start_powder > 0) state.extra.slots[0] = {Powder, route.start_powder};
        session.dead_count = route.start_deaths;
        if (route.start_deaths > 0) write_file("DeadFile.txt", std::to_string(route.start_deaths));
        if (route.lose_damage > 0) dice_for_lose_damage(route.lose_damage);
        type(route.input);

        const std::optional<int> status = run([&] { chapter1(session); });

        EXPECT_EQ(state.hero.name, route.input.substr(0, route.input.find('\n')));
        EXPECT_EQ(state.hero.hero_class, route.hero_class);
        EXPECT_EQ(state.hero.hp, route.hp);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(state.equipment.slots[i].id, route.equipment[i]) << i;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(state.backpack.slots[i].id, route.backpack[i]) << i;
        EXPECT_EQ(state.extra->find(1), route.powder);
        EXPECT_EQ(console.keys, route.keys);
        // Every answer typed was asked for, and nothing more was asked.
        EXPECT_EQ(unread().find_first_not_of(" \n"), std::string::npos) << unread();
        for (const std::string& s : route.shown) EXPECT_NE(out().find(s), std::string::npos) << s;
        for (const std::string& s : route.not_shown)
            EXPECT_EQ(out().find(s), std::string::npos) << s;

        if (route.executed) {
            EXPECT_EQ(status, std::optional<int>(0));
            EXPECT_EQ(session.dead_count, route.start_deaths + 1);
            EXPECT_EQ(read_file("DeadFile.txt"), std::to_string(route.start_deaths + 1));
            EXPECT_FALSE(file_exists("outfile.txt"));
        } else {
            EXPECT_EQ(status, std::nullopt);
            EXPECT_FALSE(file_exists("DeadFile.txt"));
            EXPECT_EQ(read_file("outfile.txt"), "2 " + std::to_string(route.hero_class) + " " +
                                                    std::to_string(route.hp));
            EXPECT_EQ(read_file("Name_hero.txt"), state.hero.name);
            EXPECT_EQ(read_file("outinventar.txt"),
                      lines_of({route.backpack.begin(), route.backpack.end()}));
            EXPECT_EQ(read_file("outeqipment.txt"),
                      lines_of({route.equipment.begin(), route.equipment.end()}));
            EXPECT_EQ(read_file("outdop_inv.txt"), extra_lines(route.powder));
            // The checkpoint is the very last thing of the chapter.
            const std::string tail = "{14/0}Автосохранение...\n{key}{15/0}";
            ASSERT_GE(out().size(), tail.size());
            EXPECT_EQ(out().substr(out().size() - tail.size()), tail);
        }
    }
}

// The opening screens of a swordsman, in order and in their colours.
TEST_F(Chapter01Test, TitleSheetWarningAndTheShop) {
    dice_for_lose_damage(19);
    type("Иван\n2\n1\n1\n1\n1\ny\nn\n");
    run([&] { chapter1(session); });

    const std::string opening =
        "{cls}\n{14/0}\t\t\t <Первый этап:Начало пути...>\n{15/0}Введите имя своего героя:";
    EXPECT_EQ(out().substr(0, opening.size()), opening);

    // The first letter of the heading is the Latin C.
    const std::string sheet =
        "{3/0}\x43" "таты героя:\n{15/0}HP:240\nЗащита у Вас:30\n";
    EXPECT_NE(out().find(sheet), std::string::npos);

    const std::string rest_of_sheet =
        "А в 18 лет получил грамоту Сынов Марса\n\n"
        "{3/0}Екипировка:\n{15/0}В ячейке №1 Меч\nВ ячейке №2 Пусто\nВ ячейке №3 Пусто\n"
        "В ячейке №4 Пусто\n\n"
        "{3/0}Доп.Инвентарь:\n{15/0}В ячейке №1 Пусто|Кол:0\nВ ячейке №2 Пусто|Кол:0\n"
        "В ячейке №3 Пусто|Кол:0\n\n"
        "{12/0}ПОСЛЕ СМЕРТИ ИГРА АВТОМАТИЧЕСКИ ЗАКРЫВАЕТСЯ И ВАМ НУЖНО ЗАЙТИ ЗАНОВО И "
        "ЗАГРУЗИТСЯ С СОХРАНЕНИЯ...\n{15/0}"
        "Будете ускоренно(1) читать или в плавно(0)?";
    EXPECT_NE(out().find(rest_of_sheet), std::string::npos);

    // The charter's third paragraph, then an empty line.
    EXPECT_NE(out().find("Но это раньше,сейчас есть и другие способы...{key}\n\n"),
              std::string::npos);
    // The hero's name opens the line after his question.
    EXPECT_NE(out().find("-Да,нет.Меня ограбили,ничего серьезного.Ты мне поможешь?-с надеждой "
                         "спросил {key}\nИван.\n{key}"),
              std::string::npos);
    // The hunter's saying is a paragraph of its own.
    EXPECT_NE(out().find("{key}\n-Для кого-то наркотик,для кого-то яд,для кого-то средство последнего "
                         "шанса(+HP).{key}\n"),
              std::string::npos);
    // The offer stays in cyan to the end of the dashes, answered after them.
    EXPECT_NE(out().find("{3/0}-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):{key}\n" +
                         dashes + "{15/0} -Ах,ну и ладно."),
              std::string::npos);
}

struct ReadingAnswer {
    const char* name;
    std::string answer;
    bool fast;
};

// 1 reads fast; 0, any other number and any word read smoothly, and a word
// is dropped so that the next question reads afresh.
const std::vector<ReadingAnswer> reading_answers = {
    {"one reads fast", "1", true},
    {"zero reads smoothly", "0", false},
    {"another number reads smoothly", "7", false},
    {"a word reads smoothly and is dropped", "быстро да", false},
};

TEST_F(Chapter01Test, ReadingModeAnswer) {
    for (const ReadingAnswer& c : reading_answers) {
        SCOPED_TRACE(c.name);
        next_row();
        // The rogue: no hopeless fight, so the next read is the guard's offer.
        type("Иван\n1\n" + c.answer + "\nn\n");
        const std::optional<int> status = run([&] { chapter1(session); });

        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(state.hero.reading_mode, c.fast);
        EXPECT_EQ(read_file("text_setting.txt"), c.fast ? "1" : "0");
        EXPECT_EQ(out().find(wrong_input_message), std::string::npos);
        EXPECT_TRUE(file_exists("outfile.txt"));
        // Smooth narration waits 25 ms after each character; the separators
        // (30 ms) are paced in both modes.
        int narration_ticks = 0;
        for (std::int64_t us : console.sleeps)
            if (us == 25000) ++narration_ticks;
        if (c.fast) {
            EXPECT_EQ(narration_ticks, 0);
        } else {
            EXPECT_GT(narration_ticks, 1000);
        }
    }
}

}  // namespace
