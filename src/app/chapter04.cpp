// Chapter 4: the goblin archive and its frightened bukhalts. The hero may
// cut them down, strike a deal for their book, or turn his back on them.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "console/paced.h"
#include "console/prompts.h"
#include "hero/items.h"

namespace {

void dark_corridor(GameState& state) {
    Punk();
    para(state, "Шаг...");
    newline();
    para(state, "Ещё шаг...");
    newline();
    para(state, "Ещё пару шагов...");
    para(state,
         "Тёмный коридор тянулся целую вечность, факел чадил и норовил погаснуть. Наконец "
         "коридор вывел героя в странную комнату.");
    key();
}

void the_archive(GameState& state) {
    para(state,
         "Странность её была в том, что за столами, заваленными кипами бумаг, сидели гоблины. "
         "Не жрали, не дрались, а шуршали бумажками, словно писари в ратуше.");
    colour(Yellow);
    line("НЕКОЕ ПОДОБИЕ АРХИВА");
    rest();
}

void the_greeting(GameState& state) {
    paras(state,
          {"Гоблины в испуге уставились на распахнутую дверь. Кто-то выронил перо, кто-то "
           "тихонько полез под стол. Ни один из них не был вооружён, и выглядели они "
           "безобиднее дохлой курицы.",
           "Самый седой из них встал из-за стола:"});
    key();
    paras(state,
          {"-З-з-здравствуйте, д-добрый г-господин... Ч-чем м-можем с-служить?",
           "-Заткнись, бумажная крыса! - рявкнул герой. - Я таких, как ты, сегодня уже целую "
           "столовую нашинковал.",
           "-Умоляю, не убивайте нас! - пролепетал перепуганный бухалт. - Мы простые "
           "счетоводы, мы никому зла не делаем!"});
}

void needless_victims(GameState& state) {
    battle_block(state, {6, 6, 6, 6, 6, 6});
    colour(Black, LightRed);
    print("Абсолютно ненужные жертвы на пути героя.");
    colour(Yellow);
    newline();
    print("НО КОМУ-ТО ПОКАЗАЛОСЬ ЧТО ОНИ НУЖНЫ!!!");
    rest();
    newline();
}

void the_book(GameState& state) {
    paras(state,
          {"-Я ищу вещь, которую ваша гоблинская братия у меня стащила, - процедил герой. - "
           "Вернёте, и, может быть, я оставлю вас в живых.",
           "-Мы ничего не крали, господин, мы только с бумагами работаем! - затараторил "
           "гоблин. - Но мы можем выкупить наши жизни.",
           "-И что же такие твари, как вы, могут мне предложить? - хмыкнул герой.",
           "-Мы как раз закончили составлять одну книгу, - сказал гоблин и с поклоном "
           "протянул её герою."});

    colour(Grey);
    para(state,
         "Герой открыл книгу и увидел список всех чудищ Материка, пару карт и уйму "
         "занятных историй. Написано было толково, хоть и с кляксами.");
    rest();

    paras(state,
          {"-Поверьте, господин, эта книга вам ещё не раз пригодится, - настаивал старый "
           "гоблин, теребя бороду.",
           "-Но нам нужно быть уверенными, что вы сдержите своё слово."});
}

std::int32_t the_deal(GameState& state) {
    Punk();
    colour(DarkCyan);
    line("1)Дать мечь,забрать книгу и пойти дальше.");
    line("2)Забрать книгу,убить всех и проверить содержимое сундуков.");
    line("3)Отказаться от сделки и просто пройти дальше.");
    rest();
    state.last_menu = Valid_123();
    return state.last_menu;
}

// The sword goes to the old goblin in the story only: the class weapon stays
// in the equipment, and only a sword lying in the backpack would be taken.
void sword_for_the_book(GameState& state) {
    para(state, "Герой протянул меч старому гоблину,выхватил книгу и пошёл в следущую комнату");
    pack_remove(state, Sword);
    pack_add(state, Epigon);
}

void genocide(GameState& state) {
    para(state, "Херой медленно достал меч из ножен...");
    colour(DarkGreen, LightRed);
    line("И НАЧАЛ ГЕНОЦИД!");
    rest();
    battle_block(state, {6, 6, 6, 6, 6, 6});

    para(state,
         "Когда с гоблинорубкой было покончено, герой вытер клинок о чью-то мантию и заметил в "
         "углу большой сундук, окованный железом.");
    print("Возможно там грамоты, нужно его открыть...");
    print("Открыв сундук герой видит:");
    colour(Yellow);
    line("пачку грамот,какую-то старую книгу под названием Епигон,много договоров "
         "купли-продажи и пачку странных бумаг с изображением какого-то идола.");
    rest();
    // The chest is looked at, not emptied: nothing goes into the backpack.
    para(state,
         "Перебирая грамоты, герой наткнулся на свою собственную, но имя в ней было "
         "зачёркнуто, а сверху чьей-то корявой рукой выведено: Хёрк Метатель.");
}

[[noreturn]] void paper_knife(GameState& state) {
    colour(LightRed);
    paras(state,
          {"По дороге в следующую комнату острая боль в боку заставила героя остановиться.",
           "Это старый гоблин ВОНЗИЛ ему под доспех свой нож для бумаг.",
           "Остальные бухалты последовали его примеру, и до следующей комнаты герой так и не "
           "дошёл."});
    rest();
    death();
}

}  // namespace

void chapter4(GameState& state) {
    dark_corridor(state);
    the_archive(state);
    the_greeting(state);

    Punk();
    if (ask_yn(state, "Убить или продолжить диалог(y-убить/n-продолжить диалог)?:", true) == 'y') {
        needless_victims(state);
    } else {
        the_book(state);
        switch (the_deal(state)) {
        case 1: sword_for_the_book(state); break;
        case 2: genocide(state); break;
        default: paper_knife(state);
        }
    }

    newline();
    checkpoint(state, 5);
}
