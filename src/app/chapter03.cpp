// Chapter 3: the goblins' dining hall, the ghash in the corner room and the
// two flasks in the chest.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/items.h"

namespace {

void dining_hall(Session& s) {
    paras(s,
          {"Герой вошёл в тускло освещённую комнату, и в нос ему ударила такая вонь, что, казалось, она вот-вот вырвет ноздри с корнем. Похоже, это было что-то вроде столовой: за длинными столами чавкали уроды всех мастей и размеров.",
           "С минуту твари пялились на незваного гостя в лёгком недоумении, так и не донеся ложки до пастей. Потом кто-то рыгнул, кто-то выругался, и вся орава с воплями и матом ринулась на Героя."});

    battle_block(s,
                 {EnemyKind::Hobgoblin, EnemyKind::Dinokhrest, EnemyKind::Hobgoblin, EnemyKind::Hobgoblin});

    para(s, "Когда последний урод затих, Герой огляделся. Несколько столов, на каждом по трупу, какая-то посуда, которую и посудой-то назвать стыдно, закрытая дверь в углу и уходящий во тьму коридор.");
}

// The hero would not touch the carrion and went straight for the door.
[[noreturn]] void burnt_at_the_door(Session& s) {
    paras(s,
          {"Копаться в дохлятине Герой побрезговал и решил сперва заглянуть в угловую комнату. Он толкнул дверь плечом, даже не подумав, что за ней может кто-то быть.",
           "За дверью его ждал разъерённый Г`хаш!"});
    colour(s, Black, LightRed);
    print(s, "Герой не успел среагировать и благополучно сгорел!!!");
    rest(s);
    death(s, "burnt by the ghash at the door");
}

void search_the_corpses(Session& s) {
    if (ask_yn(s, "Осмотреть трупы на столах(y/n):", true) == 'n') burnt_at_the_door(s);

    para(s, "На одном из трупов Герой находит:мини-Бастард");
    if (ask_yn(s, "Положить в инвентарь(y/n):") == 'y') pack_add(s, Bastard);
    s.state.backpack->show_invent(s.con);
}

void corner_room(Session& s) {
    paras(s,
          {"Обшарив все трупы, Герой учуял запах серы, а из-за двери в углу донеслось глухое утробное рычание.",
           "По таким нехитрым признакам даже деревенский дурачок смекнул бы, что там прячется Г`хаш: так воняет и так рычит только эта огненная тварь.",
           "Герой распахнул дверь пинком и зарубил огнедышащего гада быстрее молнии: тот даже пыхнуть не успел."});

    // The ghash carries nothing worth a slot in the backpack.
    print(s, "Обыскав тело Г`хаша герой нашёл ");
    colour(s, Yellow);
    line(s, "ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ");
    rest(s);
}

void the_chest(Session& s) {
    paras(s,
          {"В этой комнате, под грудой всякого хлама, обнаружился сундук.",
           "Герой сбил с него ржавый замок и откинул крышку. Внутри лежала такая же убогая посуда, как в столовой, и две фляги."});
    line(s, "Одна медная,другая бронзовая");
    para(s, "С виду фляги были похожи как две капли воды, но там, где их не прикрывало грязное тряпьё, проглядывал разный металл.");

    if (ask_yn(s, "Взять медную?(y/n):") == 'y') {
        colour(s, Black, LightRed);
        para(s, "Дабы узнать что внутри Герой открывает флягу и в тот же момент ЕССЕНЦИЯ ПЛАМЕНИ обжигает ему голову до костей и ГЕРОЙ УМИРАЕТ");
        rest(s);
        death(s, "burnt by the essence of flame");
    }
}

void into_the_corridor(Session& s) {
    paras(s,
          {"Герой откупорил бронзовую флягу и по резкому запаху спирта понял, что это проклятая гоблинская бормотуха, от которой слепнут даже гоблины.",
           "После столь неприятной находки, сплюнув с досады, он вернулся в столовую.",
           "Там он снял со стены чадящий факел и шагнул в коридор."});
}

}  // namespace

void chapter3(Session& s) {
    dining_hall(s);
    search_the_corpses(s);
    corner_room(s);
    the_chest(s);
    into_the_corridor(s);
    checkpoint(s, 4);
}
