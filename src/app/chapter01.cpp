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

void stage_title() {
    screen_clear();
    newline();
    colour(Yellow);
    tabulation3();
    line(" <Первый этап:Начало пути...>");
    rest();
}

// The weapon the hero's trade starts him with.
void class_weapon(GameState& state) {
    switch (state.hero.hero_class) {
    case Rogue: state.equipment->push_id(state.equipment->kol_zapol(), Dagger); break;
    case Swordsman:
    case Fishman: state.equipment->push_id(state.equipment->kol_zapol(), Sword); break;
    default: break;
    }
}

void hero_sheet(GameState& state) {
    colour(DarkCyan);
    line("Cтаты героя:");  // the C is a Latin one, as it always was
    rest();
    state.hero.show();
    newline();

    colour(DarkCyan);
    line("Екипировка:");
    rest();
    state.equipment->show_eqip();
    newline();

    colour(DarkCyan);
    line("Доп.Инвентарь:");
    rest();
    state.extra->show_dop_invent();
    newline();
}

void death_warning() {
    colour(LightRed);
    line("ПОСЛЕ СМЕРТИ ИГРА АВТОМАТИЧЕСКИ ЗАКРЫВАЕТСЯ И ВАМ НУЖНО ЗАЙТИ ЗАНОВО И ЗАГРУЗИТСЯ С "
         "СОХРАНЕНИЯ...");
    rest();
}

// 1 reads fast; 0 and every other answer read smoothly.
void reading_mode(GameState& state) {
    print("Будете ускоренно(1) читать или в плавно(0)?");
    const std::optional<int> answer = read_number_or_drop_line();
    state.hero.reading_mode = answer == 1;
    save_text(state.hero.reading_mode ? 1 : 0);
}

void the_charter(GameState& state) {
    paras(state,
          {"Грамота Сынов Марса - вещь поистине чудесная: она открывает перед владельцем такие "
           "возможности, о которых простой смертный и мечтать не смеет. С ней-то и связана вся "
           "эта история.",
           "На Материке грамота служит паспортом. В ней записано, кто ты такой, какие у тебя "
           "заслуги перед школой и в какие передряги ты успел вляпаться.",
           "Раньше заслужить её можно было только одним способом - годами потеть на обучении в "
           "школе Сынов Марса. Но это раньше,сейчас есть и другие способы..."});
    newline();
}

void the_way_home(GameState& state) {
    if (state.hero.hero_class == Swordsman) para(state, Traktir1_o);
    if (state.hero.hero_class == Rogue) para(state, City2_o);
}

// The rogue owes money to the wrong people.
void creditors(GameState& state) {
    print("-А вот и ты,");
    line(state.hero.name);
    para(state,
         "-Ты задолжал нашему боссу, приятель, - прохрипел самый жирный из хобгоблинов. - А твой "
         "схрон мы давно вскрыли, так что всё твоё барахло теперь наше.");
    print("И ");
    print(state.hero.name);
    line(" помчал со всех ног проверять свой схрон под правой стороной моста");
}

// Everyone else gets a beating he cannot win.
void ambush(GameState& state) {
    Punk();
    fight_lose(state.hero, 1);
    newline();
    Punk();
    para(state,
         "Драка вышла недолгой. Герой рухнул на землю, но не помер, а хобгоблины обчистили его "
         "до последней ценной мелочи и с гоготом умчались в сторону своих пещер.");
}

void swordsman_comes_to(GameState& state) {
    paras(state,
          {"Очнувшись, Герой долго тёр гудящую башку, пока до него не дошло: его ограбили, и "
           "ограбили подчистую.",
           "Обшаривая всё вокруг, он наткнулся на пустую медную флягу из-под горючей смеси. "
           "Фляга была замотана в тряпьё и воняла гоблинами так, что слезились глаза.",
           "Рядом валялась и пара маленьких мешочков с надписью «Р`льех». Видно, хобгоблины так "
           "спешили, что растеряли свои запасы."});
    powder(state, 2);
    if (ask_yn(state, "Положить в инвентарь?(y/n):") == 'y')
        pack_add(state, Empty_Flask);
    else
        line("Вы выбросили тот мусор который подняли.");
    para(state, "После недолгих роздумий Герой отправился к знакомому следотыпу...");
}

void rogue_empty_stash(GameState& state) {
    paras(state,
          {"Герой добежал до моста и сунулся в свой схрон. Пусто: вместе с добром у него украли "
           "всю его жизнь, все годы честного воровского труда.",
           "Изрыгая такие проклятия, что покраснели бы даже портовые шлюхи, он поплёлся к "
           "ближайшему охотнику."});
}

void after_the_robbery(GameState& state) {
    if (state.hero.hero_class == Swordsman) swordsman_comes_to(state);
    if (state.hero.hero_class == Rogue) rogue_empty_stash(state);
}

