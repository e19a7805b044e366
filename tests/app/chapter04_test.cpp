// Chapter 4: the archive of the bukhalts: the slaughter, the deal for the
// book, the genocide with the chest, and the paper knife.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/chapters.h"
#include "app/game_state.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/story_checks.h"

namespace {

enum class Clock { Critical, Plain };

struct Route {
    const char* name;
    std::int32_t hero_class;
    std::int32_t hp;
    std::int32_t powder;
    std::vector<int> backpack_before;
    std::vector<int> equipment;  // never changes in this chapter
    Clock clock;
    std::string input;
    std::optional<int> exit;
    int keys;
    int bukhalts;  // battles against kind 6
    int separators;
    std::vector<int> backpack_after;
    std::int32_t hp_after;
    std::int32_t powder_after;
    std::vector<std::string> marks;
    std::vector<std::string> absent;
    std::string ending;
};

const std::string kill_question =
    dashes + "{3/0}Убить или продолжить диалог(y-убить/n-продолжить диалог)?: {15/0}";
const std::string deal_menu =
    dashes +
    "{3/0}1)Дать мечь,забрать книгу и пойти дальше.\n"
    "2)Забрать книгу,убить всех и проверить содержимое сундуков.\n"
    "3)Отказаться от сделки и просто пройти дальше.\n{15/0} ";
const std::string needless =
    "{0/12}Абсолютно ненужные жертвы на пути героя.{14/0}\nНО КОМУ-ТО ПОКАЗАЛОСЬ ЧТО ОНИ "
    "НУЖНЫ!!!{15/0}\n";
const std::string sword_given =
    "Герой протянул меч старому гоблину,выхватил книгу и пошёл в следущую комнату{key}\n";
const std::string genocide =
    "Херой медленно достал меч из ножен...{key}\n{2/12}И НАЧАЛ ГЕНОЦИД!\n{15/0}" + dashes;
const std::string chest =
    "{key}\nВозможно там грамоты, нужно его открыть...Открыв сундук герой видит:{14/0}пачку "
    "грамот,какую-то старую книгу под названием Епигон,много договоров купли-продажи и пачку "
    "странных бумаг с изображением какого-то идола.\n{15/0}";
const std::string removed = "Предмет удалён!\n\n";
const std::string autosave = "{14/0}Автосохранение...\n{key}{15/0}";
const std::string bukhalt_dies = "Нивинную душу отправили в Ад!";

class Chapter04Test : public GameTest {};

TEST_F(Chapter04Test, RoutesThroughTheArchive) {
    // Every bukhalt (kind 6, 40 HP) takes 100 from any zone, or 90 from a
    // critical blow, and hits back for exactly 1, so each of its battles
    // takes one zone answer and costs the hero 1 HP whatever the dice say.
    // Critical second: v % 14 == 5 (v odd: the generic finishing blow fires
    // too). Plain second: v even and no critical roll.
    const std::int64_t critical = second_where([](int v) { return v % 14 == 5; });
    const std::int64_t plain_second = second_where([](int v) { return v % 2 == 0 && v % 14 != 5; });

    const std::vector<int> flask_keys_bastard = {Empty_Flask, Keys, Bastard, 0, 0, 0};
    const std::vector<int> flask_keys = {Empty_Flask, Keys, 0, 0, 0, 0};
    // Prologue: "Шаг...", "Ещё шаг...", "Ещё пару шагов...", 1 paragraph and a
    // bare key; 1 paragraph at the archive; 2 paragraphs, a bare key and
    // 3 of dialogue: 3 + 1 + 1 + 1 + 2 + 1 + 3 = 12 key waits before the
    // question. The dialogue branch adds 4 + 1 (grey) + 2 = 7 more.
    const std::vector<Route> routes = {
        {"kill them all, then heal with the last powder", Swordsman, 240, 1, flask_keys_bastard,
         {Sword, 0, 0, 0}, Clock::Critical, "y\n1\n1\n1\n1\n1\n1\ny\nn\n", std::nullopt,
         12 + 1,  // the prologue and the checkpoint
         6, 4,    // the opening, the question and the two of the block
         flask_keys_bastard, 240, 0,
         {"Желаете отхилить 70 HP Р`льехом(1)?(y/n):HP героя:240\nПополнить ещё хп?(y/n):\n" +
          needless},
         {"1)Дать мечь", sword_given, genocide}, needless + "\n" + autosave},
        {"kill them all without a critical blow", Swordsman, 1000, 0, flask_keys_bastard,
         {Sword, 0, 0, 0}, Clock::Plain, "y\n3\n2\n1\n3\n2\n1\n", std::nullopt,
         12 + 1, 6, 4, flask_keys_bastard, 994, 0,
         // HP above the cap: the heal offer only lists the extra inventory
         {dashes + "В ячейке №1 Пусто|Кол:0\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n" +
          needless},
         {"Критический удар!", "1)Дать мечь", sword_given, "Вам не нужен порошок!"},
         needless + "\n" + autosave},
        {"the deal: the swordsman's sword stays in the equipment", Swordsman, 240, 0,
         flask_keys_bastard, {Sword, 0, 0, 0}, Clock::Critical, "n\n1\n", std::nullopt,
         12 + 7 + 1 + 1,  // the prologue, the dialogue, the handover, the checkpoint
         0, 3,            // the opening, the question, the menu
         {Empty_Flask, Keys, Bastard, Epigon, 0, 0}, 240, 0,
         {deal_menu + sword_given},
         {removed, needless, genocide, "ГЕНОЦИД БУХАЛТОВ"}, sword_given + "\n" + autosave},
        {"the deal: a rogue with a dagger hands over a sword all the same", Rogue, 220, 2,
         flask_keys, {Dagger, 0, 0, 0}, Clock::Critical, "n\n1\n", std::nullopt,
         12 + 7 + 1 + 1, 0, 3, {Empty_Flask, Keys, Epigon, 0, 0, 0}, 220, 2,
         {deal_menu + sword_given},
         {removed, needless, genocide}, sword_given + "\n" + autosave},
        {"the deal: a sword lying in the backpack goes to the goblin", Swordsman, 240, 0,
         {Empty_Flask, Keys, Sword, 0, 0, 0}, {Sword, 0, 0, 0}, Clock::Critical, "n\n1\n",
         std::nullopt, 12 + 7 + 1 + 1, 0, 3,
         // slot 3 is emptied and the book takes it again
         {Empty_Flask, Keys, Epigon, 0, 0, 0}, 240, 0,
         {deal_menu + sword_given},
         {needless, genocide}, sword_given + removed + "\n" + autosave},
        {"the book taken by genocide, the chest opened", Swordsman, 300, 0, flask_keys_bastard,
         {Sword, 0, 0, 0}, Clock::Critical, "n\n2\n1\n2\n3\n1\n2\n3\n", std::nullopt,
         // the prologue, the dialogue, "Херой медленно...", 1 after the
         // slaughter, 1 after the chest, the checkpoint
         12 + 7 + 1 + 1 + 1 + 1, 6, 5, flask_keys_bastard, 294, 0,
         {deal_menu + genocide, chest, "Хёрк Метатель"},
         {removed, needless, sword_given}, "{key}\n\n" + autosave},
        {"the deal refused: the paper knife", Swordsman, 240, 0, flask_keys_bastard,
         {Sword, 0, 0, 0}, Clock::Critical, "n\n3\n", 0,
         12 + 7 + 3,  // the prologue, the dialogue, the 3 red paragraphs
         0, 3, flask_keys_bastard, 240, 0, {deal_menu + "{12/0}"},
         {sword_given, genocide, needless, "Автосохранение..."}, "{key}\n{15/0}"},
    };

    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        next_row();
        console.seconds = route.clock == Clock::Critical ? critical : plain_second;
        session.dead_count = 3;
        state = cave_hero(route.hero_class, route.hp, route.powder);
        for (int i = 0; i < 6; ++i) state.backpack.slots[i].id = route.backpack_before[i];
        for (int i = 0; i < 4; ++i) state.equipment.slots[i].id = route.equipment[i];
        type(route.input);

        const std::optional<int> status = run([&] { chapter4(session); });
        const std::string text = out();

        EXPECT_EQ(status, route.exit);
        EXPECT_EQ(console.keys, route.keys);
        EXPECT_TRUE(only_blanks(unread())) << unread();

        // The way in: separator, three steps each followed by a line end
        // (the first two by an extra one), a paragraph and a bare key wait.
        const std::string steps = dashes + "Шаг...{key}\n\nЕщё шаг...{key}\n\nЕщё пару шагов...{key}\n";
        EXPECT_TRUE(text.starts_with(steps));
        EXPECT_TRUE(plain_paragraphs(between(text, steps, "{key}\n{key}") + "{key}\n", 1));
        EXPECT_TRUE(plain_paragraphs(between(text, "{key}\n{key}", "{14/0}НЕКОЕ ПОДОБИЕ АРХИВА\n{15/0}"), 1));
        EXPECT_TRUE(plain_paragraphs(
            between(text, "НЕКОЕ ПОДОБИЕ АРХИВА\n{15/0}", "Самый седой из них встал из-за стола:{key}\n{key}") +
                "{key}\n",
            2));
        // The grey-haired goblin's rising is the second paragraph on its own.
        EXPECT_NE(text.find("{key}\nСамый седой из них встал из-за стола:{key}\n{key}"), std::string::npos);
        EXPECT_TRUE(plain_paragraphs(
            between(text, "Самый седой из них встал из-за стола:{key}\n{key}", kill_question), 3));

        if (route.input[0] == 'n') {
            // 4 paragraphs of dialogue, 1 in grey about the book, 2 more.
            const std::string talk = between(text, kill_question, deal_menu);
            const std::string grey = between(talk, "", "{7/0}");
            EXPECT_TRUE(plain_paragraphs(grey, 4)) << talk;
            const std::string book = between(talk, "{7/0}", "{15/0}");
            EXPECT_TRUE(plain_paragraphs(book, 1)) << talk;
            EXPECT_NE(book.find("Материк"), std::string::npos);
            EXPECT_TRUE(plain_paragraphs(after(talk, "{7/0}" + book + "{15/0}"), 2)) << talk;
        }

        EXPECT_EQ(count_of(text, "ГЕНОЦИД БУХАЛТОВ"), route.bukhalts);
        EXPECT_EQ(count_of(text, bukhalt_dies), route.bukhalts);
        EXPECT_EQ(count_of(text, dashes), route.separators);

        EXPECT_EQ(ids(state.backpack), route.backpack_after);
        EXPECT_EQ(ids(state.equipment), route.equipment);
        EXPECT_EQ(state.hero.hp, route.hp_after);
        EXPECT_EQ(state.extra->find(1), route.powder_after);

        for (const std::string& mark : route.marks) EXPECT_NE(text.find(mark), std::string::npos) << mark;
        for (const std::string& mark : route.absent) EXPECT_EQ(text.find(mark), std::string::npos) << mark;
        EXPECT_TRUE(text.ends_with(route.ending)) << text.substr(text.size() > 300 ? text.size() - 300 : 0);

        if (route.exit) {
            // The three red paragraphs close the chapter.
            const std::string knife = after(text, deal_menu + "{12/0}");
            EXPECT_TRUE(plain_paragraphs(knife.substr(0, knife.size() - 6), 3)) << knife;
            EXPECT_EQ(session.dead_count, 4);
            EXPECT_EQ(read_file("DeadFile.txt"), "4");
            EXPECT_FALSE(file_exists("outfile.txt"));
            EXPECT_FALSE(file_exists("outinventar.txt"));
        } else {
            EXPECT_EQ(session.dead_count, 3);
            EXPECT_FALSE(file_exists("DeadFile.txt"));
            EXPECT_EQ(read_file("outfile.txt"),
                      "5 " + std::to_string(route.hero_class) + " " + std::to_string(route.hp_after));
            EXPECT_EQ(read_file("Name_hero.txt"), "Ратибор");
            EXPECT_EQ(read_file("outinventar.txt"), lines_of(route.backpack_after));
            EXPECT_EQ(read_file("outeqipment.txt"), lines_of(route.equipment));
            const std::string powder_line =
                route.powder_after > 0 ? "1 " + std::to_string(route.powder_after) + "\n" : "0 0\n";
            EXPECT_EQ(read_file("outdop_inv.txt"), powder_line + "0 0\n0 0\n");
        }
    }
}

}  // namespace
