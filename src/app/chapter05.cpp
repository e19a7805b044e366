// Chapter 5: the brightly lit room, the ghash on guard and the flask of fire
// mixture that the hunter has been waiting for.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "console/prompts.h"
#include "hero/items.h"

namespace {

void lit_room(Session& s) {
    paras(s,
          {"Комната оказалась на удивление хорошо освещена: факелы по стенам, жаровни по углам, хоть книжки читай.",
           "Первым Героя встретил Г`хаш, дежуривший у двери, но Герой быстро его уложил, даже не вспотев.",
           "А за Г`хашем уже толпились уроды, терпеливо дожидаясь своей «очереди»."});

    battle_block(s,
                 {EnemyKind::Hobgoblin, EnemyKind::Dinokhrest, EnemyKind::Dinokhrest, EnemyKind::Hobgoblin});

    para(s, "Осмотрев тела, Герой подошёл к туше Г`хаша, которая подозрительно дымилась.");
}

std::int32_t over_the_ghash(Session& s) {
    colour(s, DarkCyan);
    line(s, "1-Проверить жив или нет.");
    line(s, "2-Осмотреть труп.");
    rest(s);
    s.state.last_menu = Valid_123(s.con);
    return s.state.last_menu;
}

void wring_its_neck(Session& s) {
    para(s, "Склонившись над тушей, Герой понял, что Г`хаш ещё жив и только притворяется дохлым, хитрая скотина. Раздумывать тут некогда: Вы хватаете тварь за загривок...");
    colour(s, DarkGreen, LightRed);
    line(s, "И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.");
    rest(s);
    line(s, "Обыскав его,находите полную флягу горючей смеси.НАКОНЕЦ-ТО!!!Осталось только отнести охотнику...или нет...");
    pack_add(s, air_gas);
}

[[noreturn]] void bitten_and_burnt(Session& s) {
    colour(s, DarkRed);
    para(s, "Стоило Герою склониться над трупом, как Г`хаш впился ему зубами в шею и вспыхнул ярким пламенем. Герой сгорел вместе с ним, так и не успев понять, что труп был не таким уж и трупом.");
    newline(s);
    rest(s);
    newline(s);
    death(s, "burnt with the ghash");
}

}  // namespace

void chapter5(Session& s) {
    lit_room(s);
    const std::int32_t choice = over_the_ghash(s);
    if (choice == 1)
        wring_its_neck(s);
    else if (choice == 2)
        bitten_and_burnt(s);
    // 3: the hero walks past the body and leaves the flask on it.
    checkpoint(s, 6);
}