void hunter_shop(GameState& state) {
    para(state,
         "Скрипнула дверь лавки, и охотник-торговец, не отрываясь от шкуры, которую скоблил, "
         "бодро поприветствовал покупателя: -О, какие люди! Заходи, не стесняйся.");
    newline();

    para(state,
         "Герой ответил на приветствие с такой кислой рожей, будто только что сжевал лимон "
         "вместе с кожурой.");
    key();

    para(state,
         "-Чего такой хмурый? Помер кто или опять все деньги на девок спустил? - заржал "
         "лавочник, очень довольный своей шуткой.");
    newline();

    para(state, "-Да,нет.Меня ограбили,ничего серьезного.Ты мне поможешь?-с надеждой спросил ");
    print(state.hero.name);
    line(".");
    key();

    paras(state,
          {"-А мне с этого что будет? - прищурился охотник, почёсывая бороду.",
           "-Надо найти пещеру гоблинов возле города, - почти грубо отрезал Герой. - Остальное "
           "тебя не касается."});
    key();

    paras(state,
          {"-Помогу, если принесёшь мне полную гоблинскую флягу, - ухмыльнулся охотник.",
           "-Какую ещё флягу? - не понял Герой, тупо уставившись на торговца.",
           "-С горючей смесью, дубина! Гоблины таскают её с собой или держат у себя в чертогах, "
           "а мне она позарез нужна.",
           "-Ладно, договорились, - нехотя буркнул Герой. - Куда идти-то?",
           "После этого малоприятного разговора охотник рассказал о пещере неподалёку от города, "
           "нацарапал на клочке кожи карту и растолковал дорогу."});
}

void the_powder(GameState& state) {
    if (state.hero.hero_class == Rogue) {
        powder(state, 2);
        paras(state,
              {"Напоследок охотник сунул Герою небольшой мешочек. Заглянув внутрь, тот обнаружил "
               "какой-то порошок.",
               "-Я этой дурью не балуюсь, - брезгливо сказал Герой, но мешочек всё-таки спрятал."});
        Punk();
    }
    if (state.hero.hero_class == Swordsman)
        para(state,
             "Герой выложил на прилавок мешочки, подобранные по дороге, и спросил: -А это что "
             "за дрянь?");

    paras(state,
          {"-Это гоблинский порошок, Р`льех, - поморщился охотник. - Гадость редкостная, но "
           "полезная, и на каждого действует по-своему.",
           "-Для кого-то наркотик,для кого-то яд,для кого-то средство последнего шанса(+HP).",
           "-Гоблины мешают в него все травы и грибы, какие под руку попадутся, так что лучше "
           "не спрашивай, из чего он сделан."});
    key();
    Punk();
}

[[noreturn]] void execution(GameState& state) {
    paras(state,
          {"-Вот и славно! - обрадовался стражник и повёл Героя в самую глубь города, петляя по "
           "вонючим переулкам.",
           "-Тебя там ждёт приятный сюрприз, - подмигнул он, сворачивая в тёмную подворотню."});
    colour(LightRed);
    paras(state,
          {"В подворотне уже ждали 9-12 стражников во всей амуниции.Схватили виновного,по их "
           "мнению,и предъявили:",
           "-Вы обвиняетесь в подделке грамот Сынов Марса.За это преступление тебя ждет казнь! "});
    rest();

    colour(Black, LightRed);
    line("В тот же день Героя казнили,всему городу на показ...");
    rest();
    tabulation4();
    colour(Black, LightRed);
    line("Попробуй снова.");
    rest();
    death();
}

void city_gate(GameState& state) {
    paras(state,
          {"С тем немногим, что оставила ему потасовка, Герой отправился в первую в своей жизни "
           "по-настоящему опасную вылазку.",
           "Едва он вышел за городские ворота, как его окликнул стражник, знакомый ещё по "
           "Школе."});
    Punk();

    paras(state,
          {"-Сколько лет, сколько зим! - старый приятель радостно хлопнул Героя по плечу так, что "
           "тот чуть не сел на задницу.",
           "Герой торопился и изо всех сил пытался отвертеться от разговора: кивал, мычал и "
           "пятился к дороге."});
    key();

    paras(state,
          {"-Что, грамоту свою потерял? - с ухмылкой спросил стражник.",
           "Герой вытаращил глаза: он и правда её потерял. Откуда этот хмырь знает?"});
    newline();

    // The offer is asked in cyan right to the end of the dashes.
    colour(DarkCyan);
    para(state, "-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):");
    Punk();
    rest();
    state.last_answer = Valid_y_n();
    if (state.last_answer == 'y') execution(state);

    para(state,
         "-Ах,ну и ладно.Всё не мешай мне работать,увидимся!- он ‘дружески’ оттолкнул Вас от "
         "себя. Герой в недоумении продолжил свой путь...");
}

}  // namespace

void chapter1(GameState& state) {
    stage_title();
    state.hero.setData();
    class_weapon(state);
    hero_sheet(state);
    death_warning();
    reading_mode(state);

    the_charter(state);
    the_way_home(state);
    if (state.hero.hero_class == Rogue)
        creditors(state);
    else
        ambush(state);
    after_the_robbery(state);
    Punk();

    hunter_shop(state);
    the_powder(state);
    city_gate(state);

    checkpoint(state, 2);
}
