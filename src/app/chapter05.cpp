// Chapter 5: the brightly lit room, the ghash on guard and the flask of fire
// mixture that the hunter has been waiting for.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/items.h"

namespace {

// Steps of chapter 5: one for the start and one for each of the three answers over the ghash's
// body.
const StoryStep chapter_start{5, "chapter 5 begins"};
const StoryStep neck_wrung{5, "the ghash's neck wrung: the full flask"};
const StoryStep bitten{5, "burnt with the ghash over its body"};
const StoryStep walked_past{5, "the ghash's body walked past, the flask left on it"};

void lit_room(Session& s) {
    paras(s,
          {"Комната оказалась на удивление хорошо освещена: факелы по стенам, жаровни по углам, хоть книжки читай.",
           "Первым навстречу выскочил Г`хаш, дежуривший у двери, но Герой быстро его уложил, даже не вспотев.",
           "А за Г`хашем уже толпились уроды, терпеливо дожидаясь своей «очереди»."});

    battle_block(s,
                 {EnemyKind::Hobgoblin, EnemyKind::Dinokhrest, EnemyKind::Dinokhrest, EnemyKind::Hobgoblin});

    para(s, "Обшаривая тела, Герой вытащил у одного хобгоблина из-за пазухи грамоту Сынов Марса на своё имя, новенькую, будто только что из-под пера бухалтов, а у другого - потрёпанную книгу «Эпигон Тварей», точь-в-точь из тех, что переписывали в архиве. Сунув и то и другое в мешок, он подошёл к туше Г`хаша, которая подозрительно дымилась.");
}

std::int32_t over_the_ghash(Session& s) {
    in_colour(s, DarkCyan, [&] {
        line(s, "1-Проверить жив или нет.");
        line(s, "2-Осмотреть труп.");
    });
    // The menu names only 1 and 2, but 3 can be answered too and means walking on. The caller has
    // to handle it.
    return answer_123(s);
}

void wring_its_neck(Session& s) {
    reach(s, neck_wrung);
    para(s, "Склонившись над тушей, Вы понимаете, что Г`хаш ещё жив и только притворяется дохлым, хитрая скотина. Раздумывать некогда: Вы хватаете тварь за загривок...");
    coloured_line(s, DarkGreen, LightRed, "И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.");
    line(s, "Обыскав его,находите полную флягу горючей смеси.НАКОНЕЦ-ТО!!!Осталось только отнести охотнику...или нет...");
    pack_add(s, air_gas);
}

[[noreturn]] void bitten_and_burnt(Session& s) {
    reach(s, bitten);
    in_colour(s, DarkRed, [&] {
        para(s, "Стоило Герою склониться над трупом, как Г`хаш впился ему зубами в шею и вспыхнул ярким пламенем. Герой сгорел вместе с ним, так и не успев понять, что труп был не таким уж и трупом.");
        newline(s);
    });
    newline(s);
    death(s, "burnt with the ghash");
}

}  // namespace

void chapter5(Session& s) {
    reach(s, chapter_start);
    lit_room(s);
    // Asked once and kept, since a second call would print the menu and ask again. Of the three
    // answers, 2 never gets to the checkpoint: bitten_and_burnt() doesn't return.
    const std::int32_t choice = over_the_ghash(s);
    if (choice == 1)
        wring_its_neck(s);
    else if (choice == 2)
        bitten_and_burnt(s);
    else
        reach(s, walked_past);  // 3: the flask stays on the body
    checkpoint(s, 6);
}
