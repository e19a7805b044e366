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

void stage_title() {
    colour(Yellow);
    tabulation3();
    line("<Второй этап:Путь к чертогам...>");
    rest();
}

void goblins_on_the_road(GameState& state) {
    paras(state,
          {"Перед долгой дорогой путник разбил лагерь у поваленного дерева и только-только "
           "устроился поудобнее. Не прошло и получаса, как на тропе послышались странные звуки.",
           "Топот, сопение и похабные песни не оставляли сомнений: прямо на него шли гоблины, рож "
           "5,возможно."});
    newline();
    para(state, "Звуки всё ближе и ближе...");

    if (ask_yn(state, "Встать у них на пути(y/n)?:") == 'y') {
        line("Герой вышел на тропу и встал у гоблинов на пути.");
        line("Те заметили его и замедлили шаг, переглядываясь и сопя.");
        line("У одного за спиной болтался мешок, остальные сжимали в лапах дубины.");
        line("Вы решаете наказать грязных воров!");
        battle_block(state, {1, 1, 1});
        line("Осматривая вещи герой находит несколько весьма забавных вещиц-");
        line("Золотые и серебряные украшения,фигурку Код`ера,кожаную папку,связку ржавых ключей,"
             "факел и два мешочка Р`льеха");
        pack_add(state, Keys);
        powder(state, 2);
        line("В папке лежали штук 7 грамот Сынов Марса на имя разных людей,некоторые из имён были "
             "Вам знакомы.");
    } else {
        line("Вы решили подождать пока они пройдут...");
        line("После того как они прошли Герой двинулся в путь.");
    }
}

void cave_in_sight(GameState& state) {
    paras(state,
          {"К рассвету путник добрался до места и увидел за холмом вход в пещеру.",
           "Присмотревшись, он заметил в кустах часовых: те дремали вполглаза и чесались во всех "
           "местах сразу."});
    Punk();
}

void swordsman_cuts_the_sentries(GameState& state) {
    Punk();
    battle(state, 1);
    battle(state, 1);
    heal(state);
    Punk();
    line("Обыскав часовых Вы не находите ничего,достойного внимания.");
}

void talk_past_the_sentries(GameState& state) {
    print("Подойдя к двери с поднятыми руками ");
    print(state.hero.name);
    line(" начал говорить");
    Punk();
    paras(state,
          {"-Доброго утречка, ребята. Я к вам с миром, - спокойно поздоровался Герой.",
           "-Чего припёрся, урод? Вали отсюда, пока цел! - нервно огрызнулся хобгоблин, тиская "
           "дубину.",
           "-Тут неподалёку ваш караван ограбили, - с доброй улыбкой поведал Герой. - Я всё видел "
           "и могу показать, куда утащили добро."});
    Punk();
    para(state, "Гоблины посовещались и решили...");
    colour(LightRed);
    para(state, "Выведать у чужака всё, что он знает, а потом обчистить его безжизненное тело.");
    rest();
    paras(state,
          {"Гоблины открыли дверь и махнули Герою: -Давай за нами, только без глупостей.",
           "Герой нарочно шёл помедленнее, чтобы оказаться у них за спинами."});
    print("Вам это удалось и воспользовавшись ситуацией ");
    colour(LightRed, DarkGreen);
    line("зарезали гадов");
    rest();
    para(state, "Тела спрятали в темноте за камнями и двинулись дальше навстречу приключениям.");
}

void the_sentries(GameState& state) {
    switch (state.hero.hero_class) {
    case Swordsman: swordsman_cuts_the_sentries(state); break;
    case Rogue:
    case Fishman: talk_past_the_sentries(state); break;
    default: break;  // the creator and the tramp walk past unseen
    }
}

void look_in_the_backpack(GameState& state) {
    if (ask_yn(state, "Показать инвентарь:(y/n)") == 'y') state.backpack->show_invent();
}

int keys_held(const GameState& state) {
    int held = 0;
    for (const inventar& slot : state.backpack.slots)
        if (slot.id == Keys) ++held;
    return held;
}

