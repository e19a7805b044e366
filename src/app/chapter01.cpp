// Chapter 1: the hero is made, learns what the charter of the Sons of Mars
// is worth, gets robbed, strikes a deal with the hunter and meets an old
// schoolmate at the city gate.

#include <optional>

#include "app/chapters.h"
#include "app/narration.h"
#include "app/script.h"
#include "combat/encounters.h"
#include "console/colors.h"
#include "console/input.h"
#include "console/paced.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "hero/hero.h"
#include "hero/items.h"
#include "save/save_files.h"

namespace {

void stage_title(Session& s) {
    screen_clear(s.con);
    newline(s);
    colour(s, Yellow);
    tabulation3(s.con);
    line(s, " <Первый этап:Начало пути...>");
    rest(s);
}

// The weapon the hero's trade starts him with.
void class_weapon(Session& s) {
    switch (s.state.hero.hero_class) {
    case Rogue: equip(s, Dagger); break;
    case Swordsman:
    case Fishman: equip(s, Sword); break;
    default: break;
    }
}

void hero_sheet(Session& s) {
    colour(s, DarkCyan);
    line(s, "Cтаты героя:");  // the C is a Latin one, as it always was
    rest(s);
    s.state.hero.show(s.con);
    newline(s);

    colour(s, DarkCyan);
    line(s, "Екипировка:");
    rest(s);
    s.state.equipment->show_eqip(s.con);
    newline(s);

    colour(s, DarkCyan);
    line(s, "Доп.Инвентарь:");
    rest(s);
    s.state.extra->show_dop_invent(s.con);
    newline(s);
}

void death_warning(Session& s) {
    colour(s, LightRed);
    line(s, "ПОСЛЕ СМЕРТИ ИГРА АВТОМАТИЧЕСКИ ЗАКРЫВАЕТСЯ И ВАМ НУЖНО ЗАЙТИ ЗАНОВО И ЗАГРУЗИТСЯ С СОХРАНЕНИЯ...");
    rest(s);
}

// 1 reads fast; 0 and every other answer read smoothly.
void reading_mode(Session& s) {
    print(s, "Будете ускоренно(1) читать или в плавно(0)?");
    const std::optional<int> answer = read_number_or_drop_line(s.con, ReadKind::ReadingMode);
    s.state.hero.reading_mode = answer == 1;
    save_text(s.store, s.state.hero.reading_mode ? 1 : 0);
}

void the_charter(Session& s) {
    paras(s,
          {"Грамота Сынов Марса - вещь поистине чудесная: она открывает перед владельцем такие возможности, о которых простой смертный и мечтать не смеет. С ней-то и связана вся эта история.",
           "На Материке грамота служит паспортом. В ней записано, кто ты такой, какие у тебя заслуги перед школой и в какие передряги ты успел вляпаться.",
           "Раньше заслужить её можно было только одним способом - годами глотать пыль и получать тумаки в школе Сынов Марса. Но это раньше,сейчас есть и другие способы..."});
    newline(s);
}

void the_way_home(Session& s) {
    if (s.state.hero.hero_class == Swordsman) para(s, Traktir1_o);
    if (s.state.hero.hero_class == Rogue) para(s, City2_o);
}

// The rogue owes money to the wrong people.
void creditors(Session& s) {
    print(s, "-А вот и ты,");
    line(s, s.state.hero.name);
    para(s, "Самый жирный из хобгоблинов шагнул вперёд и прохрипел: «Ты задолжал нашему хозяину, приятель. А твой схрон мы давно вскрыли, так что всё твоё барахло теперь наше».");
    print(s, "И ");
    print(s, s.state.hero.name);
    line(s, " помчал со всех ног проверять свой схрон под правой стороной моста");
}

// Everyone else gets a beating he cannot win.
void ambush(Session& s) {
    separator(s);
    fight_lose(s, s.state.hero, 1);
    newline(s);
    separator(s);
    para(s, "Драка вышла недолгой. Герой рухнул на землю, но не помер, а хобгоблины обобрали его до нитки и с гоготом умчались в сторону своих пещер.");
}

void swordsman_comes_to(Session& s) {
    paras(s,
          {"Очнувшись, Герой долго тёр гудящую башку, пока до него не дошло: его ограбили, и ограбили подчистую.",
           "Обшаривая всё вокруг, он наткнулся на пустую медную флягу из-под горючей смеси. Фляга была замотана в тряпьё и воняла гоблинами так, что слезились глаза.",
           "Рядом валялась и пара маленьких мешочков с надписью «Р`льех». Видно, хобгоблины так спешили, что растеряли свои запасы."});
    powder(s, 2);
    if (ask_yn(s, "Положить в инвентарь?(y/n):") == 'y')
        pack_add(s, Empty_Flask);
    else
        line(s, "Вы выбросили тот мусор который подняли.");
    para(s, "После недолгих роздумий Герой отправился к знакомому следотыпу...");
}

void rogue_empty_stash(Session& s) {
    paras(s,
          {"Герой добежал до моста и сунулся в свой схрон. Пусто: вместе с добром у него украли всю жизнь, все годы честного воровского труда.",
           "Изрыгая такие проклятия, что покраснели бы даже портовые шлюхи, он поплёлся в ближайшую охотничью лавку."});
}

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
          {"-А мне с этого что будет? - прищурился охотник, почёсывая бороду.",
           "-Надо найти пещеру гоблинов возле города, - почти грубо отрезал Герой. - Остальное тебя не касается."});
    key(s);

    paras(s,
          {"-Помогу, если принесёшь мне полную гоблинскую флягу, - ухмыльнулся охотник.",
           "-Какую ещё флягу? - не понял Герой, тупо уставившись на торговца.",
           "-С горючей смесью, дубина! Гоблины таскают её с собой или держат у себя в чертогах, а мне она позарез нужна.",
           "-Ладно, договорились, - нехотя буркнул Герой. - Куда идти-то?",
           "После этого малоприятного разговора охотник рассказал о пещере неподалёку от города, нацарапал на клочке кожи карту и растолковал дорогу."});
}

