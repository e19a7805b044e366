// Chapter 5: the lit room, the ghash on guard and the flask of fire mixture;
// and the replay of chapters 3 to 5 from a loaded checkpoint.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/chapters.h"
#include "app/game.h"
#include "app/game_state.h"
#include "hero/items.h"
#include "save/save_files.h"
#include "support/game_test.h"
#include "support/story_checks.h"

namespace {

// The dice of every battle here come from one clock second whose first
// generator value v has v % 14 == 5: every critical roll random(dice, 1, 15) =
// 1 + v % 14 is 6 and random_miss(dice) = v % 2 is 1.
// Hobgoblin (90 HP): the critical blow leaves 0, it strikes back for
// random(dice, 1, 10) + random(dice, 1, 5) = (1 + v % 9) + (1 + v % 4), and its own
// finishing blow (HP 0 <= 20, random_miss(dice) 1) ends the battle.
// Dinokhrest (110 HP): the critical blow leaves 20, it strikes back for
// random(dice, 7, 11) = 7 + v % 4, and its finishing blow ends the battle.
// One zone answer per battle.
// Chapter 3: hobgoblin, dinokhrest, hobgoblin, hobgoblin.
int dining_hall_loss(int v) { return 3 * hobgoblin_loss(v) + dinokhrest_loss(v); }
// Chapter 5: hobgoblin, dinokhrest, dinokhrest, hobgoblin.
int lit_room_loss(int v) { return 2 * hobgoblin_loss(v) + 2 * dinokhrest_loss(v); }

const std::string hob = "БИТВА С ХОБГОБЛИНОМ";
const std::string dino = "БИТВА С ДИНОХРЕСТОМ";
const std::string menu = "{3/0}1-Проверить жив или нет.\n2-Осмотреть труп.\n{15/0} ";
const std::string neck_wrung =
    "{key}\n{2/12}И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.\n{15/0}Обыскав его,находите полную флягу горючей "
    "смеси.НАКОНЕЦ-ТО!!!Осталось только отнести охотнику...или нет...\n";
const std::string autosave = "{14/0}Автосохранение...\n{key}{15/0}";

class Chapter05Test : public GameTest {};

struct Route {
    const char* name;
    std::int32_t hero_class;
    std::int32_t hp;
    std::int32_t powder;
    std::vector<int> backpack_before;
    std::string input;
    std::optional<int> exit;
    int keys;
    std::vector<int> backpack_after;
    bool healed_to_cap;  // otherwise the entry HP minus the block
    std::int32_t powder_after;
    // the whole transcript after the corpse menu; for a death, how it opens
    std::string after_menu;
};

TEST_F(Chapter05Test, RoutesThroughTheLitRoom) {
    const std::vector<int> so_far = {Empty_Flask, Keys, Bastard, Epigon, 0, 0};
    const std::vector<Route> routes = {
        {"the ghash alive: its neck wrung, the flask of fire mixture taken", Swordsman, 5000, 0,
         so_far, "1\n1\n1\n1\n1\n", std::nullopt,
         3 + 1 + 1 + 1,  // 3 paragraphs, 1 after the block, 1 over the ghash, the checkpoint
         {Empty_Flask, Keys, Bastard, Epigon, air_gas, 0}, false, 0, neck_wrung + autosave},
        {"the corpse examined: bitten and burnt", Swordsman, 5000, 0, so_far, "1\n1\n1\n1\n2\n", 0,
         3 + 1 + 1,  // 3 paragraphs, 1 after the block, the dark red one
         so_far, false, 0, "{4/0}"},  // how the dark red passage opens
        {"menu answer 3: the hero walks past, no flask (healed after the block)", Rogue, 220, 3,
         {Empty_Flask, Keys, 0, 0, 0, 0}, "1\n1\n1\n1\ny\nn\n3\n", std::nullopt,
         3 + 1 + 1,  // 3 paragraphs, 1 after the block, the checkpoint
         {Empty_Flask, Keys, 0, 0, 0, 0}, true, 2, autosave},
    };

    const std::int64_t second = second_where([](int v) { return v % 14 == 5; });
    const int v = first_value(second);

    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        next_row();
        console.seconds = second;
        session.dead_count = 3;
        state = cave_hero(route.hero_class, route.hp, route.powder);
        for (int i = 0; i < 6; ++i) state.backpack.slots[i].id = route.backpack_before[i];
        state.equipment->push_id(0, route.hero_class == Rogue ? Dagger : Sword);
        type(route.input);

        const std::optional<int> status = run([&] { chapter5(session); });
        const std::string text = out();

        EXPECT_EQ(status, route.exit);
        EXPECT_EQ(console.keys, route.keys);
        EXPECT_TRUE(only_blanks(unread())) << unread();

        // 3 white paragraphs, then the block of four battles in this order.
        EXPECT_TRUE(plain_paragraphs(before(text, dashes), 3));
        EXPECT_EQ(banners(text), (std::vector<std::string>{hob, dino, dino, hob}));
        EXPECT_EQ(count_of(text, dashes), 2);
        // 1 paragraph after the heal offer, then the menu.
        const std::string block_end = before(text, menu);
        const std::string after_heal = block_end.substr(block_end.rfind('\n', block_end.size() - 8) + 1);
        EXPECT_TRUE(plain_paragraphs(after_heal, 1)) << after_heal;

        const std::string tail = after(text, menu);
        if (route.exit) {
            // Dark red: a paragraph, a line end, back to white, another line end.
            EXPECT_TRUE(tail.starts_with(route.after_menu)) << tail;
            EXPECT_TRUE(tail.ends_with("{key}\n\n{15/0}\n"));
            EXPECT_TRUE(plain_paragraphs(tail.substr(5, tail.size() - 5 - 8), 1)) << tail;
        } else if (route.after_menu == neck_wrung + autosave) {
            // One white paragraph: the ghash is alive.
            EXPECT_TRUE(tail.ends_with(route.after_menu)) << tail;
            EXPECT_TRUE(plain_paragraphs(tail.substr(0, tail.size() - route.after_menu.size()) + "{key}\n", 1));
        } else {
            EXPECT_EQ(tail, route.after_menu);
        }

        EXPECT_EQ(ids(state.backpack), route.backpack_after);
        if (route.healed_to_cap) {
            // One unit of powder (70) is more than the whole block can take.
            ASSERT_GE(route.hp - lit_room_loss(v) + 70, 220);
            EXPECT_EQ(state.hero.hp, 220);
            EXPECT_NE(text.find("Желаете отхилить 70 HP Р`льехом(3)?(y/n):HP героя:220\n"), std::string::npos);
        } else {
            EXPECT_EQ(state.hero.hp, route.hp - lit_room_loss(v));
        }
        EXPECT_EQ(state.extra->find(1), route.powder_after);

        if (route.exit) {
            EXPECT_EQ(session.dead_count, 4);
            EXPECT_EQ(read_file("DeadFile.txt"), "4");
            EXPECT_FALSE(file_exists("outfile.txt"));
            EXPECT_FALSE(file_exists("outinventar.txt"));
        } else {
            EXPECT_EQ(session.dead_count, 3);
            EXPECT_FALSE(file_exists("DeadFile.txt"));
            EXPECT_EQ(read_file("outfile.txt"),
                      "6 " + std::to_string(route.hero_class) + " " + std::to_string(state.hero.hp));
            EXPECT_EQ(read_file("Name_hero.txt"), "Ратибор");
            EXPECT_EQ(read_file("outinventar.txt"), lines_of(route.backpack_after));
            EXPECT_EQ(read_file("outeqipment.txt"), lines_of(ids(state.equipment)));
            EXPECT_EQ(ids(state.equipment)[0], route.hero_class == Rogue ? Dagger : Sword);
            const std::string powder_line =
                route.powder_after > 0 ? "1 " + std::to_string(route.powder_after) + "\n" : "0 0\n";
            EXPECT_EQ(read_file("outdop_inv.txt"), powder_line + "0 0\n0 0\n");
        }
    }
}

