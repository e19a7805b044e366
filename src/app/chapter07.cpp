// Chapter 7: the morning after. Either the hero goes to meet the traders, or
// he stays at home and the guards come to look at his charter.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/hero.h"
#include "hero/hero_classes.h"

namespace {

// Puts one choice to the hero, stay at home or meet the traders, and brings both paths to the
// checkpoint for chapter 8. The passages share a single Session and run in a fixed order; the
// hero's HP is what the choice can change, through battles with guards on one path and a reset for
// two classes on the other. Each fork calls reach() on both of its sides, so a new branch needs a
// StoryStep of its own.
const StoryStep chapter_start{7, "chapter 7 begins"};
const StoryStep stayed_home{7, "stayed at home, the inspection"};
const StoryStep second_wave{7, "six more guards run in"};
const StoryStep no_second_wave{7, "the first six guards leave the hero at 0 HP"};
const StoryStep went_to_meeting{7, "went to the meeting"};
const StoryStep rogue_refreshed{7, "the rogue sets off at 220 HP"};
const StoryStep swordsman_refreshed{7, "the swordsman sets off at 240 HP"};
const StoryStep hp_kept{7, "the other classes set off with their HP"};

void sleepless_night(Session& s) {
    para(s, "Всю ночь Герой ворочался с боку на бок, а в голову лезли сомнения, одно гаже другого:");
    para(s, "Правильно ли Вы поступаете?");
    para(s, "Нужно ли оно Вам,грамоту вернули,остались в живых? ");
    para(s, "Уснул он лишь за полчаса до подъёма, а проснулся с третьими петухами, помятый и злой.");
    para(s, "Собирать ему было нечего, так что он прошёлся по знакомым, которые задолжали ему денег, и вытряс из них всё, что смог.");
    para(s, "Вернувшись к себе, Герой ещё раз всё обдумал, взвесил и решил...");
    key(s);
}

std::int32_t to_go_or_not(Session& s) {
    // rest() comes after the answer here, so the menu colour is still set when answer_123() is
    // called.
    colour(s, DarkCyan);
    line(s, "1-Идти.");
    line(s, "2-Не идти.");
    const std::int32_t answer = answer_123(s);
    rest(s);
    return answer;
}

void six_guards(Session& s) {
    // There is no HP test between the bouts; the_inspection() looks at the HP once the sixth is
    // over.
    for (int i = 0; i < 6; ++i) battle(s, EnemyKind::Guard);
}

void the_inspection(Session& s) {
    reach(s, stayed_home);
    para(s, "Герой махнул рукой: пусть всё идёт своим чередом. И никуда не пошёл.");
    para(s, "В столовой он узнал, что в дом нагрянула проверка, и от греха подальше вернулся к себе в комнату.");
    para(s, "Вскоре к нему ввалились шестеро стражников. Они перевернули комнату вверх дном и потребовали показать грамоту.");
    para(s, "Главный стражник долго вертел её в руках, уже было протянул обратно, но вдруг передумал и прищурился.");
    para(s, "-Мне кажется с твоей грамотой что-то не так,ты с ней что-то делал?");
    para(s, "-Ничего я с ней не делал,с чего ты взял?");
    para(s, "Стражник сунул бумагу остальным, те пошептались и решили, что Героя лучше отвести в тюрьму, а там уж разберутся.");

    colour(s, DarkRed);
    line(s, "Герой был не согласен с ними и решил отстоять свою правоту!");
    separator(s);
    rest(s);

    six_guards(s);
    if (s.state.hero.hp > 0) {
        reach(s, second_wave);
        line(s, "Услышав шум в комнату вбегают ещё шесть стражников...");
        separator(s);
        six_guards(s);
        // Nobody walks away from twelve guards for free: the counter goes
        // up although the hero is still standing.
        count_death_only(s);
    } else {
        reach(s, no_second_wave);
    }
}

void the_meeting(Session& s) {
    reach(s, went_to_meeting);
    tab4(s);
    colour(s, Yellow);
    line(s, "<<Встреча>>");
    rest(s);
    para(s, "Мысль, что с Сынами Марса что-то нечисто, так и грызла Героя, но он всё же решил ввязаться в новую авантюру.");
    para(s, "Он закинул за спину тощий мешок и попрощался с теми, с кем стоило попрощаться.");
    para(s, "На место встречи он пришёл раньше времени, уселся на пустую бочку и раскурил трубку.");
    para(s, "Спустя какое-то время из грязного переулка показались торговцы вместе со своей милой спутницей.");

    // The rogue and the swordsman set off fresh, whatever the night left them.
    if (s.state.hero.hero_class == Rogue) {
        reach(s, rogue_refreshed);
        s.state.hero.hp = class_row(Rogue).hp;
    } else if (s.state.hero.hero_class == Swordsman) {
        reach(s, swordsman_refreshed);
        s.state.hero.hp = class_row(Swordsman).hp;
    } else {
        reach(s, hp_kept);
    }
}

}  // namespace

void chapter7(Session& s) {
    reach(s, chapter_start);
    sleepless_night(s);
    if (to_go_or_not(s) == 2)
        the_inspection(s);
    else
        the_meeting(s);  // 3 is taken as 1
    checkpoint(s, 8);
}
