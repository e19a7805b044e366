// Chapter 15: the hero bursts into Hork's shop and decides whether to take
// his place. Then one of the three endings, the death count and the credits.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "app/chapters.h"
#include "app/narration_endings.h"
#include "app/script.h"
#include "app/steps.h"
#include "console/colors.h"
#include "hero/hero.h"

namespace {

// Ends the story: one question and one flag pick among three endings, and all of them run into the
// same closing page. The order of the tests matters, because the flag outranks the answer. The
// endings print their text without a final line break and the_end() supplies it, so the two have
// to be changed together. No checkpoint follows, as there is no chapter to go on to.
const StoryStep chapter_start{15, "chapter 15 begins: the hero bursts into the shop"};
const StoryStep prison_arm{15, "the prison ending: Hork already arrested"};
const StoryStep takeover_arm{15, "the ending: the hero takes Hork's place"};
const StoryStep guard_arm{15, "the ending: the hero goes to the guard"};

// Hork is answered for by his frightened shop assistant once the guard has
// taken him away (the shop answer of chapter 13).
void into_the_shop(Session& s) {
    const bool hork_arrested = s.state.ending_flag;
    paras(s,
          {"У городских ворот стража как раз переругивалась с каким-то караваном из-за пошлины, и Герой незаметно прошмыгнул мимо, пока ей было не до него.",
           hork_arrested
               ? "Он бегом добрался до лавки охотника, на этот раз даже не стащив апельсинов в саду казначея, вышвырнул за дверь какого-то покупателя и, не разглядев в полутьме, кто стоит за прилавком, начал:"
               : "Он бегом добрался до лавки охотника, на этот раз даже не стащив апельсинов в саду казначея, вышвырнул за дверь какого-то покупателя и начал:",
           "-Ах ты сволочь!Мало того что хотел меня убить так еще и деньги за это получить хотел-громко крича предъявил свои слова Хёрку.",
           hork_arrested
               ? "-Хозяина нет, - пролепетал из-за прилавка перепуганный приказчик. - Третьего дня стража увела, говорят, надолго."
               : "-Зла я на тебя не держал, парень, просто всем нужны деньги, - тихим басом ответил охотник, даже не поднявшись из-за прилавка. - Успокойся и давай поговорим."});
}

// Prints the sentences of a running paragraph one after another.
template <std::size_t N>
void run_on(Session& s, const std::array<std::string_view, N>& sentences) {
    for (std::string_view sentence : sentences) print(s, sentence);
}

void hork_in_prison(Session& s) {
    reach(s, prison_arm);
    colour(s, Yellow);
    run_on(s, prison_ending);
    rest(s);
}

// The only ending with battles. Each of the three bouts is followed by heal(), so the hero gets an
// offer before Hork comes back stronger, and one more after the last.
void in_horks_place(Session& s) {
    reach(s, takeover_arm);
    separator(s);
    battle(s, EnemyKind::HorkFirstBout);
    heal(s);
    para(s, "Вы были близки к победе над старым воином, но тот достал особый Р'льех и снова стал сильнее ");
    battle(s, EnemyKind::HorkSecondBout);
    heal(s);
    para(s, "Пока Вы отвлеклись на полученную рану,Метатель начерти на лбу своём руну и стал сильнее");
    battle(s, EnemyKind::HorkThirdBout);
    separator(s);
    heal(s);

    colour(s, Yellow);
    run_on(s, takeover_ending);
    rest(s);
}

void to_the_guard(Session& s) {
    reach(s, guard_arm);
    colour(s, Yellow);
    print(s, s.state.hero.hero_class == Rogue ? guard_ending_rogues_teacher : guard_ending_pupils_teacher);
    print(s, guard_ending_bewildered);
    colour(s, Yellow);
    run_on(s, guard_ending_afterwards);
    newline(s);
    colour(s, DarkRed);
    line(s, "Но!");
    colour(s, Yellow);
    print(s, guard_ending_last);
    rest(s);
}

void the_end(Session& s) {
    newline(s);  // the ending's running paragraph ends here
    tab4(s);
    line(s, "Конец!");

    colour(s, DarkRed);
    print(s, "Вы умерли:");
    // The count is turned into text and printed between its label and the closing word, so all
    // three share one line.
    print(s, std::to_string(s.dead_count));
    line(s, "раз(a)");
    rest(s);
    newline(s);

    for (std::string_view credit : credits_lines) {
        tab4(s);
        line(s, credit);
    }
    colour(s, DarkBlue);
    tab4(s);
    // Kept out of the loop because it has a colour of its own.
    line(s, credits_tester);
    rest(s);
}

}  // namespace

void chapter15(Session& s) {
    reach(s, chapter_start);
    into_the_shop(s);
    // Given before the question, so it is in the pack should the hero choose the fight with Hork.
    powder(s, 2);

    colour(s, Yellow);
    print(s, "Перед Вами выбор,как поступит герой далее.Хотелось бы занять его место?");
    line(s, "Рубить бабло и заниматься любым делом на твой вкус.Твоя судьба зависит от твоего выбора.");
    // Asked even when the flag is set. With the flag, 'y' still leads to the prison ending;
    // without it, 'y' means the fight and any other character the guard.
    const char answer = ask_yn(s, "Согласен с таким выбором?(y/n)");

    // Hork's arrest in chapter 13 decides before the answer does; the flag
    // is never saved, so after a load this ending cannot come.
    if (s.state.ending_flag)
        hork_in_prison(s);
    else if (answer == 'y')
        in_horks_place(s);
    else
        to_the_guard(s);

    the_end(s);
}
