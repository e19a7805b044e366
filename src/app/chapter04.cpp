// Chapter 4: the goblin archive and its frightened bukhalts. The hero may
// cut them down, strike a deal for their book, or turn his back on them.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/items.h"

namespace {

// Steps of chapter 4. bukhalts_killed and the_talk split the chapter in two, and the last three
// are reached only after the_talk, one for each answer to the deal.
const StoryStep chapter_start{4, "chapter 4 begins"};
const StoryStep bukhalts_killed{4, "the bukhalts killed at once"};
const StoryStep the_talk{4, "the talk with the bukhalts and their book"};
const StoryStep sword_given{4, "the sword given for the book"};
const StoryStep genocide_begun{4, "the book taken and the bukhalts killed"};
const StoryStep deal_refused{4, "the deal refused: stabbed by the bukhalts"};

void dark_corridor(Session& s) {
    separator(s);
    para(s, "Шаг...");
    newline(s);
    para(s, "Ещё шаг...");
    newline(s);
    para(s, "Ещё пару шагов...");
    para(s, "Тёмный коридор тянулся целую вечность, факел чадил и норовил погаснуть. Наконец впереди показалась дверь; он толкнул её и шагнул в странную комнату.");
    key(s);
}

void the_archive(Session& s) {
    para(s, "Странность её была в том, что за столами, заваленными кипами бумаг, сидели гоблины. Не жрали, не дрались, а шуршали бумажками, словно писари в ратуше.");
    coloured_line(s, Yellow, "НЕКОЕ ПОДОБИЕ АРХИВА");
}

void the_greeting(Session& s) {
    paras(s,
          {"Гоблины в испуге уставились на распахнутую дверь. Кто-то выронил перо, кто-то тихонько полез под стол. Ни один из них не был вооружён, и выглядели они безобиднее дохлой курицы.",
           "Самый седой из них встал из-за стола:"});
    key(s);
    paras(s,
          {"-З-з-здравствуйте, д-добрый г-господин... Ч-чем м-можем с-служить?",
           "-Заткнись, бумажная крыса! - рявкнул Герой. - Я таких, как ты, сегодня уже целую столовую нашинковал.",
           "-Умоляю, не убивайте нас! - пролепетал перепуганный бухалт. - Мы простые счетоводы, никому зла не делаем, только бумаги для господина Хёрка Метателя переписываем!"});
}

void needless_victims(Session& s) {
    reach(s, bukhalts_killed);
    // Six bukhalts, the same list as in genocide(). The two fights are alike, but this one comes
    // before any talk, so the book is never mentioned and nothing is gained.
    battle_block(s, {EnemyKind::Bukhalts, EnemyKind::Bukhalts, EnemyKind::Bukhalts, EnemyKind::Bukhalts,
                     EnemyKind::Bukhalts, EnemyKind::Bukhalts});
    in_colour(s, Black, LightRed, [&] {
        print(s, "Абсолютно ненужные жертвы на пути героя.");
        // Changes the colour halfway through the block, so the second sentence stands out from the
        // first while both stay within one in_colour() call.
        colour(s, Yellow);
        newline(s);
        print(s, "НО КОМУ-ТО ПОКАЗАЛОСЬ ЧТО ОНИ НУЖНЫ!!!");
    });
    newline(s);
}

void the_book(Session& s) {
    reach(s, the_talk);
    paras(s,
          {"-Я ищу вещь, которую ваша гоблинская братия у меня стащила, - процедил Герой. - Вернёте, и, может быть, я оставлю вас в живых.",
           "-Ничего мы не крали, господин, клянусь! - затараторил гоблин. - Но мы готовы откупиться.",
           "-И что же такие твари, как вы, могут мне предложить? - хмыкнул Герой.",
           "-Мы как раз закончили составлять одну книгу, - сказал гоблин и с поклоном протянул её."});

    in_colour(s, Grey, [&] {
        para(s, "Герой открыл книгу и увидел список всех чудищ Материка, пару карт и уйму занятных историй. Написано было толково, хоть и с кляксами.");
    });

    paras(s,
          {"-Поверьте, господин, эта книга вам ещё не раз пригодится, - настаивал старый гоблин, теребя бороду.",
           "Старик помялся и добавил, опасливо косясь на меч у него на поясе: «Но нам нужно быть уверенными, что вы сдержите своё слово»."});
}

std::int32_t the_deal(Session& s) {
    separator(s);
    in_colour(s, DarkCyan, [&] {
        line(s, "1)Дать мечь,забрать книгу и пойти дальше.");
        line(s, "2)Забрать книгу,убить всех и проверить содержимое сундуков.");
        line(s, "3)Отказаться от сделки и просто пройти дальше.");
    });
    // Hands the answer back without acting on it; chapter4() does the choosing. The numbers in the
    // menu text and the cases of that switch have to be changed together.
    return answer_123(s);
}

// The sword goes to the old goblin in the story only: the class weapon stays
// in the equipment, and only a sword lying in the backpack would be taken.
void sword_for_the_book(Session& s) {
    reach(s, sword_given);
    para(s, "Герой протянул меч старому гоблину,выхватил книгу и пошёл в следущую комнату");
    // Taken out before the book goes in, so that a slot freed by a sword is there for Epigon. This
    // is the only branch of the chapter that puts the book into the backpack.
    pack_remove(s, Sword);
    pack_add(s, Epigon);
}

void genocide(Session& s) {
    reach(s, genocide_begun);
    para(s, "Херой медленно достал меч из ножен...");
    coloured_line(s, DarkGreen, LightRed, "И НАЧАЛ ГЕНОЦИД!");
    battle_block(s, {EnemyKind::Bukhalts, EnemyKind::Bukhalts, EnemyKind::Bukhalts, EnemyKind::Bukhalts,
                     EnemyKind::Bukhalts, EnemyKind::Bukhalts});

    para(s, "Когда с гоблинорубкой было покончено, Герой вытер клинок о чью-то мантию и заметил в углу большой сундук, окованный железом.");
    print(s, "Возможно там грамоты, нужно его открыть...");
    print(s, "Открыв сундук герой видит:");
    coloured_line(s, Yellow, "пачку грамот,какую-то старую книгу под названием Епигон,много договоров купли-продажи и пачку странных бумаг с изображением какого-то идола.");
    // The charter and the book are taken in the story only: nothing goes
    // into the backpack.
    para(s, "Перебирая грамоты, Герой наткнулся на свою собственную, но имя в ней было зачёркнуто, а сверху чьей-то корявой рукой выведено: Хёрк Метатель, тот самый, на кого батрачили бухалты. Грамоту он сунул за пазуху, а заодно прихватил и старый Эпигон.");
}

[[noreturn]] void paper_knife(Session& s) {
    reach(s, deal_refused);
    in_colour(s, LightRed, [&] {
        paras(s,
              {"По дороге в следующую комнату острая боль в боку заставила Героя остановиться.",
               "Это старый гоблин ВОНЗИЛ ему под доспех свой нож для бумаги.",
               "Остальные бухалты последовали его примеру, и до следующей комнаты Герой так и не дошёл."});
    });
    // The refusal looks like the harmless answer but is the deadly one. The call must not return,
    // because the function is [[noreturn]] and the switch in chapter4() has no break after it.
    death(s, "stabbed by the bukhalts");
}

}  // namespace

void chapter4(Session& s) {
    reach(s, chapter_start);
    dark_corridor(s);
    the_archive(s);
    the_greeting(s);

    separator(s);
    // Here 'y' means to kill and any other answer means to talk, as the question itself spells
    // out. Swapping the branches or rewording the question alone would turn the player's choice
    // round.
    if (ask_yn(s, "Убить или продолжить диалог(y-убить/n-продолжить диалог)?:", true) == 'y') {
        needless_victims(s);
    } else {
        the_book(s);
        // Case 1 trades, case 2 kills, and 3 falls to the default. That last branch needs no
        // break, since paper_knife() never returns; the other two go on to the checkpoint.
        switch (the_deal(s)) {
        case 1: sword_for_the_book(s); break;
        case 2: genocide(s); break;
        default: paper_knife(s);
        }
    }

    newline(s);
    // Three routes meet here: the killing at once, the trade, and the killing after the talk. Only
    // the trade has changed the backpack, so the next chapter can't count on the book being there.
    checkpoint(s, 5);
}
