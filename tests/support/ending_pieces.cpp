/*
 * Spells out the closing scenes event by event; some_text marks a print whose words are not
 * written out here.
 */
#include "support/ending_pieces.h"

#include <string>

namespace golden {

namespace {

const std::string tabs4 = "\t\t\t\t";

}  // namespace

Route the_answer() { return {text("Согласен с таким выбором?(y/n)"), colour(15), text(" "), read(ReadKind::YesNo)}; }

Route prison_ending() {
    // Adjacent literals join into a single text event, with no blank between the sentences.
    return {colour(14),
            text("Ворвавшись в город и добежав до лавки выяснил что Хёрк в тюрьме!"
                 "Поспешив туда, через город что мрачнее чем обычно, вступил в бой со стражниками!"
                 "Пытаясь ворваться в темницу убивая стражников на пути наш Герой умирает."
                 "А на следующий день Хёрка выпустили за взятку и дело его процветало ещё много-много лет..."),
            colour(15)};
}

Route guard_ending() {
    // Yellow is set again before the second print although it is already on, because each colour
    // change is an event of its own.
    return {colour(14), some_text(), colour(14), some_text(), colour(4), line("Но!"), colour(14),
            text("Через пару лет авторитет Сынов Марса упал,вместе экономикой города!"), colour(15)};
}

Route closing(int deaths) {
    return {newline(),
            line(tabs4 + "Конец!"),
            colour(4),
            line("Вы умерли:" + std::to_string(deaths) + "раз(a)"),
            colour(15),
            newline(),
            line(tabs4),
            line(tabs4 + "Программист:Vuviviz."),
            line(tabs4 + "Сценарист:OrU."),
            line(tabs4 + "Специальная благодарность:"),
            colour(1),
            line(tabs4 + "Тестировщику Тимеку."),
            colour(15),
            pause(),
            some_text(),
            key(),
            newline()};
}

}  // namespace golden
