#pragma once
// The texts of the three endings and of the credits. Each ending is one
// running paragraph: its sentences are printed one after another, with no
// line end and no blank between them but the ones they end with.

#include <array>
#include <string_view>

// Hörk was already behind bars, and the hero stormed the prison alone.
inline constexpr std::array<std::string_view, 4> prison_ending = {
    "Ворвавшись в город и добежав до лавки выяснил что Хёрк в тюрьме!",
    "Поспешив туда, через город что мрачнее чем обычно, вступил в бой со стражниками!",
    "Пытаясь ворваться в темницу убивая стражников на пути наш Герой умирает.",
    "А на следующий день Хёрка выпустили за взятку и дело его процветало ещё много-много лет...",
};
static_assert(prison_ending.size() == 4);

// The hero beat Hörk and took over his trade.
inline constexpr std::array<std::string_view, 8> takeover_ending = {
    "Хёрк бился до последнего, как загнанный в угол хорёк, но всё же проиграл, и проиграл с честью - по крайней мере, так казалось. ",
    "Старые друзья по школе Сынов Марса помогли ночью избавиться от тела, взяли своё и больше никогда не показывались. ",
    "На следующий день в лавку заглянули стражники, посмотрели на Героя с каким-то пониманием и ушли восвояси. ",
    "Герой исправно платил взятки и тайком варил Р`льех, сбывая его и в городе, и далеко за его стенами. ",
    "Жил он в своё удовольствие, ел на серебре и спал до полудня, а между делом растерял всё, что когда-то было ему дорого. ",
    "Приезжие стали обходить Нордост стороной, а местные потихоньку разъезжались кто куда, заколачивая окна досками крест-накрест. ",
    "Денег становилось всё меньше, но Герой к тому времени состарился и обо всём позабыл, целыми днями просиживая за пустым прилавком. ",
    "В итоге умер в своём опустевшем доме от старости и голода...",
};
static_assert(takeover_ending.size() == 8);

// The hero went to the guard: what came to light, up to the hero's own
// bewilderment. The teacher was the old mentor of a hero who learned his
// trade at the school; the rogue learned his from thieves.
inline constexpr std::string_view guard_ending_pupils_teacher =
    "Герой выложил перед капитаном стражи счёт за дичь и записку Хёрка, рассказал всё, что знал, и вскоре выяснилось, что в деле замешан один из учителей школы Сынов Марса, его старый наставник. ";
inline constexpr std::string_view guard_ending_rogues_teacher =
    "Герой выложил перед капитаном стражи счёт за дичь и записку Хёрка, рассказал всё, что знал, и вскоре выяснилось, что в деле замешан один из учителей школы Сынов Марса. ";
inline constexpr std::string_view guard_ending_bewildered = "'Он же меня всему научил!Как так?'- но уже поздно думать...";

// The guard ending goes on: the trial, the house and the wedding.
inline constexpr std::array<std::string_view, 4> guard_ending_afterwards = {
    "Со временем всех причастных переловили и казнили на рыночной площади, и Герой смотрел на это из первого ряда. ",
    "Сам он зажил тихой, честной жизнью и купил дом с вишнёвым садом, где по утрам курил трубку на крыльце. ",
    "А когда Мол выписали из лечебницы, встретил её у ворот с охапкой полевых ромашек и сделал ей предложение. ",
    "Она конечно согласилась,но после того как чуть не убила тебя!",
};
static_assert(guard_ending_afterwards.size() == 4);

// The last words of the guard ending, after the dark red "Но!".
inline constexpr std::string_view guard_ending_last = "Через пару лет авторитет Сынов Марса упал,вместе экономикой города!";

// The credits, each line after four tabs; the first one is empty.
inline constexpr std::array<std::string_view, 4> credits_lines = {
    "",
    "Программист:Vuviviz.",
    "Сценарист:OrU.",
    "Специальная благодарность:",
};
static_assert(credits_lines.size() == 4);

// The last credits line, in dark blue.
inline constexpr std::string_view credits_tester = "Тестировщику Тимеку.";
