// Chapter 14: the bhut in the dark halls, the study of the mountains with
// its chest and cabinets, what the papers tell about the hunter, and the
// fast way back to Нордост.

#include <cstdint>
#include <string_view>

#include "app/chapters.h"
#include "app/script.h"
#include "app/steps.h"
#include "console/colors.h"

namespace {

// Brings the hero from the dark corridor through the study and back to the city, with two choices
// on the way. Neither choice turns the story aside: each scene returns to the same sequence, and
// what differs is a little powder, one battle and the steps reported. The powder calls add up to
// 7, from 2 after the bhut, 3 in the study and 2 on the road, or to 8 if the cabinets are
// searched.
const StoryStep chapter_start{14, "chapter 14 begins: back in the hero's body"};
const StoryStep chest_opened{14, "the chest opened: bags of gold"};
const StoryStep cabinets_searched{14, "the cabinets and the table searched"};
const StoryStep nothing_searched{14, "neither the chest nor the cabinets"};
const StoryStep moll_killed{14, "Moll killed for the money"};
const StoryStep moll_spared{14, "Moll spared"};

void back_to_the_hero(Session& s) {
    colour(s, DarkGreen);
    line(s, "-Ну хватит об этом,пора возвращаться к Герою и его тян!-и после этих слов вы снова оказались в теле Героя.");
    rest(s);
}

void the_bhut(Session& s) {
    paras(s,
          {"Герой и Мол шагнули в тёмный коридор чертогов мрака и смрада. Впереди, за приоткрытой дверью, светилась комната, и оттуда, вот диво, тянуло свежестью, будто в этой вонючей горе кто-то додумался проветривать.",
           "Шаг в сторону двери...",
           "Ещё шаг...",
           "И тут с потолка медленно и беззвучно спустилась тварь, похожая на огромный прозрачный пузырь. Герой похолодел: он уже видел её на страницах Эпигона. Это был бхут."});

    // The Epigon's entry on the bhut.
    colour(s, Yellow);
    // The last sentence is split over the final two items, right after "не ". They have to stay
    // next to each other and in this order to read as one.
    paras(s,
          {"Бхут. Самое жуткое создание юга Материка, о котором даже бывалые охотники не любят вспоминать к ночи.",
           "За пределами гор Вспак встречается крайне редко. Опаснее всего в замкнутых пространствах: в пещерах, узких коридорах и подземельях, где жертве некуда деться.",
           "С виду это прозрачный мешок, наполненный газом, в котором плавают глаза.",
           "Нападает мгновенно и с любой стороны, и, если вовремя не ",
           "среагировать, убивает жертву на месте."});
    rest(s);

    // The powder goes in before the heal offer, so it can be used at once.
    separator(s);
    // The only battle here that is called directly with its own separators; the closing one keeps
    // the powder message and the healing apart from the fight.
    battle(s, EnemyKind::Bhut);
    separator(s);
    powder(s, 2);
    heal(s);
}

void the_study(Session& s) {
    paras(s,
          {"Бхут лопнул с мокрым хлопком, обдав всё вокруг кислым туманом, и путники наконец вошли в светлое убежище посреди горного мрака.",
           "Комната походила на рабочий кабинет: посередине стоял массивный стол, под потолком висели люстры, вдоль стен тянулись шкафы, набитые бумагами, а по углам громоздились запертые сундуки.",
           "Обставлено всё было аккуратно, даже с любовью. Со стен на вошедших пялились головы зверей и чудищ, которых кто-то когда-то не поленился добыть."});
}

void open_the_chest(Session& s) {
    reach(s, chest_opened);
    // The gold exists in the text alone: this branch reports its step and changes nothing else,
    // while the other one also hands out powder.
    paras(s,
          {"-Подожди тут и пошарь пока по шкафам, - велел Герой спутнице, а сам направился к ближайшему сундуку.",
           "С виду сундук был самый обыкновенный, разве что богато отделанный резьбой и медью, а на петлях висел тяжёлый железный замок.",
           "-Бац!- и вот сундук открыт.Осторожно откинув крышку Герой увидел штук 15 мешочков с Золотниками!"});
}

void search_the_cabinets(Session& s) {
    reach(s, cabinets_searched);
    paras(s,
          {"-Подожди меня здесь,мало-ли что там может быть…-сказали Вы.",
           "В шкафах нашлись кипы бумаг, как и повсюду в этих горах, маленькие чучела зверьков, а на одной из полок завалялось немного Р`льеха."});
    powder(s, 1);
}

void chest_or_cabinets(Session& s) {
    colour(s, DarkCyan);
    line(s, "1)Осмотреть и открыть сундук.");
    line(s, "2)Осмотреть шкафы и стол.");
    rest(s);
    // The question is asked once and the answer is final: a hero who opens the chest does not get
    // to the cabinets, or the other way round. An answer of 3 means neither and is reported as
    // such, not asked again.
    const std::int32_t choice = answer_123(s);
    if (choice == 1)
        open_the_chest(s);
    else if (choice == 2)
        search_the_cabinets(s);
    else
        reach(s, nothing_searched);

    // Whatever was searched, there is powder enough lying about the study.
    powder(s, 3);
}

// Whether Мол is still alive when the hero leaves the study.
bool the_money(Session& s) {
    colour(s, DarkCyan);
    line(s, "Убить её и забрать все деньги себе?(1-да,2-нет!):");
    rest(s);
    if (answer_123(s) == 1) {
        reach(s, moll_killed);
        battle_block(s, {EnemyKind::Moll});
        return false;
    }
    reach(s, moll_spared);
    return true;
}

// The way out of the mountains: with Мол on his arm, or over her body.
void the_bill_for_meat(Session& s, bool moll_alive) {
    paras(s,
          {"Среди бумаг на столе Герою попался счёт за дичь, сданную мяснику в Нордосте, и подпись под ним показалась до боли знакомой.",
           "И тут всё встало на свои места: охотник, к которому Герой в тот злополучный день пришёл за помощью, и был Хёрк Метатель, тот самый, что заправлял всем «делом» с грамотами Сынов Марса. Под счётом лежала записка тем же почерком: «Того, кто придёт с моей картой, назад не выпускать».",
           moll_alive ? "Герой выругался про себя так, что у последнего гоблина завяли бы уши, подхватил под руку побледневшую Мол и поспешил к выходу из гор."
                      : "Герой выругался про себя так, что у последнего гоблина завяли бы уши, перешагнул через тело Мол и поспешил к выходу из гор.",
           moll_alive ? "Спотыкаясь и падая в темноте, он кое-как вывел Мол наружу и, почти неся её на себе, поспешил обратно в город, чтобы разобраться со всем самому."
                      : "Спотыкаясь и падая в темноте, он кое-как выбрался наружу и помчался обратно в город, чтобы разобраться со всем самому."});
}

// Serves the second and third stages only. The first has a heading of two lines and the last one
// uses title3(), so a change of style here does not reach them.
void stage_title(Session& s, std::string_view title) {
    colour(s, Yellow);
    line(s, title);
    rest(s);
}

void the_way_to_the_city(Session& s) {
    // The heading is passed as a callable so that one colour covers both of its lines. The capture
    // by reference is there for s, which is used inside.
    in_colour(s, Yellow, [&] {
        tab3(s);
        line(s, "<<Быстрый путь в город!>>");
        line(s, "<<Этап 1>>");
    });
    battle_block(s, {EnemyKind::Hydroponi});

    stage_title(s, "<<Этап 2>>");
    battle_block(s, {EnemyKind::Wolf, EnemyKind::Wolf});
    line(s, "По пути Вы находите немного Р`льеха");
    // Found between the wolves and the hobgoblins, so it is in hand before the largest group of
    // the road, which grows from one enemy to two and then three.
    powder(s, 2);

    stage_title(s, "<<Этап 3>>");
    battle_block(s, {EnemyKind::Hobgoblin, EnemyKind::Hobgoblin, EnemyKind::Hobgoblin});

    title3(s, "<<Город Нордост>>");
}

}  // namespace

void chapter14(Session& s) {
    reach(s, chapter_start);
    back_to_the_hero(s);
    the_bhut(s);
    the_study(s);
    chest_or_cabinets(s);
    const bool moll_alive = the_money(s);
    the_bill_for_meat(s, moll_alive);
    the_way_to_the_city(s);
    checkpoint(s, 15);
}
