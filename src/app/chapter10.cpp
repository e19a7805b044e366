// Chapter 10: the night crossing of the Лес Злобы. Rabbits, two kaliz, the
// ends of Гарри and Вилл, and the way out with Мол past whatever waits at the
// edge of the wood.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/items.h"

namespace {

// Leads the party through the wood as one straight run of scenes, with no question put to the
// player. What varies comes from the pack and from chance: a flask spares the hero the first
// rabbits, and two coin tosses decide who waits at the edge. The scenes must keep their order,
// since the text of each one builds on the deaths and fights before it. The battles listed add up
// to 5 enemies at the least, and to 14 without the flask and with both tosses against the hero.
const StoryStep chapter_start{10, "chapter 10 begins"};
const StoryStep green_torches{10, "the fire mixture lights the torches green"};
const StoryStep first_rabbits{10, "no flask: rabbits at the first pole"};
const StoryStep rabbit_horde{10, "a horde of rabbits on the way out"};
const StoryStep no_rabbit_horde{10, "no horde on the way out"};
const StoryStep goblin_camp{10, "the goblin camp at the edge of the wood"};
const StoryStep no_goblin_camp{10, "no goblins at the edge of the wood"};

void stage_title(Session& s) {
    colour(s, Yellow);
    line(s, "\t\t\t  <Третий этап:В лесу злобы...>");
    rest(s);
}

// The flask from the goblin halls makes for a brighter, stinkier and quieter
// start; without it the rabbits come at once.
void lighting_up(Session& s) {
    para(s, "Факелы запалили от костра, про запас приготовили ещё по паре и, стараясь не думать о плохом, один за другим шагнули в тёмный Лес.");

    if (pack_has(s, air_gas)) {
        reach(s, green_torches);
        para(s, "Герой плеснул на факелы горючей смеси из фляги, прихваченной в гоблинских чертогах, и они вспыхнули ярко-зелёным пламенем.");
        para(s, "Света от такого огня было куда больше, а вонь стояла жуткая. Зато появилась надежда, что здешние твари побрезгуют и пропустят отряд без лишнего шума. Гарри воткнул в землю первый шест и повёл всех вглубь Леса.");
        return;
    }

    reach(s, first_rabbits);
    para(s, "Пока Гарри втыкал в землю первый шест, из темноты на Героя выскочили чёрные кролики, целая стая.");
    para(s, "Чтобы твари не кинулись на остальных, Герой заорал, замахал факелом и перетянул их всех на себя.");
    battle_block(s, {EnemyKind::Rabbits, EnemyKind::Rabbits, EnemyKind::Rabbits});
    para(s, "Когда всё было кончено, некоторые из убитых кроликов прямо на глазах рассыпались белым порошком.");
    line(s, "Вы нашли немного Рльеха...");
    powder(s, 2);
    para(s, "-Откуда здесь вообще кролики? - пролепетал Вилл, не сводя глаз с белых кучек.");
    para(s, "-Подумай лучше о своих шестах, - буркнул Герой. - И шевелись, пока сюда не сбежалась вся их родня.");
}

void the_elder_kaliz(Session& s) {
    para(s, "Следующий шест воткнут в землю...");
    para(s, "Еще один...");
    para(s, "И еще один…");

    // The name is printed as a piece of its own, and the text after it starts with the full stop
    // that closes the address. Moving that stop into the first piece would put it before the name.
    print(s, "-Смотри ");
    print(s, s.state.hero.name);
    line(s, ".Что это там?-неожиданно крикнула Мол, освещая землю перед собой факелом.");

    para(s, "Там, где кончался свет, темнел размытый силуэт с горящими красными глазами.");

    // Yellow marks the entry from the Epigon, as it does for the bhut in chapter 14. It stays on
    // through all the paragraphs up to rest(), so a line added to the entry belongs before that
    // call.
    colour(s, Yellow);
    line(s, "Кализ,если судить по Эпигону. ");
    para(s, "Кализы: обитатели леса бесформенной злобы. Днём это деревья, ничем не отличимые от прочих, а ночью они оборачиваются сущим кошмаром.");
    para(s, "По словам единственного выжившего, кализ похож на человека с головой олифанта.");
    para(s, "Каждый из них опасен, как целая стая оборотней, и встречаться с ними в одиночку не рискуют даже самые отчаянные.");
    para(s, "В народе их называют ведьминым студнем.");
    rest(s);

    // The elder kaliz is met first and is the only enemy of this scene; the_voice() brings a
    // different kind, so the two cannot share one battle setup.
    battle_block(s, {EnemyKind::ElderKaliz});
}

void the_shifting_wood(Session& s) {
    para(s, "Воткнули ещё шестов пять, но их не отпускало чувство, что за ними кто-то следит.");
    para(s, "Деревья вырастали будто из ниоткуда, и местность менялась прямо на глазах: там, где минуту назад была поляна, теперь стояла чаща.");
    para(s, "Из темноты на Героя снова кинулись кролики, и он едва успел среагировать.");
    battle_block(s, {EnemyKind::Rabbits, EnemyKind::Rabbits, EnemyKind::Rabbits});
}

void the_voice(Session& s) {
    para(s, "Едва последний кролик затих, в круг света от факелов шагнул кализ.");
    para(s, "Ростом он был невелик, не выше ребёнка, и не нападал, а просто стоял и смотрел.");
    para(s, "И тут в голове у Гарри зазвучал шипящий голос.");
    para(s, "-УБЕЙ ЕГО-С-С.Я ПОМОГУ-С-С,ТОЛЬКО СКАЖИ-С-З...");
    para(s, "Гарри не раздумывал ни секунды: он тут же согласился и ткнул пальцем в Героя.");
    para(s, "В то же мгновение маленький убийца сорвался с места, но бросился не на Героя, а на самого Гарри.");
    para(s, "Он разорвал торговца в клочья быстрее, чем тот успел вскрикнуть, и сожрал всё, что от него осталось.");
    para(s, "После этого кализ вырос вдвое и замер, будто переваривал добычу.");
    para(s, "Все стояли как в трансе, не в силах пошевелить ни рукой, ни ногой, и только факелы потрескивали в тишине.");
    para(s, "Теперь шипящий голос зазвучал в голове у Вилла.");
    para(s, "-ТВОЙ ДРУГ-С-С ПОГИБ ИЗ-ЗА НИХ-С-С. УБЕЙ ИХ ВСЕХ-С-С, Я ПОМОГУ-С-С...");
    para(s, "Вилл зарыдал, размазывая слёзы по грязным щекам, и принялся умолять голос сделать это.");
    para(s, "-Убей их... Начни с неё, - всхлипнул он и дрожащим пальцем указал на Мол. Из темноты к ней тут же шагнул ещё один кализ, и Герой, сам не понимая как, заслонил её собой.");

    battle_block(s, {EnemyKind::MiddleKaliz});
}

void wills_end(Session& s) {
    // The sentence breaks at the comma and goes on after the hero's name.
    para(s, "Лишь когда от второго кализа осталось мокрое место, Герой окончательно стряхнул с себя транс, а вместе с ним очнулось и раздувшееся чудовище, сожравшее Гарри. Герой кинулся к Виллу, но опоздал: кализы, выступившие из темноты, уже рвали его на части,");
    print(s, s.state.hero.name);
    print(s, " ");
    para(s, "в бешенстве рубил тварей, уже не различая, где кализ, а где бедный Вилл, пока от незадачливого торговца не осталась лишь груда фарша.");
}

// Text only. It names the heap left by wills_end() as the sign that the two have run in a circle,
// so it cannot be moved ahead of that scene.
void the_way_out(Session& s) {
    para(s, "Герой схватил Мол за руку и, не разбирая дороги, потащил её к выходу из Леса.");
    para(s, "Но если бы всё было так просто.");
    para(s, "Минут через тридцать-сорок бега они остановились перевести дух и увидели под ногами ту самую груду фарша.");
    para(s, "Делать было нечего: они собрали оставшиеся шесты, отыскали последний воткнутый и от него двинулись прямиком прочь из этого проклятого места.");
}

// Each of the two meetings at the edge of the wood is its own toss.
void the_edge_of_the_wood(Session& s) {
    // The horde comes on 1 and the camp further down on 0. Tosses of 1 then 0 bring both, 0 then 1
    // bring neither, and equal tosses bring exactly one. Keeping a single toss in a variable for
    // both tests would always give one meeting and never both or none.
    if (coin(s) == 1) {
        reach(s, rabbit_horde);
        colour(s, LightRed);
        line(s, "Внезапно на вас напало полчище кроликов!");
        rest(s);
        battle_block(s, {EnemyKind::Rabbits, EnemyKind::Rabbits, EnemyKind::Rabbits});
    } else {
        reach(s, no_rabbit_horde);
    }

    line(s, "Подойдя к пеньку на опушке вы видите несколько мешочков порошка...");
    // Stands between the two forks and outside both, so the find at the stump does not depend on
    // either toss. It comes before the goblins, which means the hero has this powder when their
    // battle starts.
    powder(s, 2);

    if (coin(s) == 0) {
        reach(s, goblin_camp);
        colour(s, DarkGreen);
        line(s, "На опушке леса вы видете у костра несколько гоблинов и динохрестов.Они заметили вас, поднялись и готовы к бою");
        rest(s);
        // The last battle of the chapter, when it comes at all: one hobgoblin and two dinokhrests.
        // Only the checkpoint for chapter 11 follows it, with no heal() call in between.
        battle_block(s, {EnemyKind::Hobgoblin, EnemyKind::Dinokhrest, EnemyKind::Dinokhrest});
    } else {
        reach(s, no_goblin_camp);
    }
}

}  // namespace

void chapter10(Session& s) {
    reach(s, chapter_start);
    stage_title(s);
    lighting_up(s);
    the_elder_kaliz(s);
    the_shifting_wood(s);
    the_voice(s);
    wills_end(s);
    the_way_out(s);
    the_edge_of_the_wood(s);
    checkpoint(s, 11);
}
