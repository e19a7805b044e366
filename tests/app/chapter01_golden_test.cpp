// Golden routes of chapter 1: every event from the stage title to the
// checkpoint (or the death), written out from the chapter's script.

#include <gtest/gtest.h>

#include <string>

#include "save/save_files.h"
#include "support/golden.h"
#include "support/route_runner.h"

namespace {

using namespace golden;

const std::string tabs3 = "\t\t\t";

// A loaded checkpoint 1 of a new game, fast reading.
RouteSpec chapter1(std::deque<std::string> answers) {
    RouteSpec spec;
    spec.files = {{checkpoint_file, "1"}, {death_file, "0"}, {setting_file, "1"}};
    spec.typed = "n\ny\n";
    spec.answers = std::move(answers);
    spec.stop_at_checkpoint = 2;
    spec.zone_answer = 1;
    spec.heal_answers = "n";
    // Every throw 9: the hobgoblins take random(10, 20) = 19 a turn.
    spec.battle_dice = [](Draw) { return 9; };
    return spec;
}

Route stage_title() { return {text(tabs3 + " <Первый этап:Начало пути...>\n"), colour(15)}; }

Route creation(bool with_class_prompt) {
    Route r{text("Введите имя своего героя:"), read(ReadKind::Word)};
    if (with_class_prompt) r = r + text("Выберите класс героя:(1-Разбойник/2-Мечник):") + read(ReadKind::HeroClass);
    return r + newline();
}

// The three headings of the hero sheet around what they list.
Route sheet(const Route& stats, const Route& equipment, const Route& extra) {
    return Route{colour(3), line("Cтаты героя:"), colour(15)} + stats + newline() +
           Route{colour(3), line("Екипировка:"), colour(15)} + equipment + newline() +
           Route{colour(3), line("Доп.Инвентарь:"), colour(15)} + extra + newline();
}

Route warning_and_mode() {
    return {colour(12),
            line("ПОСЛЕ СМЕРТИ ИГРА АВТОМАТИЧЕСКИ ЗАКРЫВАЕТСЯ И ВАМ НУЖНО ЗАЙТИ ЗАНОВО И ЗАГРУЗИТСЯ С СОХРАНЕНИЯ..."),
            colour(15), text("Будете ускоренно(1) читать или в плавно(0)?"), read(ReadKind::ReadingMode)};
}

// The charter: three paragraphs, the last one ending on its fixed words.
Route charter() {
    return Route{paras(2), until("Но это раньше,сейчас есть и другие способы..."), key(), newline(), newline()};
}

// From the hunter's shop to the guard's offer, for a hero with no powder
// talk of his own (steps 12 to 19 for the tramp, the fishman, the creator).
Route shop_to_offer(const std::string& name) {
    return Route{punk(), paras(1), newline(), paras(1), key(), paras(1), newline(),
                 text("-Да,нет.Меня ограбили,ничего серьезного.Ты мне поможешь?-с надеждой спросил "), key(),
                 newline(), line(name + "."), key(), paras(2), key(), paras(5)} +
           // The powder explained: three paragraphs, the middle one fixed.
           Route{paras(1), text("-Для кого-то наркотик,для кого-то яд,для кого-то средство последнего шанса(+HP)."),
                 key(), newline(), paras(1), key(), punk(), paras(2), punk(), paras(2), key(), paras(2), newline(),
                 colour(3), text("-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):"), key(), newline(), punk(),
                 colour(15), text(" "), read(ReadKind::YesNo)};
}

// The hopeless fight with the hobgoblins of a hero who is not the rogue, at
// 19 a turn: 50, 31, 12, then below 0. Then an empty line, the dashes, one
// paragraph.
Route robbed() {
    const Route ask{colour(12), text("Куда бить(1-в голову/2-в тело):"), colour(15), read(ReadKind::Zone)};
    const std::string tabs7 = "\t\t\t\t\t\t\t";
    return Route{punk()} + ask + line(tabs7 + "HP героя:31") + ask + line(tabs7 + "HP героя:12") + ask +
           Route{text(tabs7 + "\n"), colour(0, 12), text("Герой теряет сознание."), colour(15), newline(), punk(),
                 paras(1)};
}

TEST(Chapter1Golden, FishmanDeclinesTheGuard) {
    const RouteResult r = play_route(chapter1({"Ратибор", "3", "1", "n"}));
    ASSERT_TRUE(r.stopped_at_checkpoint);
    const Route route =
        stage_title() + creation(true) + line("Вы,сука,счастливчик!Ктулху наделил Вас телом рыболюда!") +
        sheet({line("HP:250"), line("Защита у Вас:20"), line("Выш класс Благославленный богом.Ктулху точно Вас любит."),
               newline()},
              {line("В ячейке №1 Меч"), line("В ячейке №2 Пусто"), line("В ячейке №3 Пусто"), line("В ячейке №4 Пусто")},
              {line("В ячейке №1 Пусто|Кол:0"), line("В ячейке №2 Пусто|Кол:0"), line("В ячейке №3 Пусто|Кол:0")}) +
        warning_and_mode() + charter() + robbed() + shop_to_offer("Ратибор") +
        para("-Ах,ну и ладно.Всё не мешай мне работать,увидимся!- он ‘дружески’ оттолкнул Вас от себя. Герой в "
             "недоумении продолжил свой путь...") +
        checkpoint();
    EXPECT_EQ(mismatch_from(r.events, tabs3 + " <Первый этап", route), "");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "2 3 250");
}

TEST(Chapter1Golden, AcceptingTheGuardsHelpIsAnExecution) {
    const RouteResult r = play_route(chapter1({"Ратибор", "3", "1", "y"}));
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->kind, EndKind::CountedDeath);
    const Route route =
        Route{paras(2), colour(12)} +
        para("В подворотне уже ждали 9-12 стражников во всей амуниции.Схватили виновного,по их мнению,и "
             "предъявили:") +
        para("-Вы обвиняетесь в подделке грамот Сынов Марса.За это преступление тебя ждет казнь! ") +
        Route{colour(15), colour(0, 12), line("В тот же день Героя казнили,всему городу на показ..."), colour(15),
              text("\t\t\t\t"), colour(0, 12), line("Попробуй снова."), colour(15)};
    const std::string offer = "-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):";
    EXPECT_EQ(mismatch_from(r.events, offer,
                            Route{text(offer), key(), newline(), punk(), colour(15), text(" "), read(ReadKind::YesNo)} +
                                route),
              "");
    EXPECT_EQ(r.files_after.at(death_file), "1");
    EXPECT_EQ(r.files_after.at(checkpoint_file), "1");
}

}  // namespace