// No keys: the swordsman waits for the door to open and never gets past it.
[[noreturn]] void waiting_at_the_door(GameState& state) {
    line("Дверь не поддалась.Герой решает подождать когда кто нибудь выйдет.");
    line("Где подождать?(1-под дверью/2-спрятаться в кустах):");
    state.last_menu = read_number_or_drop_line().value_or(0);
    if (state.last_menu == 1 || state.last_menu == 2)
        para(state, "Через какое-то время герой услышал шаги и крики за дверью...");
    para(state, "Дверь открылась и выскочило трое хобгоблинов.Вы ринулись в бой!");
    Punk();
    battle(state, 1);
    battle(state, 1);
    Punk();
    para(state, " Пока герой был увлечён боем из-за двери показались 5 рож Динохрестов");
    fight_lose_dead(state.hero, 3);
    newline();
    newline();
    colour(Black, LightRed);
    print("Лучше так чем в плену у гоблинов.");
    rest();
    newline();
    colour(Black, LightRed);
    line("Конец игры.");
    rest();
    death();
}

void rusty_door(GameState& state) {
    para(state,
         "Перебив часовых, Герой добрался до маленькой ржавой двери. Дверь, разумеется, была "
         "заперта.");
    colour(DarkCyan);
    para(state, "Попробовать открыть?(y/n):");
    rest();
    state.last_answer = Valid_y_n();

    if (state.last_answer == 'y') {
        if (keys_held(state) != 1) waiting_at_the_door(state);
        if (ask_yn(state, "Открыть ключами(y/n):") == 'y') pack_remove(state, Keys);
        para(state, "Дверь со скрипом открылась.Осветив светом зловонние пещеры гоблинов.");
        return;
    }

    paras(state,
          {"Герой решил не ломиться в дверь и войти в пещеру только с наступлением ночи.",
           "Но пропажу часовых вскоре заметили, и гоблины послали бойцов разузнать, что "
           "стряслось."});
    Punk();
    battle(state, 1);
    battle(state, 3);
    Punk();
}

void into_the_den(GameState& state) {
    para(state, proh_logova1_o);
    key();
    para(state, proh_logovo1_2_o);
    key();
    para(state, proh_logovo1_3_o);
    key();

    print("Когда они пошли проверить откуда звук.Герой внезапно выскочил из нычки и ");
    colour(LightRed, DarkGreen);
    line("зарубилгоблинов как свиней!");
    rest();
    key();

    para(state, "Герой вошёл в комнату.");
    para(state, S_Hlam1_o);
    para(state, S_Hlam2_o);
    key();
}

enum class Way { LeftDoor, TwoDoors };

void look_in_the_wardrobe(GameState& state) {
    for (const char* text :
         {"На полках шкафа громоздился ржавый хлам: погнутые подсвечники, дырявые котелки и "
          "чья-то вставная челюсть.",
          "Среди барахла нашлась пара довольно новых вещиц, но ничего такого, ради чего стоило "
          "бы пачкать руки.",
          "Ниже валялось разнообразное тряпьё, от которого несло так, что Герой чуть не выблевал "
          "свой завтрак."}) {
        para(state, text);
        key();
    }
}

void look_at_the_floor(GameState& state) {
    for (const char* text :
         {"На полу было полно мусора и дохлых зверюшек, причём некоторые сдохли так давно, что "
          "уже и вонять перестали.",
          "В углу темнела впадина, очень похожая на спуск куда-то вниз."}) {
        para(state, text);
        key();
    }
}

// Two looks around are enough to see which wardrobe gets moved.
Way store_room(GameState& state) {
    int looks = 0;
    for (;;) {
        const int choice = ask_123(state, "1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:");
        if (choice == 3) {
            para(state, "Герой прошёл в дверь слева...");
            return Way::LeftDoor;
        }
        if (choice == 1) look_in_the_wardrobe(state);
        if (choice == 2) look_at_the_floor(state);
        ++looks;
        if (looks == 2) {
            colour(Grey);
            paras(state,
                  {"Приглядевшись, Герой заметил, что центральный шкаф отличается от остальных: "
                   "возле него не было мусора, да и пыли на нём было куда меньше.",
                   "Значит, его частенько двигают. Кто-то явно прячет за ним что-то интересное."});
            rest();
            return Way::TwoDoors;
        }
    }
}