void the_powder(Session& s) {
    if (s.state.hero.hero_class == Rogue) {
        powder(s, 2);
        paras(s,
              {"Вдобавок охотник сунул Герою небольшой мешочек. Заглянув внутрь, тот обнаружил какой-то порошок.",
               "-Я этой дурью не балуюсь, - брезгливо сказал Герой, но мешочек всё-таки спрятал."});
        separator(s);
    }
    if (s.state.hero.hero_class == Swordsman)
        para(s, "Герой выложил на прилавок мешочки, подобранные по дороге, и спросил: «А это что за дрянь?»");

    paras(s,
          {"Охотник поморщился: «Раз уж идёшь к гоблинам, знай про их порошок, Р`льех. Гадость редкостная, но полезная». И, загибая пальцы, пояснил:",
           "-Для кого-то наркотик,для кого-то яд,для кого-то средство последнего шанса(+HP).",
           "Помолчав, он добавил: «Гоблины намешивают туда все травы и грибы, какие под руку попадутся, так что лучше не спрашивай, из чего он сделан»."});
    key(s);
    separator(s);
}

[[noreturn]] void execution(Session& s) {
    paras(s,
          {"-Вот и славно! - обрадовался стражник и повёл Героя в самую глубь города, петляя по вонючим переулкам.",
           "Сворачивая в тёмную подворотню, он подмигнул: «Тебя там ждёт приятный сюрприз»."});
    colour(s, LightRed);
    paras(s,
          {"В подворотне уже ждали 9-12 стражников во всей амуниции.Схватили виновного,по их мнению,и предъявили:",
           "-Вы обвиняетесь в подделке грамот Сынов Марса.За это преступление тебя ждет казнь! "});
    rest(s);

    colour(s, Black, LightRed);
    line(s, "В тот же день Героя казнили,всему городу на показ...");
    rest(s);
    tabulation4(s.con);
    colour(s, Black, LightRed);
    line(s, "Попробуй снова.");
    rest(s);
    death(s, "executed for forged charters");
}

void city_gate(Session& s) {
    paras(s,
          {"С тем немногим, что у него осталось, Герой отправился на первое в своей жизни по-настоящему опасное дело.",
           "Едва он вышел за городские ворота, как его окликнул стражник, знакомый ещё по школе."});
    separator(s);

    paras(s,
          {"-Сколько лет, сколько зим! - Старый приятель радостно хлопнул Героя по плечу так, что тот чуть не сел на задницу.",
           "Герой торопился и изо всех сил пытался отвертеться от разговора: кивал, мычал и пятился к дороге."});
    key(s);

    paras(s,
          {"-Что, грамоту свою потерял? - с ухмылкой спросил стражник.",
           "Герой вытаращил глаза: он и правда её потерял. Откуда этот хмырь знает?"});
    newline(s);

    // The offer is asked in cyan right to the end of the dashes.
    colour(s, DarkCyan);
    para(s, "-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):");
    separator(s);
    rest(s);
    s.state.last_answer = Valid_y_n(s.con);
    if (s.state.last_answer == 'y') execution(s);

    para(s, "-Ах,ну и ладно.Всё не мешай мне работать,увидимся!- он ‘дружески’ оттолкнул Вас от себя. Герой в недоумении продолжил свой путь...");
}

}  // namespace

void chapter1(Session& s) {
    stage_title(s);
    s.state.hero.setData(s.con);
    class_weapon(s);
    hero_sheet(s);
    death_warning(s);
    reading_mode(s);

    the_charter(s);
    the_way_home(s);
    if (s.state.hero.hero_class == Rogue)
        creditors(s);
    else
        ambush(s);
    after_the_robbery(s);
    separator(s);

    hunter_shop(s);
    the_powder(s);
    city_gate(s);

    checkpoint(s, 2);
}
