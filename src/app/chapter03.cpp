// Chapter 3: the goblins' dining hall, the ghash in the corner room and the
// two flasks in the chest.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/items.h"

namespace {

// Steps of chapter 3, handed to reach() as the branches are taken. Two of them, burnt_at_door and
// copper_flask, mark deaths; a hero who gets to the end passes chapter_start, corpses_searched,
// one of the two bastard steps and bronze_flask.
const StoryStep chapter_start{3, "chapter 3 begins"};
const StoryStep burnt_at_door{3, "burnt by the ghash at the door"};
const StoryStep corpses_searched{3, "the corpses on the tables searched"};
const StoryStep bastard_taken{3, "the mini-bastard into the backpack"};
const StoryStep bastard_left{3, "the mini-bastard left on the corpse"};
const StoryStep copper_flask{3, "the copper flask opened: burnt by the essence of flame"};
const StoryStep bronze_flask{3, "the bronze flask: into the corridor"};

void dining_hall(Session& s) {
    paras(s,
          {"Герой вошёл в тускло освещённую комнату, и в нос ему ударила такая вонь, что, казалось, она вот-вот вырвет ноздри с корнем. Похоже, это было что-то вроде столовой: за длинными столами чавкали уроды всех мастей и размеров.",
           "С минуту твари пялились на незваного гостя в лёгком недоумении, так и не донеся ложки до пастей. Потом кто-то рыгнул, кто-то выругался, и вся орава с воплями и матом ринулась на Героя."});

    // Four enemies go into one block, fought in the order of the list as written. The text below
    // speaks of the last of them falling, so it has to stay behind this call.
    battle_block(s,
                 {EnemyKind::Hobgoblin, EnemyKind::Dinokhrest, EnemyKind::Hobgoblin, EnemyKind::Hobgoblin});

    para(s, "Когда последний урод затих, Герой огляделся. Несколько столов, на каждом по трупу, какая-то посуда, которую и посудой-то назвать стыдно, закрытая дверь в углу и уходящий во тьму коридор.");
}

// The hero would not touch the carrion and went straight for the door.
[[noreturn]] void burnt_at_the_door(Session& s) {
    reach(s, burnt_at_door);
    paras(s,
          {"Копаться в дохлятине Герой побрезговал и решил сперва заглянуть в угловую комнату. Он толкнул дверь плечом, даже не подумав, что за ней может кто-то быть.",
           "За дверью его ждал разъерённый Г`хаш!"});
    death_banner_unended(s, "Герой не успел среагировать и благополучно сгорел!!!");
    // Ends the game and must not return: the function is [[noreturn]], and search_the_corpses()
    // has no return of its own after calling it.
    death(s, "burnt by the ghash at the door");
}

void search_the_corpses(Session& s) {
    // Refusing is deadly, so everything below runs only for a hero who searches. The ghash waiting
    // behind the corner door is the same one that corner_room() lets him kill, which is why that
    // scene can take the search for granted.
    if (ask_yn(s, "Осмотреть трупы на столах(y/n):", true) == 'n') burnt_at_the_door(s);

    reach(s, corpses_searched);
    para(s, "На одном из трупов Герой находит:мини-Бастард");
    if (ask_yn(s, "Положить в инвентарь(y/n):") == 'y') {
        reach(s, bastard_taken);
        pack_add(s, Bastard);
    } else {
        reach(s, bastard_left);
    }
    // Shown after either answer and without asking, unlike in chapter 2. It stands after the
    // choice so that a mini-bastard just taken is already in the backpack when it is listed.
    show_backpack(s);
}

void corner_room(Session& s) {
    paras(s,
          {"Обшарив все трупы, Герой учуял запах серы, а из-за двери в углу донеслось глухое утробное рычание.",
           "По таким нехитрым признакам даже деревенский дурачок смекнул бы, что там прячется Г`хаш: так воняет и так рычит только эта огненная тварь.",
           "Он распахнул дверь пинком и прикончил огнедышащего гада быстрее молнии: тот даже пыхнуть не успел."});

    // The ghash carries nothing worth a slot in the backpack.
    print(s, "Обыскав тело Г`хаша герой нашёл ");
    coloured_line(s, Yellow, "ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ");
}

void the_chest(Session& s) {
    paras(s,
          {"В этой комнате, под грудой всякого хлама, обнаружился сундук.",
           "Герой сбил с него ржавый замок и откинул крышку. Внутри лежала такая же убогая посуда, как в столовой, и две фляги."});
    line(s, "Одна медная,другая бронзовая");
    para(s, "С виду фляги были похожи как две капли воды, но там, где их не прикрывало грязное тряпьё, проглядывал разный металл.");

    // There is no second question: not taking the copper flask means opening the bronze one. The
    // function returns only in that case, so into_the_corridor() can follow it without checking
    // anything.
    if (ask_yn(s, "Взять медную?(y/n):") == 'y') {
        reach(s, copper_flask);
        in_colour(s, Black, LightRed, [&] {
            para(s, "Дабы узнать что внутри Герой открывает флягу и в тот же момент ЕССЕНЦИЯ ПЛАМЕНИ обжигает ему голову до костей и ГЕРОЙ УМИРАЕТ");
        });
        death(s, "burnt by the essence of flame");
    }
}

void into_the_corridor(Session& s) {
    reach(s, bronze_flask);
    paras(s,
          {"Герой откупорил бронзовую флягу и по резкому запаху спирта понял, что это проклятая гоблинская бормотуха, от которой слепнут даже её хозяева.",
           "После столь неприятной находки, сплюнув с досады, он вернулся в столовую.",
           "Там он снял со стены чадящий факел и шагнул в коридор."});
}

}  // namespace

// The scenes run in a fixed line with no results passed between them. Each deadly choice ends
// inside its own scene, so coming back from a scene is itself the sign that the hero lives and the
// next may start.
void chapter3(Session& s) {
    reach(s, chapter_start);
    dining_hall(s);
    search_the_corpses(s);
    corner_room(s);
    the_chest(s);
    into_the_corridor(s);
    checkpoint(s, 4);
}