// Along the very edge of the hole, by the light of a thrown torch.
void along_the_edge(GameState& state) {
    paras(state,
          {"Не зная, что ждёт на той стороне, Герой вернулся и снял со стены пару факелов.",
           "Один из них он швырнул через дыру, и тот, кувыркаясь, упал в тёмном коридоре на "
           "другой стороне.",
           "Ориентируясь на его свет, Герой бочком двинулся по самому краю, вжимаясь спиной в "
           "стену."});
    para(state, "На последнем шаге он почувствовал, как земля уходит из-под ног.");
    key();
    para(state,
         "Но он всё-таки перебрался на ту сторону, хоть и поклялся себе больше так не делать.");
    key();
}

void the_chest(GameState& state, const char* open_question, const char* flask_question) {
    if (ask_yn(state, open_question) == 'n') return;
    line("В сундуке вы видете флягу и разный мусор.");
    if (ask_yn(state, flask_question) == 'y') {
        pack_add(state, Empty_Flask);
        powder(state, 3);
    } else {
        line("Вы с недоверием смотрите на флягу и ложите на место...");
    }
}

void the_hole_ahead(GameState& state, const char* question) {
    colour(DarkCyan);
    line(question);
    rest();
    state.last_menu = Valid_123();
}

// The fall behind the left door: counted as a death before the stones are even hit.
[[noreturn]] void fall_into_the_hole(GameState& state) {
    colour(DarkRed);
    paras(state, {"Герой рискнул перепрыгнуть через тьму но...", "Он сорвался!!!"});
    rest();
    Punk();
    count_death();
    fight_with_stone(state.hero);
    newline();
    end_process(0);
}

void left_door(GameState& state) {
    paras(state,
          {"За дверью начинался узкий проход, пропахший сыростью и гоблинской мочой.",
           "Через несколько шагов Герой замер: в полу зияла огромная дыра, и края у неё "
           "осыпались от одного взгляда.",
           "Опасно обходить по краю!.."});
    the_hole_ahead(state, "Герой...(1-обошёл по краю/2-Перепрыгнул)");

    if (state.last_menu == 1) {
        along_the_edge(state);
        para(state, "Пройдя пару шагов слева от себя он увидел сундук,а справа-проход.");
        the_chest(state, "Открыть сундук(y/n):", "Положить флягу в инвентарь(y/n):");
        line("Посе чего зашагали в сторону прохода справа.");
    }
    if (state.last_menu == 2) fall_into_the_hole(state);
}

void two_doors(GameState& state) {
    if (ask_123(state, "В какую дверь пройти?(1-Слева/2-За шкафом):") == 1) {
        paras(state,
              {"Герой протиснулся в дверь слева и оказался в тесном проходе.",
               "Впереди зияла огромная дыра, и дна у неё видно не было."});
        the_hole_ahead(state, "Герой...(1-Обошёл по краю/2-Перепрыгнул)");

        if (state.last_menu == 1) {
            along_the_edge(state);
            para(state, "Пройдя пару шагов слева от себя он увидел сундук,а справа проход.");
            the_chest(state, "Открыть сундук?(y/n):", "Положить флягу в инвентарь?(y/n):");
            line("Вы смотрите в сторону прохода справа.");
        }
        if (state.last_menu == 2) {
            // This fall is not counted; whoever lands on exactly nothing goes on.
            colour(DarkRed);
            para(state, "Герой рискнул перепрыгнуть через тьму но, он сорвался!!!");
            rest();
            Punk();
            fight_with_stone(state.hero);
            newline();
        }
        para(state, "Осмотрев сундук герой направился к следующей комнате.");
        return;
    }

    paras(state,
          {"Со скрипом отодвинув шкаф в сторону, Герой обнаружил проход, вырубленный прямо в "
           "скале.",
           "В конце прохода брезжил свет и слышалось кудахтанье гоблинов и динохрестов.",
           "Герой затушил факел и осторожно двинулся на свет."});
}

}  // namespace

void chapter2(GameState& state) {
    stage_title();
    goblins_on_the_road(state);
    cave_in_sight(state);
    the_sentries(state);
    look_in_the_backpack(state);

    if (state.hero.hero_class == Swordsman)
        rusty_door(state);
    else
        para(state,
             "Прежде чем идти дальше, Герой зажёг факел и двинулся навстречу своей судьбе.");

    into_the_den(state);
    if (store_room(state) == Way::LeftDoor)
        left_door(state);
    else
        two_doors(state);

    checkpoint(state, 3);
}