// A checkpoint of chapter 3, 4 or 5 is loaded and that chapter is played
// again from its very beginning, with the saved HP and containers.
class LoadChapter3To5Test : public Chapter05Test {};

struct Replay {
    const char* name;
    Chapter chapter;
    std::string outfile;
    std::string backpack_file;
    std::string equipment_file;
    std::string extra_file;
    std::string input;
    std::int32_t hero_class;
    std::int32_t hp;
    int opening_paragraphs;  // narration before the first separator
    int keys;                // the loading tip's key wait included
    std::string outfile_after_prefix;
    int (*loss)(int v);
    std::string backpack_after;
    std::string extra_after;
};

int bukhalts_loss(int) { return 6; }  // six bukhalts, 1 HP each

TEST_F(LoadChapter3To5Test, ReplaysTheChapterWithTheSavedHeroAndContainers) {
    const std::vector<Replay> replays = {
        {"checkpoint 3: the dining hall again", chapter3, "3 2 700", "20\n21\n0\n0\n0\n0\n",
         "1\n0\n0\n0\n", "1 2\n0 0\n0 0\n", "1\n1\n1\n1\ny\ny\nn\n", Swordsman, 700,
         2,
         1 + 14,  // the tip; 2 + 1 + 1 + 3 + 2 + 1 + 3 paragraphs and the checkpoint
         "4 2 ", dining_hall_loss, "20\n21\n3\n0\n0\n0\n", "1 2\n0 0\n0 0\n"},
        {"checkpoint 4: the archive again", chapter4, "4 1 150", "20\n21\n3\n0\n0\n0\n",
         "2\n0\n0\n0\n", "1 1\n0 0\n0 0\n", "y\n1\n1\n1\n1\n1\n1\nn\n", Rogue, 150,
         0,  // the chapter opens with the separator
         1 + 13,  // the tip; 3 + 1 + 1 + 1 + 2 + 1 + 3 and the checkpoint
         "5 1 ", bukhalts_loss, "20\n21\n3\n0\n0\n0\n", "1 1\n0 0\n0 0\n"},
        {"checkpoint 5: the lit room again", chapter5, "5 2 400", "20\n21\n3\n22\n0\n0\n",
         "1\n0\n0\n0\n", "0 0\n0 0\n0 0\n", "1\n1\n1\n1\n1\n", Swordsman, 400,
         3,
         1 + 6,  // the tip; 3 + 1 + 1 paragraphs and the checkpoint
         "6 2 ", lit_room_loss, "20\n21\n3\n22\n23\n0\n", "0 0\n0 0\n0 0\n"},
    };

    const std::int64_t second = second_where([](int v) { return v % 14 == 5; });
    const int v = first_value(second);

    for (const Replay& r : replays) {
        SCOPED_TRACE(r.name);
        next_row();
        console.seconds = second;
        write_file("outfile.txt", r.outfile);
        write_file("Name_hero.txt", "Ратибор");
        write_file("outinventar.txt", r.backpack_file);
        write_file("outeqipment.txt", r.equipment_file);
        write_file("outdop_inv.txt", r.extra_file);
        write_file("text_setting.txt", "1");
        write_file("DeadFile.txt", "2");
        type(r.input);

        run([&] { load_game(session); });
        EXPECT_EQ(state.hero.hp, r.hp);
        EXPECT_EQ(state.hero.hero_class, r.hero_class);
        EXPECT_TRUE(state.hero.reading_mode);
        EXPECT_EQ(session.dead_count, 2);

        const std::optional<int> status = run([&] { r.chapter(session); });
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(console.keys, r.keys);
        EXPECT_TRUE(only_blanks(unread())) << unread();

        // The chapter's own output begins after the loading screen's clear,
        // with its opening lines.
        const std::string text = out();
        const std::string chapter_text = text.substr(text.rfind("{cls}") + 5);
        const std::string opening = before(chapter_text, dashes);
        if (r.opening_paragraphs == 0) {
            EXPECT_EQ(opening, "");
        } else {
            EXPECT_TRUE(plain_paragraphs(opening, r.opening_paragraphs)) << opening;
        }

        EXPECT_EQ(read_file("outfile.txt"), r.outfile_after_prefix + std::to_string(r.hp - r.loss(v)));
        EXPECT_EQ(read_file("Name_hero.txt"), "Ратибор");
        EXPECT_EQ(read_file("outinventar.txt"), r.backpack_after);
        EXPECT_EQ(read_file("outeqipment.txt"), r.equipment_file);
        EXPECT_EQ(read_file("outdop_inv.txt"), r.extra_after);
        EXPECT_EQ(read_file("DeadFile.txt"), "2");
    }
}

}  // namespace
