// Whole games: from a new game in an empty folder through all fifteen
// chapters to each of the three endings, as a rogue and as a swordsman.
// Each chapter is followed by its landmarks (fixed lines of its script) and
// its checkpoint; every checkpoint written on the way is checked file by
// file, and a load of each one replays its chapter exactly as it was
// played, up to the next checkpoint or the end.
//
// The dice give 5 at every throw and every zone answer is 2: a critical
// blow (90) every turn (the rabbits never get one), random_miss() 1, and
// each battle costs the hero a fixed number of HP (see `cost`). Every heal
// offer takes one dose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/battle_pieces.h"
#include "support/checkpoint_plans.h"
#include "support/ending_pieces.h"
#include "support/event_views.h"
#include "support/golden.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs4 = "\t\t\t\t";

// What one battle takes from the hero with these dice, worked out from the
// battle tables: the critical blow, the attack of each turn, and the
// finishing blow where it ends a battle early.
int cost(int kind) {
    switch (kind) {
    case 1: return 8;    // 90 - 90 = 0, own finishing blow; attack 6 + 2
    case 2: return 18;   // 280: three turns of 6
    case 3: return 8;    // 110 - 90 = 20, own finishing blow; attack 8
    case 5: return 6;    // 110 - 90 = 20, finishing blow to 0; attack 6
    case 6: return 1;    // one turn; attack 1
    case 7: return 20;   // no critical blow: 15 a turn and the finishing blow at 20; 10 a turn
    case 9: return 14;   // 190: two turns of 7, the kaliz finishing blow
    case 10: return 10;  // 160: two turns of 5, the kaliz finishing blow
    case 12: return 24;  // 120: two turns of 12
    case 13: return 4;   // 120: two turns of 2
    case 14: return 18;  // 200: three turns of 6
    case 15: return 4;   // 100: two turns of 2
    case 16: return 40;  // 150: two turns of 20
    case 17: return 6;   // 90: one turn of 6
    case 18: return 30;  // 200: three turns of 10
    case 19: return 20;  // 150: two turns of 10
    case 20: return 11;  // 80: one turn of 11
    default: return 0;
    }
}
// The brawl with the drunk: the critical blow kills him, his answer 6.
constexpr int brawl_cost = 6;

struct Op {
    enum Kind { Fight, Heal, Powder, Brawl, Reset } kind;
    int n = 0;
};
Op F(int kind) { return {Op::Fight, kind}; }
const Op H{Op::Heal};
Op P(int units) { return {Op::Powder, units}; }
const Op Brawl{Op::Brawl};
const Op Reset{Op::Reset};  // chapter 7's meeting: back to the class's HP

struct ChapterPlan {
    std::deque<std::string> answers;
    std::deque<int> draws;  // the story's coin tosses
    std::vector<Op> ops;    // what the chapter does to the HP and the powder, in order
    std::vector<int> backpack;
    std::vector<std::string> landmarks;  // fixed lines it shows, in order
};

struct GameRoute {
    const char* label;
    int hero_class;
    std::string name;
    std::vector<ChapterPlan> chapters;  // 1 to 15
    enum Ending { Prison, Takeover, Guard } ending;
};

// The five files of each checkpoint (2 to 15) as the route's plan gives
// them.
std::vector<SaveFiles> expected_checkpoints(const GameRoute& g) {
    const int cap = heal_cap(g.hero_class);  // also the class's starting HP
    int hp = cap;
    int powder = 0;
    std::vector<SaveFiles> sets;
    for (int chapter = 1; chapter <= 14; ++chapter) {
        const ChapterPlan& plan = g.chapters[static_cast<std::size_t>(chapter - 1)];
        for (const Op& op : plan.ops) {
            switch (op.kind) {
            case Op::Fight: hp -= cost(op.n); break;
            case Op::Brawl: hp -= brawl_cost; break;
            case Op::Powder: powder += op.n; break;
            case Op::Reset: hp = cap; break;
            case Op::Heal:
                if (hp < cap && powder > 0) {
                    hp = std::min(hp + 70, cap);
                    --powder;
                }
                break;
            }
        }
        sets.push_back({{checkpoint_file, std::to_string(chapter + 1) + " " + std::to_string(g.hero_class) + " " +
                                              std::to_string(hp)},
                        {name_file, g.name},
                        {backpack_file, backpack_of(plan.backpack)},
                        {equipment_file, dagger_or_sword(g.hero_class)},
                        {extra_file, extra_of(powder)}});
    }
    return sets;
}

