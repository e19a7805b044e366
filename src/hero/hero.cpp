/*
 * Creates the hero through questions on the console and later prints the hero's numbers and
 * biography. Creation turns the name and the answer into a class number, looks up that class's
 * row, prints the matching introduction and then copies the row's numbers into the hero. The
 * display reads those same fields back, so it depends on creation or a load having filled them.
 * Narration goes through one routine that obeys the reading mode and then waits for a key.
 */
#include "hero/hero.h"

#include <optional>

#include "console/colors.h"
#include "console/console.h"
#include "console/input.h"
#include "console/paced.h"
#include "console/prompts.h"
#include "hero/hero_classes.h"

// These numbers belong to no class row and stand until creation overwrites them.
Hero::Hero() : name(), defence(10), hp(150) {}

// Both modes end in the same key wait, so even text printed at once stays until the player goes
// on.
void Hero::text_izm(Console& con, std::string_view text) {
    if (!reading_mode) {
        Pacer pacer(con, 25);
        print_paced(con, text, pacer);
    } else {
        con << text;
    }
    key_wait(con);
    con << '\n';
}

void Hero::setData(Console& con) {
    con << "Введите имя своего героя:";
    // No longer than a load takes back from the name file, so that the hero
    // who is loaded is the hero who was saved.
    name = read_word(con, ReadKind::Word, max_name_bytes);

    int answer = 0;
    // The match is exact, case included, and these names skip the class question altogether.
    if (name == "Vuviviz" || name == "Oru") {
        answer = Creator;
    } else {
        con << "Выберите класс героя:(1-Разбойник/2-Мечник):";
        // Anything that is not a number makes a tramp; the rest of that
        // line is dropped so the next question reads afresh.
        answer = read_number_or_drop_line(con, ReadKind::HeroClass).value_or(0);
    }
    con << '\n';

    // The lookup makes any number outside 0 to 4 a tramp: an answer of 7 gives 10 HP and defence
    // -10. Answers 3 and 4 do select their rows, although the prompt lists only 1 and 2.
    const HeroClassRow& row = class_row(answer);
    switch (row.hero_class) {
    case Rogue:
        con << '~' << name << "~ По образу жизни - разбойник.\n"
                  << "Хитёр,жаден,скользкий словно уж.Красиво говорит и любит сочную драку.\n"
                  << "Характер жестокий...\n"
                  << "Не женат...\n";
        Punk(con);
        break;
    case Swordsman:
        con << '~' << name << "~ По образу жизни - мечник.\n"
                  << "Молодой воин,отличник боевой подготовки!\n"
                  << "Вспыльчив,не любит гоблинов.\n"
                  << "Характер скрытный.\n"
                  << "Не женат...\n";
        Punk(con);
        break;
    case Fishman:
        con << "Вы,сука,счастливчик!Ктулху наделил Вас телом рыболюда!\n";
        break;
    case Creator:
        SetColor(con, DarkRed, Black);
        text_izm(con, "Вы истинный Бог и создатель этого мира,Ваша сила безгранична");
        // The colours go back to white on black here, or the text that follows would stay dark
        // red.
        SetColor(con, White, Black);
        break;
    case Tramp:
        con << "Вы тупой нищебродный бомж!У вас нихуя нет!\n";
        break;
    }
    // The class is taken from the row, not from the answer, so an unknown number is never stored.
    hero_class = row.hero_class;
    hp = row.hp;
    defence = row.defence;
}

void Hero::show(Console& con) const {
    con << "HP:" << hp << '\n';
    con << "Защита у Вас:" << defence << '\n';
    switch (hero_class) {
    case Rogue:
        con << "Вы всё детство учились у лучших воров провинции Мазурик и стали "
                     "авторитетным разбойником по кличке "
                  << name << ".\n"
                  << "Грамота была нужна для 'работы' в больших городах,ради неё Вы "
                     "совершили свою первую кражу и первое убийство.\n";
        break;
    case Swordsman:
        con << "Вы родились в богатой семье казначея,но родителям было совсем не до Вас,они "
                     "всё время тратили на \n"
                  << "работу и балы.Поэтому мальчика отдали в школу Сынов Марса.\n"
                  << "Там Вы учились у лучших мастеров военных(и не только) наук.\n"
                  << "А в 18 лет получил грамоту Сынов Марса\n";
        break;
    case Fishman:
        con << "Выш класс Благославленный богом.Ктулху точно Вас любит.\n\n";
        break;
    case Creator:
        con << "Вы Создатель,ничто не истинно перед Вашим могуществом.\n";
        break;
    case Tramp:
        con << "Ты никчёмный вонючий бомж,и больше в тебе нихрена нет,даже "
                     "блох продать не сможешь.\n\n";
        break;
    // A class number from elsewhere may match no case; then only HP and defence are shown.
    default:
        break;
    }
}
