// Chapter 1: the hero is made, learns what the charter of the Sons of Mars
// is worth, gets robbed, strikes a deal with the hunter and meets an old
// schoolmate at the city gate.

#include "app/chapters.h"
#include "app/narration.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"

namespace {

// Every step carries 1 as its first value, the number of this chapter, and is handed to reach()
// from one place only, at the head of the branch its text describes. A single playthrough
// therefore reaches just some of them: one of the three arming steps, one reading step, and either
// executed or offer_declined at the gate.
const StoryStep chapter_start{1, "chapter 1 begins"};
const StoryStep rogue_armed{1, "the rogue starts with a dagger"};
const StoryStep sword_armed{1, "the swordsman and the fishman start with a sword"};
const StoryStep unarmed{1, "the tramp and the creator start with nothing"};
const StoryStep fast_reading{1, "fast reading chosen"};
const StoryStep smooth_reading{1, "smooth reading chosen"};
const StoryStep tavern_way_home{1, "the swordsman's way home from the tavern"};
const StoryStep fishing_way_home{1, "the rogue's way home from his night's fishing"};
const StoryStep rogue_creditors{1, "the rogue meets his creditors"};
const StoryStep hopeless_fight{1, "the hopeless fight with the hobgoblins"};
const StoryStep flask_picked_up{1, "the empty flask into the backpack"};
const StoryStep flask_thrown_away{1, "the empty flask thrown away"};
const StoryStep empty_stash{1, "the rogue's empty stash"};
const StoryStep hunters_bag{1, "the hunter's bag of powder for the rogue"};
const StoryStep bags_shown{1, "the swordsman shows the hunter the bags"};
const StoryStep executed{1, "executed for forged charters"};
const StoryStep offer_declined{1, "the guard's offer declined"};

// Clears the screen before printing, so it has to run ahead of everything the chapter wants the
// player to see.
void stage_title(Session& s) {
    clear_screen(s);
    newline(s);
    title3(s, " <Первый этап:Начало пути...>");
}

// The weapon the hero's trade starts him with.
void class_weapon(Session& s) {
    // Needs hero_class already set, so make_hero() has to come first.
    switch (s.state.hero.hero_class) {
    case Rogue:
        reach(s, rogue_armed);
        equip(s, Dagger);
        break;
    case Swordsman:
    case Fishman:
        reach(s, sword_armed);
        equip(s, Sword);
        break;
    // Takes every class without a case above, an unknown value included; nothing is equipped here.
    default: reach(s, unarmed); break;
    }
}

// Prints the state as it stands at the call. Called before class_weapon(), it would list the
// equipment without the starting weapon.
void hero_sheet(Session& s) {
    coloured_line(s, DarkCyan, "Cтаты героя:");  // the first letter is the Latin C
    show_hero(s);
    newline(s);

    coloured_line(s, DarkCyan, "Екипировка:");
    show_equipment(s);
    newline(s);

    coloured_line(s, DarkCyan, "Доп.Инвентарь:");
    show_extra(s);
    newline(s);
}

void death_warning(Session& s) {
    coloured_line(s, LightRed,
                  "ПОСЛЕ СМЕРТИ ИГРА АВТОМАТИЧЕСКИ ЗАКРЫВАЕТСЯ И ВАМ НУЖНО ЗАЙТИ ЗАНОВО И ЗАГРУЗИТСЯ С СОХРАНЕНИЯ...");
}

// 1 reads fast; 0 and every other answer read smoothly.
void reading_mode(Session& s) {
    print(s, "Будете ускоренно(1) читать или в плавно(0)?");
    // The comparison reduces the typed number to yes or no, so an answer of 7 or -1 counts as
    // smooth reading and is never stored as typed.
    s.state.hero.reading_mode = answer_number(s, ReadKind::ReadingMode) == 1;
    reach(s, s.state.hero.reading_mode ? fast_reading : smooth_reading);
    // Saved at once, apart from the chapter checkpoint, so the choice is on file even if the hero
    // is executed at the gate and the checkpoint is never reached. Only 1 or 0 is ever passed.
    save_text(s.store, s.state.hero.reading_mode ? 1 : 0);
}

void the_charter(Session& s) {
    paras(s,
          {"Грамота Сынов Марса - вещь поистине чудесная: она открывает перед владельцем такие возможности, о которых простой смертный и мечтать не смеет. С ней-то и связана вся эта история.",
           "На Материке грамота служит паспортом. В ней записано, кто ты такой, какие у тебя заслуги перед школой и в какие передряги ты успел вляпаться.",
           "Раньше заслужить её можно было только одним способом - годами глотать пыль и получать тумаки в школе Сынов Марса. Но это раньше,сейчас есть и другие способы..."});
    newline(s);
}

// Only two classes have a text here; for the others the function prints nothing and the story goes
// straight on to the robbery.
void the_way_home(Session& s) {
    if (s.state.hero.hero_class == Swordsman) {
        reach(s, tavern_way_home);
        para(s, Traktir1_o);
    }
    if (s.state.hero.hero_class == Rogue) {
        reach(s, fishing_way_home);
        para(s, City2_o);
    }
}

// The rogue owes money to the wrong people.
void creditors(Session& s) {
    reach(s, rogue_creditors);
    print(s, "-А вот и ты,");
    line(s, s.state.hero.name);
    para(s, "Самый жирный из хобгоблинов шагнул вперёд и прохрипел: «Ты задолжал нашему хозяину, приятель. А твой схрон мы давно вскрыли, так что всё твоё барахло теперь наше».");
    // One sentence built from three calls so that the name can stand in the middle. The blank
    // after the first word and the one that opens the last piece keep the name apart from its
    // neighbours.
    print(s, "И ");
    print(s, s.state.hero.name);
    line(s, " помчал со всех ног проверять свой схрон под правой стороной моста");
}

// Everyone else gets a beating he cannot win.
void ambush(Session& s) {
    reach(s, hopeless_fight);
    separator(s);
    beaten(s, LostFight::Hobgoblins);
    newline(s);
    separator(s);
    para(s, "Драка вышла недолгой. Герой рухнул на землю, но не помер, а хобгоблины обобрали его до нитки и с гоготом умчались в сторону своих пещер.");
}

void swordsman_comes_to(Session& s) {
    paras(s,
          {"Очнувшись, Герой долго тёр гудящую башку, пока до него не дошло: его ограбили, и ограбили подчистую.",
           "Обшаривая всё вокруг, он наткнулся на пустую медную флягу из-под горючей смеси. Фляга была замотана в тряпьё и воняла гоблинами так, что слезились глаза.",
           "Рядом валялась и пара маленьких мешочков с надписью «Р`льех». Видно, хобгоблины так спешили, что растеряли свои запасы."});
    // Stands outside the question below: the answer decides only about the flask, and a swordsman
    // who refuses it still gets the powder.
    powder(s, 2);
    // Only 'y' puts the flask into the backpack; anything else returned counts as throwing it
    // away.
    if (ask_yn(s, "Положить в инвентарь?(y/n):") == 'y') {
        reach(s, flask_picked_up);
        pack_add(s, Empty_Flask);
    } else {
        reach(s, flask_thrown_away);
        line(s, "Вы выбросили тот мусор который подняли.");
    }
    para(s, "После недолгих роздумий Герой отправился к знакомому следотыпу...");
}

void rogue_empty_stash(Session& s) {
    reach(s, empty_stash);
    paras(s,
          {"Герой добежал до моста и сунулся в свой схрон. Пусто: вместе с добром у него украли всю жизнь, все годы честного воровского труда.",
           "Изрыгая такие проклятия, что покраснели бы даже портовые шлюхи, он поплёлся в ближайшую охотничью лавку."});
}

// Tests the class again rather than being part of creditors() or ambush(), because ambush() serves
// several classes and only the swordsman has a scene of his own after it. The rest go directly to
// the hunter.
void after_the_robbery(Session& s) {
    if (s.state.hero.hero_class == Swordsman) swordsman_comes_to(s);
    if (s.state.hero.hero_class == Rogue) rogue_empty_stash(s);
}

void hunter_shop(Session& s) {
    para(s, "Скрипнула дверь лавки, и охотник-торговец, не отрываясь от шкуры, которую скоблил, бодро поприветствовал покупателя: «О, какие люди! Заходи, не стесняйся».");
    newline(s);

    para(s, "Герой ответил на приветствие с такой кислой рожей, будто только что сжевал лимон вместе с кожурой.");
    key(s);

    para(s, "-Чего такой хмурый? Помер кто или опять все деньги на девок спустил? - заржал лавочник, очень довольный своей шуткой.");
    newline(s);

    para(s, "-Да,нет.Меня ограбили,ничего серьезного.Ты мне поможешь?-с надеждой спросил ");
    print(s, s.state.hero.name);
    line(s, ".");
    key(s);

    paras(s,
          {"-А мне с этого что будет? - Охотник прищурился, почёсывая бороду.",
           "-Надо найти пещеру гоблинов возле города, - почти грубо отрезал Герой. - Остальное тебя не касается."});
    key(s);

    paras(s,
          {"-Помогу, если принесёшь мне полную гоблинскую флягу. - Охотник ухмыльнулся.",
           "-Какую ещё флягу? - не понял Герой, тупо уставившись на торговца.",
           "-С горючей смесью, дубина! Гоблины таскают её с собой или держат у себя в чертогах, а мне она позарез нужна.",
           "-Ладно, договорились, - нехотя буркнул Герой. - Куда идти-то?",
           "После этого малоприятного разговора охотник рассказал о пещере неподалёку от города, нацарапал на клочке кожи карту и растолковал дорогу."});
}

void the_powder(Session& s) {
    if (s.state.hero.hero_class == Rogue) {
        reach(s, hunters_bag);
        powder(s, 2);
        paras(s,
              {"Вдобавок охотник сунул Герою небольшой мешочек. Заглянув внутрь, тот обнаружил какой-то порошок.",
               "-Я этой дурью не балуюсь, - брезгливо сказал Герой, но мешочек всё-таки спрятал."});
        separator(s);
    }
    if (s.state.hero.hero_class == Swordsman) {
        reach(s, bags_shown);
        para(s, "Герой выложил на прилавок мешочки, подобранные там, где его ограбили, и спросил: «А это что за дрянь?»");
    }

    paras(s,
          {"Охотник поморщился: «Раз уж идёшь к гоблинам, знай про их порошок, Р`льех. Гадость редкостная, но полезная». И, загибая пальцы, пояснил:",
           "-Для кого-то наркотик,для кого-то яд,для кого-то средство последнего шанса(+HP).",
           "Помолчав, он добавил: «Гоблины намешивают туда все травы и грибы, какие под руку попадутся, так что лучше не спрашивай, из чего он сделан»."});
    key(s);
    separator(s);
}

[[noreturn]] void execution(Session& s) {
    reach(s, executed);
    paras(s,
          {"-Вот и славно! - Стражник обрадовался и повёл Героя в самую глубь города, петляя по вонючим переулкам.",
           "Сворачивая в тёмную подворотню, он подмигнул: «Тебя там ждёт приятный сюрприз»."});
    in_colour(s, LightRed, [&] {
        paras(s,
              {"В подворотне уже ждали 9-12 стражников во всей амуниции.Схватили виновного,по их мнению,и предъявили:",
               "-Вы обвиняетесь в подделке грамот Сынов Марса.За это преступление тебя ждет казнь! "});
    });

    death_banner(s, "В тот же день Героя казнили,всему городу на показ...");
    tab4(s);
    death_banner(s, "Попробуй снова.");
    death(s, "executed for forged charters");
}

void city_gate(Session& s) {
    paras(s,
          {"С тем немногим, что у него осталось, Герой отправился на первое в своей жизни по-настоящему опасное дело.",
           "Едва он вышел за городские ворота, как его окликнул стражник, знакомый ещё по школе."});
    separator(s);

    paras(s,
          {"-Сколько лет, сколько зим! - Старый приятель радостно хлопнул Героя по плечу, едва не усадив его на задницу.",
           "Он торопился и изо всех сил пытался отвертеться от разговора: кивал, мычал и пятился к дороге."});
    key(s);

    paras(s,
          {"-Что, грамоту свою потерял? - с ухмылкой спросил стражник.",
           "Герой вытаращил глаза: он и правда её потерял. Откуда этот хмырь знает?"});
    newline(s);

    // The offer is asked in cyan right to the end of the dashes.
    in_colour(s, DarkCyan, [&] {
        para(s, "-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):");
        separator(s);
    });
    if (answer_yn(s) == 'y') execution(s);

    reach(s, offer_declined);
    para(s, "-Ах,ну и ладно.Всё не мешай мне работать,увидимся!- он ‘дружески’ оттолкнул Вас от себя. Герой в недоумении продолжил свой путь...");
}

}  // namespace

// The order matters: make_hero() supplies the class and name that the later scenes branch on and
// print. A swordsman, for example, gets the sword, the tavern text, the ambush, the powder and
// flask, then shows his bags; a rogue gets the dagger, the fishing text, the creditors, the empty
// stash, then the hunter's bag.
void chapter1(Session& s) {
    reach(s, chapter_start);
    stage_title(s);
    make_hero(s);
    class_weapon(s);
    hero_sheet(s);
    death_warning(s);
    reading_mode(s);

    the_charter(s);
    the_way_home(s);
    // Only the rogue escapes the beating; the swordsman, the fishman, the tramp and the creator
    // all take the else branch.
    if (s.state.hero.hero_class == Rogue)
        creditors(s);
    else
        ambush(s);
    after_the_robbery(s);
    separator(s);

    hunter_shop(s);
    the_powder(s);
    city_gate(s);

    // The number is the chapter to resume at, not the one just finished, so a later load starts
    // with chapter 2. The call waits for a key, then writes the hero, backpack, equipment and
    // extra inventory in one go, so all changes to them must be made before it.
    checkpoint(s, 2);
}