RoutePlan base_plan() {
    RoutePlan route_plan;
    set_battles(route_plan, {.every_throw = 5, .zone_answer = 2, .heal_answers = "yn"});
    return route_plan;
}

Route ending_route(GameRoute::Ending ending) {
    switch (ending) {
    case GameRoute::Prison: return prison_ending();
    case GameRoute::Takeover:
        // The three bouts and their heals, coarsely; then the running
        // paragraph of the ending.
        return {until(tabs4 + "БИТВА С ХЁРКОМ!\n"),
                until("Вы были близки к победе над старым воином, но тот достал особый Р'льех и снова стал сильнее "),
                until(tabs4 + "БИТВА С ХЁРКОМ!\n"),
                until("Пока Вы отвлеклись на полученную рану,Метатель начерти на лбу своём руну и стал сильнее"),
                until(tabs4 + "БИТВА С ХЁРКОМ!\n"),
                until("В итоге умер в своём опустевшем доме от старости и голода..."),
                colour(15)};
    case GameRoute::Guard: return guard_ending();
    }
    return {};
}

// The whole game, chapter by chapter: the title's answer, each chapter's
// landmarks and checkpoint, the ending and the closing lines.
Route game_route(const GameRoute& g) {
    Route r{until("Желаете начать новую игру(y/n):"), colour(15), text(" "), read(ReadKind::YesNo), clear(), newline(),
            colour(14), line("\t\t\t <Первый этап:Начало пути...>")};
    for (int chapter = 1; chapter <= 15; ++chapter) {
        for (const std::string& mark : g.chapters[static_cast<std::size_t>(chapter - 1)].landmarks) r = r + until(mark);
        if (chapter < 15) r = r + until("Автосохранение...\n") + key() + colour(15);
    }
    return r + until("Согласен с таким выбором?(y/n)") + colour(15) + text(" ") + read(ReadKind::YesNo) +
           ending_route(g.ending) + closing(0);
}

// Where each chapter's events begin and end in a game played through:
// chapter 1 at its screen clear, every other one after the checkpoint
// before it ("Автосохранение...", its key wait and the white that follows).
std::vector<std::pair<std::size_t, std::size_t>> chapter_spans(const std::vector<ConsoleEvent>& events) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ConsoleEvent& e = events[i];
        if (starts.empty() && e.kind == ConsoleEvent::Kind::Clear) starts.push_back(i);
        if (e.kind == ConsoleEvent::Kind::Text && e.text == "Автосохранение...\n") starts.push_back(i + 3);
    }
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t k = 0; k < starts.size(); ++k)
        spans.emplace_back(starts[k], k + 1 < starts.size() ? starts[k + 1] : events.size());
    return spans;
}

// Empty when the two lists of events are the same; otherwise where they
// part.
std::string first_difference(const std::vector<ConsoleEvent>& a, const std::vector<ConsoleEvent>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        return "event " + std::to_string(i) + ": \"" + a[i].text + "\" (kind " +
               std::to_string(static_cast<int>(a[i].kind)) + ") against \"" + b[i].text + "\" (kind " +
               std::to_string(static_cast<int>(b[i].kind)) + ")";
    }
    if (a.size() != b.size())
        return std::to_string(a.size()) + " events against " + std::to_string(b.size());
    return "";
}

