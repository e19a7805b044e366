// Chapter 2: goblins on the road, the sentries at the cave, the rusty door
// that only the swordsman meets, the store room and the hole in the floor.

#include "app/chapters.h"
#include "app/narration.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/hero.h"
#include "hero/items.h"

namespace {

// These steps name the branches of the chapter. Each pairs the chapter number 2 with a text, and
// the code that takes a branch hands its step to reach(). A new branch needs a step of its own, or
// it can't be told apart from its neighbours: edge_behind_the_left_door and edge_of_two_doors mark
// the same walk, but tell which room led to it.
const StoryStep chapter_start{2, "chapter 2 begins"};
const StoryStep road_goblins_fought{2, "the goblins on the road fought"};
const StoryStep road_goblins_let_by{2, "the goblins on the road let by"};
const StoryStep sentries_cut_down{2, "the swordsman cuts down the sentries"};
const StoryStep sentries_talked_past{2, "the sentries talked past and knifed"};
const StoryStep sentries_unseen{2, "the tramp and the creator pass the sentries unseen"};
const StoryStep backpack_shown{2, "the backpack shown"};
const StoryStep door_tried{2, "the swordsman tries the rusty door"};
const StoryStep keys_used{2, "the rusty door opened with the keys"};
const StoryStep keys_kept{2, "the rusty door opened, the keys kept"};
const StoryStep waited_by_the_door{2, "no keys: waiting under the door"};
const StoryStep waited_in_the_bushes{2, "no keys: waiting in the bushes"};
const StoryStep waited_anywhere{2, "no keys: waiting with no place chosen"};
const StoryStep killed_at_the_door{2, "killed by the dinokhrests at the door"};
const StoryStep door_left_till_night{2, "the rusty door left till night, the patrol fought"};
const StoryStep torch_lit{2, "the rogue, the fishman, the tramp and the creator light a torch"};
const StoryStep wardrobe_looked_at{2, "the store room's wardrobe looked at"};
const StoryStep floor_looked_at{2, "the store room's floor looked at"};
const StoryStep straight_to_the_left_door{2, "straight through the left door"};
const StoryStep moved_wardrobe_seen{2, "two looks: the moved wardrobe seen"};
const StoryStep edge_behind_the_left_door{2, "along the edge of the hole behind the left door"};
const StoryStep counted_fall{2, "the jump behind the left door: the counted fall"};
const StoryStep chest_opened{2, "the chest by the hole opened"};
const StoryStep chest_left_shut{2, "the chest by the hole left shut"};
const StoryStep flask_from_the_chest{2, "the flask and the powder from the chest"};
const StoryStep flask_left_in_the_chest{2, "the flask left in the chest"};
const StoryStep left_of_two_doors{2, "the left one of two doors"};
const StoryStep edge_of_two_doors{2, "along the edge of the hole behind the left one of two doors"};
const StoryStep uncounted_fall{2, "the jump behind the left one of two doors: the fall not counted"};
const StoryStep fall_survived{2, "the fall not counted survived"};
const StoryStep behind_the_wardrobe{2, "the passage behind the wardrobe"};

void stage_title(Session& s) { title3(s, "<Второй этап:Путь к чертогам...>"); }

// The answer given here matters again at the rusty door. In this chapter only the 'y' branch puts
// Keys into the backpack, so a swordsman who lets the goblins by may find that trying the door
// kills him. Both branches lead on to the same next scene.
void goblins_on_the_road(Session& s) {
    paras(s,
          {"Перед долгой дорогой путник разбил лагерь у поваленного дерева и только-только устроился поудобнее. Не прошло и получаса, как на тропе послышались странные звуки.",
           "Топот, сопение и похабные песни не оставляли сомнений: прямо на него шли гоблины, рож 5,возможно."});
    newline(s);
    para(s, "Звуки всё ближе и ближе...");

    if (ask_yn(s, "Встать у них на пути(y/n)?:") == 'y') {
        reach(s, road_goblins_fought);
        line(s, "Герой вышел на тропу и встал у гоблинов на пути.");
        line(s, "Те заметили его и замедлили шаг, переглядываясь и почёсываясь.");
        line(s, "У одного за спиной болтался раздутый мешок, из прорехи которого поблёскивало явно краденое золото и серебро; остальные сжимали в лапах дубины.");
        line(s, "Вы решаете наказать грязных воров!");
        battle_block(s, {EnemyKind::Hobgoblin, EnemyKind::Hobgoblin, EnemyKind::Hobgoblin});
        line(s, "Осматривая вещи герой находит несколько весьма забавных вещиц-");
        line(s, "Золотые и серебряные украшения,фигурку Код`ера,кожаную папку,связку ржавых ключей,факел и два мешочка Р`льеха");
        // One Keys item stands for the whole bunch. rusty_door() wants exactly one slot holding
        // Keys, so adding a second one here would close that way instead of helping.
        pack_add(s, Keys);
        // The 2 matches the two bags named in the text above. The jewellery, the figurine, the
        // folder and the torch from the same list exist in the story only and are not added to the
        // backpack.
        powder(s, 2);
        line(s, "В папке лежали штук 7 грамот Сынов Марса на имя разных людей,некоторые из имён были Вам знакомы.");
    } else {
        reach(s, road_goblins_let_by);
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
    reach(s, sentries_cut_down);
    separator(s);
    battle(s, EnemyKind::Hobgoblin);
    battle(s, EnemyKind::Hobgoblin);
    // Of the three ways past the sentries this is the only one with battles, and the only one that
    // heals. Without this call the swordsman would go on to the rusty door with whatever the two
    // fights left him.
    heal(s);
    separator(s);
    line(s, "Обыскав часовых Вы не находите ничего,достойного внимания.");
}

void talk_past_the_sentries(Session& s) {
    reach(s, sentries_talked_past);
    print(s, "Подойдя к двери с поднятыми руками ");
    print(s, s.state.hero.name);
    line(s, " начал говорить");
    separator(s);
    paras(s,
          {"-Доброго утречка, ребята. Я к вам с миром, - спокойно поздоровался он.",
           "-Чего припёрся, урод? Вали отсюда, пока цел! - нервно огрызнулся хобгоблин, стискивая дубину.",
           "-Тут неподалёку ваш караван ограбили, - с доброй улыбкой поведал Герой. - Я всё видел и могу показать, куда утащили добро."});
    separator(s);
    para(s, "Гоблины посовещались и решили...");
    in_colour(s, LightRed, [&] { para(s, "Выведать у чужака всё, что он знает, а потом обчистить его безжизненное тело."); });
    paras(s,
          {"Гоблины открыли дверь и махнули Герою: «Давай за нами, только без глупостей».",
           "Он нарочно шёл помедленнее, чтобы оказаться у них за спинами."});
    print(s, "Вам это удалось и воспользовавшись ситуацией ");
    coloured_line(s, LightRed, DarkGreen, "зарезали гадов");
    para(s, "Тела Герой оттащил в темноту, за камни, и двинулся дальше навстречу приключениям.");
}

// The class alone decides how the sentries are passed; the player is not asked. Rogue shares the
// case of Fishman. The default takes the remaining classes, shows no text and only marks the step,
// so a newly added class would slip by unseen unless it gets a case here.
void the_sentries(Session& s) {
    switch (s.state.hero.hero_class) {
    case Swordsman: swordsman_cuts_the_sentries(s); break;
    case Rogue:
    case Fishman: talk_past_the_sentries(s); break;
    default: reach(s, sentries_unseen); break;
    }
}

void look_in_the_backpack(Session& s) {
    if (ask_yn(s, "Показать инвентарь:(y/n)") == 'y') {
        reach(s, backpack_shown);
        show_backpack(s);
    }
}

// Gives the number of slots holding Keys rather than a yes or no, because the caller tests for
// exactly one. Slots with Keys, Bastard, Keys give 2; a backpack without keys gives 0.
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
    const int place = answer_number(s, ReadKind::Number).value_or(0);
    reach(s, place == 1 ? waited_by_the_door : place == 2 ? waited_in_the_bushes : waited_anywhere);
    if (place == 1 || place == 2) para(s, "Через какое-то время герой услышал шаги и крики за дверью...");
    para(s, "Дверь открылась и выскочило трое хобгоблинов.Вы ринулись в бой!");
    separator(s);
    battle(s, EnemyKind::Hobgoblin);
    battle(s, EnemyKind::Hobgoblin);
    separator(s);
    para(s, " Пока герой был увлечён боем из-за двери показались 5 рож Динохрестов");
    beaten_to_death(s, DeadlyFight::Dinokhrests);
    reach(s, killed_at_the_door);
    newline(s);
    newline(s);
    death_banner_unended(s, "Лучше так чем в плену у гоблинов.");
    newline(s);
    death_banner(s, "Конец игры.");
    death(s, "killed by the dinokhrests at the door");
}

// There are two ways through and one dead end. Opening the door returns early, leaving it till
// night returns after the fight with the patrol, and trying it without the right number of keys
// never returns.
void rusty_door(Session& s) {
    para(s, "Перебив часовых, Герой добрался до маленькой ржавой двери. Дверь, разумеется, была заперта.");
    in_colour(s, DarkCyan, [&] { para(s, "Попробовать открыть?(y/n):"); });

    // The question was already printed above in its own colour, so only the answer is read here.
    // ask_yn() would take the question along with it.
    if (answer_yn(s) == 'y') {
        reach(s, door_tried);
        // The backpack is counted anew instead of remembering what was chosen on the road. Only a
        // count of 1 goes on to the next line; 0 and 2 alike end in waiting_at_the_door().
        if (keys_held(s) != 1) waiting_at_the_door(s);
        // The door opens whatever is answered. The answer decides only whether Keys leave the
        // backpack or stay in it.
        if (ask_yn(s, "Открыть ключами(y/n):") == 'y') {
            reach(s, keys_used);
            pack_remove(s, Keys);
        } else {
            reach(s, keys_kept);
        }
        para(s, "Дверь со скрипом открылась.Осветив светом зловонние пещеры гоблинов.");
        return;
    }

    // Reached when the hero does not try the door. The keys are not looked at on this path, so a
    // swordsman without them can still get into the cave, at the price of two battles.
    reach(s, door_left_till_night);
    paras(s,
          {"Герой решил не ломиться в дверь и войти в пещеру только с наступлением ночи.",
           "Но пропажу часовых вскоре заметили, и гоблины послали бойцов разузнать, что стряслось."});
    separator(s);
    battle(s, EnemyKind::Hobgoblin);
    battle(s, EnemyKind::Dinokhrest);
    separator(s);
}

// Both ways into the cave meet here, the swordsman's and that of the other classes, so the text
// must not depend on the class or on how the door was passed.
void into_the_den(Session& s) {
    para(s, proh_logova1_o);
    key(s);
    para(s, proh_logovo1_2_o);
    key(s);
    para(s, proh_logovo1_3_o);
    key(s);

    print(s, "Когда они пошли проверить откуда звук.Герой внезапно выскочил из нычки и ");
    coloured_line(s, LightRed, DarkGreen, "зарубилгоблинов как свиней!");
    key(s);

    para(s, "Герой вошёл в комнату.");
    para(s, S_Hlam1_o);
    para(s, S_Hlam2_o);
    key(s);
}

// Tells chapter2() which scene follows the store room. TwoDoors means the hero has found out about
// the wardrobe and may choose; LeftDoor means he left without learning of it.
enum class Way { LeftDoor, TwoDoors };

void look_in_the_wardrobe(Session& s) {
    reach(s, wardrobe_looked_at);
    for (const char* text :
         {"На полках шкафа громоздился ржавый хлам: погнутые подсвечники, дырявые котелки и чья-то вставная челюсть.",
          "Среди барахла нашлась пара довольно новых вещиц, но ничего такого, ради чего стоило бы пачкать руки.",
          "Ниже гнило всякое тряпьё, и от одного его духа Герой чуть не расстался с завтраком."}) {
        para(s, text);
        key(s);
    }
}

void look_at_the_floor(Session& s) {
    reach(s, floor_looked_at);
    for (const char* text :
         {"На полу было полно мусора и звериных трупиков, причём некоторые валялись тут так давно, что уже и вонять перестали.",
          "В углу темнела впадина, очень похожая на спуск куда-то в недра пещеры."}) {
        para(s, text);
        key(s);
    }
}

// Two looks around are enough to see which wardrobe gets moved.
Way store_room(Session& s) {
    // Counts turns, not different things looked at: 1 then 1 reaches 2 just as 1 then 2 does. It
    // grows on each turn that doesn't leave, so the loop ends on the second turn at the latest.
    int looks = 0;
    for (;;) {
        const int choice = ask_123(s, "1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:");
        // Tested before the count goes up, so leaving is not taken for a look. Choosing 1 and then
        // 3 leaves with looks at 1, and the hero goes through the left door without noticing the
        // wardrobe.
        if (choice == 3) {
            reach(s, straight_to_the_left_door);
            para(s, "Герой прошёл в дверь слева...");
            return Way::LeftDoor;
        }
        if (choice == 1) look_in_the_wardrobe(s);
        if (choice == 2) look_at_the_floor(s);
        ++looks;
        if (looks == 2) {
            reach(s, moved_wardrobe_seen);
            in_colour(s, Grey, [&] {
                paras(s,
                      {"Приглядевшись, Герой заметил, что центральный шкаф отличается от остальных: возле него не было мусора, да и пыли на нём было куда меньше.",
                       "Значит, его частенько двигают. Кто-то явно прячет за ним что-то интересное."});
            });
            return Way::TwoDoors;
        }
    }
}

// Along the very edge of the hole, by the light of a thrown torch.
void along_the_edge(Session& s) {
    paras(s,
          {"Не зная, что ждёт на той стороне, Герой вернулся и снял со стены пару факелов.",
           "Один из них он швырнул через дыру, и тот, кувыркаясь, упал в тёмном коридоре на другой стороне.",
           "Ориентируясь на его свет, он бочком двинулся по самому краю, вжимаясь спиной в стену."});
    para(s, "На последнем шаге он почувствовал, как земля уходит из-под ног.");
    key(s);
    para(s, "Но он всё-таки перебрался на ту сторону, хоть и поклялся себе больше так не делать.");
    key(s);
}

// The two callers word their questions differently, so both questions come in as parameters. The
// steps and the finds are shared, and the steps marked here don't tell which door led to the
// chest.
void the_chest(Session& s, const char* open_question, const char* flask_question) {
    if (ask_yn(s, open_question) == 'n') {
        reach(s, chest_left_shut);
        return;
    }
    reach(s, chest_opened);
    line(s, "В сундуке вы видете флягу и разный мусор.");
    if (ask_yn(s, flask_question) == 'y') {
        reach(s, flask_from_the_chest);
        pack_add(s, Empty_Flask);
        // The powder comes only together with the flask. Answering y, y gives Empty_Flask and 3 of
        // powder; y, n gives neither, although the chest was opened.
        powder(s, 3);
    } else {
        reach(s, flask_left_in_the_chest);
        line(s, "Вы с недоверием смотрите на флягу и ложите на место...");
    }
}

// 1 goes round the hole by its edge, 2 jumps it, 3 stays where he stands.
std::int32_t the_hole_ahead(Session& s, const char* question) {
    // The questions passed in offer only 1 and 2, but the answer is returned as it is. Callers
    // test for 1 and 2 and let 3 fall through both tests.
    coloured_line(s, DarkCyan, question);
    return answer_123(s);
}

// The fall behind the left door: counted as a death before the stones are even hit.
[[noreturn]] void fall_into_the_hole(Session& s) {
    reach(s, counted_fall);
    in_colour(s, DarkRed, [&] { paras(s, {"Герой рискнул перепрыгнуть через тьму но...", "Он сорвался!!!"}); });
    separator(s);
    // The count has to come before the stones, and EndKind::CountedDeath goes along with the fall
    // to match it. With the order turned round, a fall that ended the game would leave this death
    // uncounted.
    count_death_only(s);
    fall_on_the_stones(s, EndKind::CountedDeath);
    newline(s);
    counted_end(s, "the fall into the hole");
}

void left_door(Session& s) {
    paras(s,
          {"За дверью начинался узкий проход, пропахший сыростью и гоблинской мочой.",
           "Через несколько шагов Герой замер: в полу зияла огромная дыра, и края у неё осыпались от одного взгляда.",
           "Опасно обходить по краю!.."});
    const std::int32_t way = the_hole_ahead(s, "Герой...(1-обошёл по краю/2-Перепрыгнул)");

    if (way == 1) {
        reach(s, edge_behind_the_left_door);
        along_the_edge(s);
        para(s, "Пройдя пару шагов слева от себя он увидел сундук,а справа-проход.");
        the_chest(s, "Открыть сундук(y/n):", "Положить флягу в инвентарь(y/n):");
        line(s, "Посе чего зашагали в сторону прохода справа.");
    }
    // No else is needed, since way doesn't change and the fall never returns. With 3 neither test
    // holds: the hero skips the chest and the chapter goes on to its checkpoint.
    if (way == 2) fall_into_the_hole(s);
}

void two_doors(Session& s) {
    if (ask_123(s, "В какую дверь пройти?(1-Слева/2-За шкафом):") == 1) {
        reach(s, left_of_two_doors);
        paras(s,
              {"Герой протиснулся в дверь слева и оказался в тесном проходе.",
               "Впереди зияла огромная дыра, и дна у неё видно не было."});
        const std::int32_t way = the_hole_ahead(s, "Герой...(1-Обошёл по краю/2-Перепрыгнул)");

        if (way == 1) {
            reach(s, edge_of_two_doors);
            along_the_edge(s);
            para(s, "Пройдя пару шагов слева от себя он увидел сундук,а справа проход.");
            the_chest(s, "Открыть сундук?(y/n):", "Положить флягу в инвентарь?(y/n):");
            line(s, "Вы смотрите в сторону прохода справа.");
        }
        if (way == 2) {
            // This fall is not counted; whoever lands on exactly nothing goes on.
            reach(s, uncounted_fall);
            in_colour(s, DarkRed, [&] { para(s, "Герой рискнул перепрыгнуть через тьму но, он сорвался!!!"); });
            separator(s);
            fall_on_the_stones(s);
            reach(s, fall_survived);
            newline(s);
        }
        para(s, "Осмотрев сундук герой направился к следующей комнате.");
        return;
    }

    reach(s, behind_the_wardrobe);
    paras(s,
          {"Со скрипом отодвинув шкаф в сторону, Герой обнаружил проход, вырубленный прямо в скале, снял со стены кладовки факел с зелёным пламенем и шагнул внутрь.",
           "В конце прохода брезжил свет и слышалось кудахтанье гоблинов и динохрестов.",
           "Шагов за двадцать до света он затушил факел и дальше пробирался ощупью, держась за стену."});
}

}  // namespace

void chapter2(Session& s) {
    reach(s, chapter_start);
    stage_title(s);
    goblins_on_the_road(s);
    cave_in_sight(s);
    the_sentries(s);
    look_in_the_backpack(s);

    // The same class test as in the_sentries(), and the two belong together: the door scene opens
    // with the sentries already killed by the swordsman.
    if (s.state.hero.hero_class == Swordsman) {
        rusty_door(s);
    } else {
        reach(s, torch_lit);
        para(s, "Прежде чем идти дальше, Герой зажёг факел и двинулся навстречу судьбе.");
    }

    into_the_den(s);
    if (store_room(s) == Way::LeftDoor)
        left_door(s);
    else
        two_doors(s);

    // The surviving routes all join here, while the deadly ones end in calls that don't return.
    // The number is that of the chapter to follow, one more than in the steps above.
    checkpoint(s, 3);
}
