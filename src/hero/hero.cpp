#include "hero/hero.h"

#include <iostream>
#include <optional>

#include "console/colors.h"
#include "console/input.h"
#include "console/paced.h"
#include "console/prompts.h"

Base::Base() : base_hp(100), base_stat(50), base_extra(0) {}

Hero::Hero() : name(), defence(10), hp(150) { base_stat = 100; }

void Hero::text_izm(std::string_view text) {
    if (!reading_mode) {
        Pacer pacer(25);
        print_paced(text, pacer);
    } else {
        std::cout << text;
    }
    key_wait();
    std::cout << '\n';
}

void Hero::setData() {
    std::cout << "Введите имя своего героя:";
    name = read_word();

    int answer = 0;
    if (name == "Vuviviz" || name == "Oru") {
        answer = Creator;
    } else {
        std::cout << "Выберите класс героя:(1-Разбойник/2-Мечник):";
        // Anything that is not a number makes a tramp; the rest of that
        // line is dropped so the next question reads afresh.
        answer = read_number_or_drop_line().value_or(0);
    }
    std::cout << '\n';

    switch (answer) {
    case Rogue:
        std::cout << '~' << name << "~ По образу жизни - разбойник.\n"
                  << "Хитёр,жаден,скользкий словно уж.Красиво говорит и любит сочную драку.\n"
                  << "Характер жестокий...\n"
                  << "Не женат...\n";
        Punk();
        hp = 220;
        base_stat = 105;
        hero_class = Rogue;
        break;
    case Swordsman:
        std::cout << '~' << name << "~ По образу жизни - мечник.\n"
                  << "Молодой воин,отличник боевой подготовки!\n"
                  << "Вспыльчив,не любит гоблинов.\n"
                  << "Характер скрытный.\n"
                  << "Не женат...\n";
        Punk();
        hp = 240;
        base_stat = 10;
        defence = 30;
        hero_class = Swordsman;
        break;
    case Fishman:
        std::cout << "Вы,сука,счастливчик!Ктулху наделил Вас телом рыболюда!\n";
        hp = 250;
        base_stat = 250;
        defence = 20;
        hero_class = Fishman;
        break;
    case Creator:
        SetColor(DarkRed, Black);
        text_izm("Вы истинный Бог и создатель этого мира,Ваша сила безгранична");
        SetColor(White, Black);
        hp = 99999;
        base_stat = 99999;
        defence = 99999;
        hero_class = Creator;
        break;
    default:
        std::cout << "Вы тупой нищебродный бомж!У вас нихуя нет!\n";
        hp = 10;
        base_stat = 0;
        defence = -10;
        hero_class = Tramp;
        break;
    }
}

void Hero::show() {
    std::cout << "HP:" << hp << '\n';
    std::cout << "Защита у Вас:" << defence << '\n';
    switch (hero_class) {
    case Rogue:
        std::cout << "Вы всё детство учились у лучших воров провинции Мазурик и стали "
                     "авторитетным разбойником по кличке "
                  << name << ".\n"
                  << "Грамота была нужна для 'работы' в больших городах,ради неё Вы "
                     "совершили свою первую кражу и первое убийство.\n";
        break;
    case Swordsman:
        std::cout << "Вы родились в богатой семье казначея,но родителям было совсем не до Вас,они "
                     "всё время тратили на \n"
                  << "работу и балы.Поэтому мальчика отдали в школу Сынов Марса.\n"
                  << "Там Вы учились у лучших мастеров военных(и не только) наук.\n"
                  << "А в 18 лет получил грамоту Сынов Марса\n";
        break;
    case Fishman:
        std::cout << "Выш класс Благославленный богом.Ктулху точно Вас любит.\n\n";
        break;
    case Creator:
        std::cout << "Вы Создатель,ничто не истинно перед Вашим могуществом.\n";
        break;
    case Tramp:
        std::cout << "Ты никчёмный вонючий бомж,и больше в тебе нихрена нет,даже "
                     "блох продать не сможешь.\n\n";
        break;
    default:
        break;
    }
}