void play_whole_game(const GameRoute& g) {
    ASSERT_EQ(g.chapters.size(), 15u);
    RoutePlan route_plan = base_plan();
    route_plan.typed = "y\n";  // a new game
    for (const ChapterPlan& plan : g.chapters) {
        route_plan.answers.insert(route_plan.answers.end(), plan.answers.begin(), plan.answers.end());
        route_plan.story_draws.insert(route_plan.story_draws.end(), plan.draws.begin(), plan.draws.end());
    }
    const RouteResult r = play_route(route_plan);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::StoryFinished);
    EXPECT_TRUE(route_faults(route_plan, r).empty());
    EXPECT_EQ(mismatch(r.events, game_route(g)), "");
    EXPECT_EQ(r.state.ending_flag, g.ending == GameRoute::Prison);

    // The writes: the new game (checkpoint 1 and no deaths, as one set), the
    // reading mode, then the fourteen checkpoints, each naming the next
    // chapter.
    ASSERT_EQ(r.writes.size(), 16u);
    EXPECT_EQ(r.writes[0], (SaveFiles{{checkpoint_file, "1"}, {death_file, "0"}}));
    EXPECT_EQ(r.writes[1], (SaveFiles{{setting_file, "1"}}));
    const std::vector<SaveFiles> expected = expected_checkpoints(g);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE("checkpoint " + std::to_string(k + 2));
        EXPECT_EQ(r.writes[2 + k], expected[k]);
    }

    // Each checkpoint loaded again (1 is the new game's) replays its chapter
    // event for event, and writes the same next checkpoint.
    const auto spans = chapter_spans(r.events);
    ASSERT_EQ(spans.size(), 15u);
    SaveFiles files;
    std::vector<SaveFiles> loaded_files;  // before chapter 1 to 15
    for (std::size_t i = 0; i < r.writes.size(); ++i) {
        for (const auto& [name, content] : r.writes[i]) files[name] = content;
        if (i == 0 || i >= 2) loaded_files.push_back(files);
    }
    ASSERT_EQ(loaded_files.size(), 15u);
    for (int chapter = 1; chapter <= 15; ++chapter) {
        SCOPED_TRACE("load of checkpoint " + std::to_string(chapter));
        const ChapterPlan& plan = g.chapters[static_cast<std::size_t>(chapter - 1)];
        RoutePlan again = base_plan();
        again.files = loaded_files[static_cast<std::size_t>(chapter - 1)];
        again.typed = "n\ny\n";
        again.answers = plan.answers;
        again.story_draws = plan.draws;
        again.stop_at_checkpoint = chapter < 15 ? chapter + 1 : 0;
        const RouteResult replay = play_route(again);
        EXPECT_TRUE(route_faults(again, replay).empty());
        const std::vector<ConsoleEvent> played(
            r.events.begin() + static_cast<std::ptrdiff_t>(spans[static_cast<std::size_t>(chapter - 1)].first),
            r.events.begin() + static_cast<std::ptrdiff_t>(spans[static_cast<std::size_t>(chapter - 1)].second));
        const std::vector<ConsoleEvent> replayed = after_loading(replay.events);
        ASSERT_FALSE(played.empty());
        ASSERT_FALSE(replayed.empty());
        if (chapter < 15) {
            ASSERT_TRUE(replay.stopped_at_checkpoint);
            EXPECT_EQ(replay.writes.back(), r.writes[static_cast<std::size_t>(1 + chapter)]);
            EXPECT_EQ(first_difference(replayed, played), "");
            if (chapter == 13) {
                EXPECT_EQ(replay.state.ending_flag, g.ending == GameRoute::Prison);
            }
            continue;
        }
        ASSERT_TRUE(replay.end.has_value());
        EXPECT_EQ(replay.end->kind, EndKind::StoryFinished);
        EXPECT_TRUE(replay.writes.empty());
        if (g.ending != GameRoute::Prison) {
            EXPECT_EQ(first_difference(replayed, played), "");
        } else {
            // Loaded at the shop, the flag is gone: the answer "n" now leads
            // to the guard.
            EXPECT_FALSE(replay.state.ending_flag);
            EXPECT_EQ(mismatch_from(replayed, "Согласен с таким выбором?(y/n)",
                                    the_answer() + ending_route(GameRoute::Guard) + closing(0)),
                      "");
        }
    }
}

