// Chapter 2: goblins on the road, the sentries at the cave, the rusty door
// that only the swordsman meets, the store room and the hole in the floor.

#include <optional>

#include "app/chapters.h"
#include "app/narration.h"
#include "app/script.h"
#include "combat/encounters.h"
#include "console/colors.h"
#include "console/input.h"
#include "console/paced.h"
#include "console/platform.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"

namespace {

void stage_title(Session& s) {
    colour(s, Yellow);
    tabulation3(s.con);
    line(s, "<Второй этап:Путь к чертогам...>");
    rest(s);
}

void goblins_on_the_road(Session& s) {
    paras(s,
          {"Перед долгой дорогой путник разбил лагерь у поваленного дерева и только-только устроился поудобнее. Не прошло и получаса, как на тропе послышались странные звуки.",
           "Топот, сопение и похабные песни не оставляли сомнений: прямо на него шли гоблины, рож 5,возможно."});
    newline(s);
    para(s, "Звуки всё ближе и ближе...");

    if (ask_yn(s, "Встать у них на пути(y/n)?:") == 'y') {
        line(s, "Герой вышел на тропу и встал у гоблинов на пути.");
        line(s, "Те заметили его и замедлили шаг, переглядываясь и почёсываясь.");
        line(s, "У одного за спиной болтался раздутый мешок, из прорехи которого поблёскивало явно краденое золото и серебро; остальные сжимали в лапах дубины.");
        line(s, "Вы решаете наказать грязных воров!");
        battle_block(s, {EnemyKind::Hobgoblin, EnemyKind::Hobgoblin, EnemyKind::Hobgoblin});
        line(s, "Осматривая вещи герой находит несколько весьма забавных вещиц-");
        line(s, "Золотые и серебряные украшения,фигурку Код`ера,кожаную папку,связку ржавых ключей,факел и два мешочка Р`льеха");
        pack_add(s, Keys);
        powder(s, 2);
        line(s, "В папке лежали штук 7 грамот Сынов Марса на имя разных людей,некоторые из имён были Вам знакомы.");
    } else {
        line(s, "Вы решили подождать пока они пройдут...");
        line(s, "После того как они прошли Герой двинулся в путь.");
    }
}

void cave_in_sight(Session& s) {
    paras(s,
          {"К рассвету путник добрался до места и увидел за холмом вход в пещеру.",
           "Присмотревшись, он заметил в кустах часовых: те дремали вполглаза и чесались во всех местах сразу."});
    separator(s);
}

void swordsman_cuts_the_sentries(Session& s) {
    separator(s);
    battle(s, EnemyKind::Hobgoblin);
    battle(s, EnemyKind::Hobgoblin);
    heal(s);
    separator(s);
    line(s, "Обыскав часовых Вы не находите ничего,достойного внимания.");
}

void talk_past_the_sentries(Session& s) {
    print(s, "Подойдя к двери с поднятыми руками ");
    print(s, s.state.hero.name);
    line(s, " начал говорить");
    separator(s);
    paras(s,
          {"-Доброго утречка, ребята. Я к вам с миром, - спокойно поздоровался Герой.",
           "-Чего припёрся, урод? Вали отсюда, пока цел! - нервно огрызнулся хобгоблин, стискивая дубину.",
           "-Тут неподалёку ваш караван ограбили, - с доброй улыбкой поведал Герой. - Я всё видел и могу показать, куда утащили добро."});
    separator(s);
    para(s, "Гоблины посовещались и решили...");
    colour(s, LightRed);
    para(s, "Выведать у чужака всё, что он знает, а потом обчистить его безжизненное тело.");
    rest(s);
    paras(s,
          {"Гоблины открыли дверь и махнули Герою: «Давай за нами, только без глупостей».",
           "Герой нарочно шёл помедленнее, чтобы оказаться у них за спинами."});
    print(s, "Вам это удалось и воспользовавшись ситуацией ");
    colour(s, LightRed, DarkGreen);
    line(s, "зарезали гадов");
    rest(s);
    para(s, "Тела спрятали в темноте за камнями и двинулись дальше навстречу приключениям.");
}

void the_sentries(Session& s) {
    switch (s.state.hero.hero_class) {
    case Swordsman: swordsman_cuts_the_sentries(s); break;
    case Rogue:
    case Fishman: talk_past_the_sentries(s); break;
    default: break;  // the creator and the tramp walk past unseen
    }
}

void look_in_the_backpack(Session& s) {
    if (ask_yn(s, "Показать инвентарь:(y/n)") == 'y') s.state.backpack->show_invent(s.con);
}

int keys_held(const Session& s) {
    int held = 0;
    for (const inventar& slot : s.state.backpack.slots)
        if (slot.id == Keys) ++held;
    return held;
}

// No keys: the swordsman waits for the door to open and never gets past it.
[[noreturn]] void waiting_at_the_door(Session& s) {
    line(s, "Дверь не поддалась.Герой решает подождать когда кто нибудь выйдет.");
    line(s, "Где подождать?(1-под дверью/2-спрятаться в кустах):");
    s.state.last_menu = read_number_or_drop_line(s.con, ReadKind::Number).value_or(0);
    if (s.state.last_menu == 1 || s.state.last_menu == 2)
        para(s, "Через какое-то время герой услышал шаги и крики за дверью...");
    para(s, "Дверь открылась и выскочило трое хобгоблинов.Вы ринулись в бой!");
    separator(s);
    battle(s, EnemyKind::Hobgoblin);
    battle(s, EnemyKind::Hobgoblin);
    separator(s);
    para(s, " Пока герой был увлечён боем из-за двери показались 5 рож Динохрестов");
    fight_lose_dead(s, s.state.hero, 3);
    newline(s);
    newline(s);
    colour(s, Black, LightRed);
    print(s, "Лучше так чем в плену у гоблинов.");
    rest(s);
    newline(s);
    colour(s, Black, LightRed);
    line(s, "Конец игры.");
    rest(s);
    death(s, "killed by the dinokhrests at the door");
}

void rusty_door(Session& s) {
    para(s, "Перебив часовых, Герой добрался до маленькой ржавой двери. Дверь, разумеется, была заперта.");
    colour(s, DarkCyan);
    para(s, "Попробовать открыть?(y/n):");
    rest(s);
    s.state.last_answer = Valid_y_n(s.con);

    if (s.state.last_answer == 'y') {
        if (keys_held(s) != 1) waiting_at_the_door(s);
        if (ask_yn(s, "Открыть ключами(y/n):") == 'y') pack_remove(s, Keys);
        para(s, "Дверь со скрипом открылась.Осветив светом зловонние пещеры гоблинов.");
        return;
    }

    paras(s,
          {"Герой решил не ломиться в дверь и войти в пещеру только с наступлением ночи.",
           "Но пропажу часовых вскоре заметили, и гоблины послали бойцов разузнать, что стряслось."});
    separator(s);
    battle(s, EnemyKind::Hobgoblin);
    battle(s, EnemyKind::Dinokhrest);
    separator(s);
}

void into_the_den(Session& s) {
    para(s, proh_logova1_o);
    key(s);
    para(s, proh_logovo1_2_o);
    key(s);
    para(s, proh_logovo1_3_o);
    key(s);

    print(s, "Когда они пошли проверить откуда звук.Герой внезапно выскочил из нычки и ");
    colour(s, LightRed, DarkGreen);
    line(s, "зарубилгоблинов как свиней!");
    rest(s);
    key(s);

    para(s, "Герой вошёл в комнату.");
    para(s, S_Hlam1_o);
    para(s, S_Hlam2_o);
    key(s);
}

enum class Way { LeftDoor, TwoDoors };

void look_in_the_wardrobe(Session& s) {
    for (const char* text :
         {"На полках шкафа громоздился ржавый хлам: погнутые подсвечники, дырявые котелки и чья-то вставная челюсть.",
          "Среди барахла нашлась пара довольно новых вещиц, но ничего такого, ради чего стоило бы пачкать руки.",
          "Ниже гнило всякое тряпьё, и несло от него так, что Герой чуть не расстался с завтраком."}) {
        para(s, text);
        key(s);
    }
}

void look_at_the_floor(Session& s) {
    for (const char* text :
         {"На полу было полно мусора и звериных трупиков, причём некоторые валялись тут так давно, что уже и вонять перестали.",
          "В углу темнела впадина, очень похожая на спуск куда-то в недра пещеры."}) {
        para(s, text);
        key(s);
    }
}

// Two looks around are enough to see which wardrobe gets moved.
Way store_room(Session& s) {
    int looks = 0;
    for (;;) {
        const int choice = ask_123(s, "1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:");
        if (choice == 3) {
            para(s, "Герой прошёл в дверь слева...");
            return Way::LeftDoor;
        }
        if (choice == 1) look_in_the_wardrobe(s);
        if (choice == 2) look_at_the_floor(s);
        ++looks;
        if (looks == 2) {
            colour(s, Grey);
            paras(s,
                  {"Приглядевшись, Герой заметил, что центральный шкаф отличается от остальных: возле него не было мусора, да и пыли на нём было куда меньше.",
                   "Значит, его частенько двигают. Кто-то явно прячет за ним что-то интересное."});
            rest(s);
            return Way::TwoDoors;
        }
    }
}

// Along the very edge of the hole, by the light of a thrown torch.
void along_the_edge(Session& s) {
    paras(s,
          {"Не зная, что ждёт на той стороне, Герой вернулся и снял со стены пару факелов.",
           "Один из них он швырнул через дыру, и тот, кувыркаясь, упал в тёмном коридоре на другой стороне.",
           "Ориентируясь на его свет, Герой бочком двинулся по самому краю, вжимаясь спиной в стену."});
    para(s, "На последнем шаге он почувствовал, как земля уходит из-под ног.");
    key(s);
    para(s, "Но он всё-таки перебрался на ту сторону, хоть и поклялся себе больше так не делать.");
    key(s);
}

void the_chest(Session& s, const char* open_question, const char* flask_question) {
    if (ask_yn(s, open_question) == 'n') return;
    line(s, "В сундуке вы видете флягу и разный мусор.");
    if (ask_yn(s, flask_question) == 'y') {
        pack_add(s, Empty_Flask);
        powder(s, 3);
    } else {
        line(s, "Вы с недоверием смотрите на флягу и ложите на место...");
    }
}

void the_hole_ahead(Session& s, const char* question) {
    colour(s, DarkCyan);
    line(s, question);
    rest(s);
    s.state.last_menu = Valid_123(s.con);
}

// The fall behind the left door: counted as a death before the stones are even hit.
[[noreturn]] void fall_into_the_hole(Session& s) {
    colour(s, DarkRed);
    paras(s, {"Герой рискнул перепрыгнуть через тьму но...", "Он сорвался!!!"});
    rest(s);
    separator(s);
    count_death(s);
    fight_with_stone(s, s.state.hero, EndKind::CountedDeath);
    newline(s);
    end_game(s, GameEnd{EndKind::CountedDeath, "the fall into the hole"});
}

void left_door(Session& s) {
    paras(s,
          {"За дверью начинался узкий проход, пропахший сыростью и гоблинской мочой.",
           "Через несколько шагов Герой замер: в полу зияла огромная дыра, и края у неё осыпались от одного взгляда.",
           "Опасно обходить по краю!.."});
    the_hole_ahead(s, "Герой...(1-обошёл по краю/2-Перепрыгнул)");

    if (s.state.last_menu == 1) {
        along_the_edge(s);
        para(s, "Пройдя пару шагов слева от себя он увидел сундук,а справа-проход.");
        the_chest(s, "Открыть сундук(y/n):", "Положить флягу в инвентарь(y/n):");
        line(s, "Посе чего зашагали в сторону прохода справа.");
    }
    if (s.state.last_menu == 2) fall_into_the_hole(s);
}

void two_doors(Session& s) {
    if (ask_123(s, "В какую дверь пройти?(1-Слева/2-За шкафом):") == 1) {
        paras(s,
              {"Герой протиснулся в дверь слева и оказался в тесном проходе.",
               "Впереди зияла огромная дыра, и дна у неё видно не было."});
        the_hole_ahead(s, "Герой...(1-Обошёл по краю/2-Перепрыгнул)");

        if (s.state.last_menu == 1) {
            along_the_edge(s);
            para(s, "Пройдя пару шагов слева от себя он увидел сундук,а справа проход.");
            the_chest(s, "Открыть сундук?(y/n):", "Положить флягу в инвентарь?(y/n):");
            line(s, "Вы смотрите в сторону прохода справа.");
        }
        if (s.state.last_menu == 2) {
            // This fall is not counted; whoever lands on exactly nothing goes on.
            colour(s, DarkRed);
            para(s, "Герой рискнул перепрыгнуть через тьму но, он сорвался!!!");
            rest(s);
            separator(s);
            fight_with_stone(s, s.state.hero);
            newline(s);
        }
        para(s, "Осмотрев сундук герой направился к следующей комнате.");
        return;
    }

    paras(s,
          {"Со скрипом отодвинув шкаф в сторону, Герой обнаружил проход, вырубленный прямо в скале, снял со стены кладовки факел с зелёным пламенем и шагнул внутрь.",
           "В конце прохода брезжил свет и слышалось кудахтанье гоблинов и динохрестов.",
           "Шагов за двадцать до света Герой затушил факел и осторожно двинулся дальше."});
}

}  // namespace

void chapter2(Session& s) {
    stage_title(s);
    goblins_on_the_road(s);
    cave_in_sight(s);
    the_sentries(s);
    look_in_the_backpack(s);

    if (s.state.hero.hero_class == Swordsman)
        rusty_door(s);
    else
        para(s, "Прежде чем идти дальше, Герой зажёг факел и двинулся навстречу судьбе.");

    into_the_den(s);
    if (store_room(s) == Way::LeftDoor)
        left_door(s);
    else
        two_doors(s);

    checkpoint(s, 3);
}