// The chapters every route shares, whatever was answered.
ChapterPlan chapter11(const std::string& name) {
    return {{},
            {},
            {F(7), F(7), F(7), H, P(3), F(1), F(3), H},
            {},
            {"\t\t\t  <Четвёртый этап:Горы Вспак...>\n", "Внезапно на вас напало полчище кроликов!\n",
             tabs4 + "БИТВА С ХОБГОБЛИНОМ\n", tabs4 + "БИТВА С ДИНОХРЕСТОМ\n",
             "-подумал про себя " + name + " и лег возле нее чавкая куском мяса."}};
}

const std::string chapter14_first_line =
    "-Ну хватит об этом,пора возвращаться к Герою и его тян!-и после этих слов вы снова оказались в теле Героя.\n";

// The rogue who keeps the flask, opens the chest and takes Hörk's place.
GameRoute rogue_takes_horks_place() {
    GameRoute g{"rogue", 1, "Ярослав", {}, GameRoute::Takeover};
    const std::string& n = g.name;
    g.chapters = {
        {{n, "1", "1", "n"},
         {},
         {P(2)},
         {},
         {"~" + n + "~ По образу жизни - разбойник.\n", "-А вот и ты," + n + "\n",
          "И " + n + " помчал со всех ног проверять свой схрон под правой стороной моста\n"}},
        {{"y", "n", "3", "1", "y", "y"},
         {},
         {F(1), F(1), F(1), H, P(2), P(3)},
         {21, 20},
         {"<Второй этап:Путь к чертогам...>\n", "Вы решаете наказать грязных воров!\n",
          "Подойдя к двери с поднятыми руками " + n + " начал говорить\n", "зарезали гадов\n",
          "Открыть сундук(y/n):", "В сундуке вы видете флягу и разный мусор.\n",
          "Посе чего зашагали в сторону прохода справа.\n"}},
        {{"y", "y", "n"},
         {},
         {F(1), F(3), F(1), F(1), H},
         {21, 20, 3},
         {"Осмотреть трупы на столах(y/n):", "ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ\n", "Одна медная,другая бронзовая\n"}},
        {{"n", "1"},
         {},
         {},
         {21, 20, 3, 22},
         {"НЕКОЕ ПОДОБИЕ АРХИВА\n", "1)Дать мечь,забрать книгу и пойти дальше.\n",
          "Герой протянул меч старому гоблину,выхватил книгу и пошёл в следущую комнату"}},
        {{"1"},
         {},
         {F(1), F(3), F(3), F(1), H},
         {21, 20, 3, 22, 23},
         {"И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.\n", "Обыскав его,находите полную флягу горючей смеси.НАКОНЕЦ-ТО!!!Осталось "
                                            "только отнести охотнику...или нет...\n"}},
        {{"n"},
         {},
         {Brawl},
         {21, 20, 3, 22, 23},
         {"Герой решил не выполнять просьбу,оставить флягу себе и отправится в трактиръ",
          "<<Трактиръ 'Моржовый ХерЪ'>>\n", "-Привет,Гарри.Долго Вас не было.Это мой друг " + n + "-сказала воительница.\n",
          "БИТВА С БУХИМ УРОДОМ\n", "Вы протягивате Епигон и он записывает информацию о неких Кализах\n"}},
        {{"1"}, {}, {Reset}, {21, 20, 3, 22, 23}, {"1-Идти.\n", "<<Встреча>>\n"}},
        {{"3"},
         {},
         {H},
         {21, 20, 3, 22, 23},
         {"-О,ты уже тут.Привет " + n + "-поприветсвовал Вилл,когда они подошли к Герою. \n", "<<Путь в лес>>\n",
          "Волки струсили,испугавшись пламени и отступили.", "Вам не нужен порошок!\n"}},
        {{},
         {},
         {P(2), F(2), H, P(3), F(13), H, P(2)},
         {21, 20, 3, 22, 23},
         {"В кармане находите два забытых пакетика Р`льеха", "<<Cледующий день>>\n", "БИТВА С ГИДРОПОНИ!\n",
          "Время избить Гарри за трусость!!!\n", "-Эй,там в кустах твой друг.Глянь,не сдох он там.-крикнул Виллу " + n + "\n",
          "Недалеко от тропы Герой заметил чей-то схрон.Там он нашёл пару мешочков Рлье`ха"}},
        // The flask: no rabbits at the first pole; the horde and the goblin
        // camp both come.
        {{},
         {1, 0},
         {F(10), H, F(7), F(7), F(7), H, F(9), H, F(7), F(7), F(7), H, P(2), F(1), F(3), F(3), H},
         {21, 20, 3, 22, 23},
         {"<Третий этап:В лесу злобы...>\n", "-Смотри " + n + ".Что это там?-неожиданно крикнула Мол, освещая землю перед собой факелом.\n",
          "Кализ,если судить по Эпигону. \n", "БИТВА С СТАРШИМ КАЛИЗОМ\n", "БИТВА СО СРЕДНИМ КАЛИЗОМ\n",
          "Внезапно на вас напало полчище кроликов!\n",
          "Подойдя к пеньку на опушке вы видите несколько мешочков порошка...\n",
          "На опушке леса вы видете у костра несколько гоблинов и динохрестов.Они заметили вас, поднялись и готовы к "
          "бою\n"}},
        chapter11(n),
        {{},
         {},
         {P(2)},
         {21, 20, 3, 22, 23},
         {"А вот и горы,наконец-то!",
          "Среагировав быстрее чем Мол успела понять всю опасность ситуации,метнул кинжал свой промеж глаз медведю!"}},
        {{"2", "2", "1"},
         {},
         {F(15), F(15), F(15), H},
         {21, 20, 3, 22, 23},
         {n + " и двинулся в сторону тёмного коридора безумных гор.", "Одно из двух:бежать или драться?(1/2):",
          "БИТВА С КУМАРОМ!\n", "Куда пойти(влево/вправо)(1/2):\n", "-Эй,ты!Да ты,тот кто это читает!",
          "''Отказать им нельзя,бляха!'- подумал Хёрк и согласился на 50 процентов от прибыли."}},
        {{"1", "2"},
         {},
         {F(5), P(2), H, P(3), F(2), H, F(12), F(12), H, P(2), F(1), F(1), F(1), H},
         {21, 20, 3, 22, 23},
         {chapter14_first_line, "БИТВА С БХУТОМ!\n",
          "-Бац!- и вот сундук открыт.Осторожно откинув крышку Герой увидел штук 15 мешочков с Золотниками!",
          "<<Быстрый путь в город!>>\n", "<<Этап 2>>\n", "По пути Вы находите немного Р`льеха\n", "<<Этап 3>>\n",
          "<<Город Нордост>>\n"}},
        {{"y"}, {}, {}, {}, {}},
    };
    // The chapters 11 share have the backpack of this route.
    g.chapters[10].backpack = {21, 20, 3, 22, 23};
    return g;
}

// The swordsman who hands the flask over, fights everything he can and
// sends the stranger away: Hörk is in prison when he comes back.
GameRoute swordsman_finds_hork_in_prison() {
    GameRoute g{"swordsman", 2, "Бранимир", {}, GameRoute::Prison};
    const std::string& n = g.name;
    g.chapters = {
        {{n, "2", "1", "y", "n"},
         {},
         {P(2)},
         {20},
         {"~" + n + "~ По образу жизни - мечник.\n", "Герой теряет сознание.", "Положить в инвентарь?(y/n):"}},
        // The keys are found on the road and used at the door; two looks in
        // the store room and the way behind the wardrobe.
        {{"y", "y", "y", "y", "1", "2", "2"},
         {},
         {F(1), F(1), F(1), H, P(2), F(1), F(1), H},
         {20},
         {"<Второй этап:Путь к чертогам...>\n", "Вы решаете наказать грязных воров!\n",
          "Обыскав часовых Вы не находите ничего,достойного внимания.\n", "Показать инвентарь:(y/n)",
          "Открыть ключами(y/n):", "Предмет удалён!\n",
          "Дверь со скрипом открылась.Осветив светом зловонние пещеры гоблинов.",
          "В какую дверь пройти?(1-Слева/2-За шкафом):"}},
        {{"y", "n", "n"}, {}, {F(1), F(3), F(1), F(1), H}, {20}, {"Положить в инвентарь(y/n):", "Взять медную?(y/n):"}},
        {{"y"},
         {},
         {F(6), F(6), F(6), F(6), F(6), F(6), H},
         {20},
         {"ГЕНОЦИД БУХАЛТОВ\n", "Абсолютно ненужные жертвы на пути героя.", "НО КОМУ-ТО ПОКАЗАЛОСЬ ЧТО ОНИ НУЖНЫ!!!"}},
        {{"1"}, {}, {F(1), F(3), F(3), F(1), H}, {20, 23}, {"И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.\n"}},
        {{"y"},
         {},
         {Brawl},
         {20},
         {"<<Лавка охотника>>\n", "Предмет удалён!\n", "<<Трактиръ 'Моржовый ХерЪ'>>\n",
          "-Здравствуй," + n + "-поприветствовал Гарри.\n", "БИТВА С БУХИМ УРОДОМ\n"}},
        {{"1"}, {}, {Reset}, {20}, {"<<Встреча>>\n"}},
        {{"2"},
         {},
         {F(12), F(12), F(12), H},
         {20},
         {"Герой встал в позицию для боя ожидая пока они подойдут...\n", "БИТВА С ВОЛКОМ!\n",
          "Схватка с волками была напряженной,но Герою удалось избежать смерти...Оставшиеся волки решили отступить",
          "Порошок кончился!\n"}},
        {{}, {}, {P(2), F(2), H, P(3), F(13), H}, {20}, {"<<Cледующий день>>\n", "Время избить Гарри за трусость!!!\n"}},
        // No flask: the rabbits at the first pole; no horde, and the goblin
        // camp.
        {{},
         {0, 0},
         {F(7), F(7), F(7), H, P(2), F(10), H, F(7), F(7), F(7), H, F(9), H, P(2), F(1), F(3), F(3), H},
         {20},
         {"<Третий этап:В лесу злобы...>\n", "Вы нашли немного Рльеха...\n", "Кализ,если судить по Эпигону. \n",
          "Подойдя к пеньку на опушке вы видите несколько мешочков порошка...\n",
          "На опушке леса вы видете у костра несколько гоблинов и динохрестов.Они заметили вас, поднялись и готовы к "
          "бою\n"}},
        chapter11(n),
        {{}, {}, {F(14), H}, {20}, {"А вот и горы,наконец-то!", "БИТВА С МЕДВЕДЕМ!\n", "Зарубил медведя!"}},
        {{"3", "1", "3"},
         {},
         {},
         {20},
         {"Одно из двух:бежать или драться?(1/2):", "-Эй,ты!Да ты,тот кто это читает!",
          "Он уходит!Но проходит минут 20-30 и заходят стражники во всеоружии.", "Срок + конфискация имущества."}},
        {{"2", "1"},
         {},
         {F(5), P(2), H, P(1), P(3), F(17), H, F(2), H, F(12), F(12), H, P(2), F(1), F(1), F(1), H},
         {20},
         {chapter14_first_line, "-Подожди меня здесь,мало-ли что там может быть…-сказали Вы.", "Убийство Мол!\n",
          "<<Быстрый путь в город!>>\n", "<<Город Нордост>>\n"}},
        {{"n"}, {}, {}, {}, {}},
    };
    g.chapters[10].backpack = {20};
    return g;
}

// The rogue who waits for the goblins to pass, wipes out the bukhalts for
// their chest, never finds the flask and goes to the guard.
GameRoute rogue_goes_to_the_guard() {
    GameRoute g{"rogue to the guard", 1, "Велимир", {}, GameRoute::Guard};
    const std::string& n = g.name;
    g.chapters = {
        {{n, "1", "1", "n"}, {}, {P(2)}, {}, {"-А вот и ты," + n + "\n"}},
        {{"n", "n", "2", "2", "1", "1", "y", "y"},
         {},
         {P(3)},
         {20},
         {"Вы решили подождать пока они пройдут...\n", "После того как они прошли Герой двинулся в путь.\n",
          "В какую дверь пройти?(1-Слева/2-За шкафом):", "Открыть сундук?(y/n):",
          "Положить флягу в инвентарь?(y/n):", "Вы смотрите в сторону прохода справа.\n",
          "Осмотрев сундук герой направился к следующей комнате."}},
        {{"y", "y", "n"}, {}, {F(1), F(3), F(1), F(1), H}, {20, 3}, {"ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ\n"}},
        {{"n", "2"},
         {},
         {F(6), F(6), F(6), F(6), F(6), F(6), H},
         {20, 3},
         {"2)Забрать книгу,убить всех и проверить содержимое сундуков.\n", "И НАЧАЛ ГЕНОЦИД!\n",
          "пачку грамот,какую-то старую книгу под названием Епигон,много договоров купли-продажи и пачку странных бумаг "
          "с изображением какого-то идола.\n"}},
        {{"3"}, {}, {F(1), F(3), F(3), F(1), H}, {20, 3}, {"2-Осмотреть труп.\n"}},
        {{"y"}, {}, {Brawl}, {20, 3}, {"<<Лавка охотника>>\n", "Выйдя от Охотника,Герой отправился в трактиръ..."}},
        {{"3"}, {}, {Reset}, {20, 3}, {"<<Встреча>>\n"}},
        {{"3"}, {}, {H}, {20, 3}, {"Герой хватает полыхающий дрын и бежит на встречу волкам!", "Вам не нужен порошок!\n"}},
        {{}, {}, {P(2), F(2), H, P(3), F(13), H, P(2)}, {20, 3}, {"Недалеко от тропы Герой заметил чей-то схрон."}},
        // No flask; the horde comes, the goblin camp does not.
        {{},
         {1, 1},
         {F(7), F(7), F(7), H, P(2), F(10), H, F(7), F(7), F(7), H, F(9), H, F(7), F(7), F(7), H, P(2)},
         {20, 3},
         {"Вы нашли немного Рльеха...\n", "Внезапно на вас напало полчище кроликов!\n",
          "Подойдя к пеньку на опушке вы видите несколько мешочков порошка...\n"}},
        chapter11(n),
        {{}, {}, {P(2)}, {20, 3}, {"Среагировав быстрее чем Мол успела понять всю опасность ситуации"}},
        {{"3", "3", "2"},
         {},
         {},
         {20, 3},
         {"Куда пойти(влево/вправо)(1/2):\n", "2)Пройти в другую комнату и там 'поговорить'.\n",
          "Пришлось согласиться и выпроводить его поскорее."}},
        {{"3", "3"},
         {},
         {F(5), P(2), H, P(3), F(2), H, F(12), F(12), H, P(2), F(1), F(1), F(1), H},
         {20, 3},
         {chapter14_first_line, "Убить её и забрать все деньги себе?(1-да,2-нет!):\n", "<<Этап 1>>\n",
          "<<Город Нордост>>\n"}},
        {{"n"}, {}, {}, {}, {}},
    };
    g.chapters[10].backpack = {20, 3};
    return g;
}

TEST(WholeGame, RogueTakesHorksPlace) { play_whole_game(rogue_takes_horks_place()); }

TEST(WholeGame, SwordsmanFindsHorkInPrison) { play_whole_game(swordsman_finds_hork_in_prison()); }

TEST(WholeGame, RogueGoesToTheGuard) { play_whole_game(rogue_goes_to_the_guard()); }

}  // namespace
