#include "combat/enemy_table.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "console/colors.h"

namespace {

// Damage to the enemy: a throw random(lo, hi), or a fixed amount.
constexpr Effect enemy(int lo, int hi, const char* line1 = nullptr, const char* line2 = nullptr) {
    // The upper bound is left out of the throw: enemy(15, 30) takes 15 to 29. The fields not named
    // keep their defaults, so the throw is multiplied by 1 and nothing is added.
    return Effect{.who = Target::Enemy, .lo = lo, .hi = hi, .line1 = line1, .line2 = line2};
}
// With lo and hi left at 0 the engine takes the fixed amount and makes no throw.
constexpr Effect enemy_fixed(int amount, const char* line1 = nullptr) {
    return Effect{.who = Target::Enemy, .fixed = amount, .line1 = line1};
}
// Damage to the hero.
constexpr Effect hero(int lo, int hi) { return Effect{.who = Target::Hero, .lo = lo, .hi = hi}; }
// Can also stand in a zone, where the player's own strike then costs the hero HP, as with a
// counterattack.
constexpr Effect hero_fixed(int amount, const char* line1 = nullptr) {
    return Effect{.who = Target::Hero, .fixed = amount, .line1 = line1};
}
// A line and nothing else.
constexpr Effect say(const char* line1) { return Effect{.line1 = line1}; }

// The second effect stays empty and chance stays false, so the outcome uses no throw beyond the
// damage of e itself.
constexpr Outcome always(Effect e) { return Outcome{.first = e}; }
// Two separate throws, one after the other. The Hobgoblin's attack of 1 to 9 and then 1 to 4 costs
// 2 to 13 HP a turn.
constexpr Outcome twice(Effect a, Effect b) { return Outcome{.first = a, .second = b}; }
// One chance throw picks a side before any damage is thrown. Without a second argument the other
// side does nothing and prints nothing: the YoungKaliz takes 13 HP or none.
constexpr Outcome even(Effect on_even, Effect otherwise = Effect{}) {
    return Outcome{.chance = true, .on_even = on_even, .otherwise = otherwise};
}
// The first effect lands whatever the chance throw says. A body strike on the Hydroponi takes 10
// to 14 HP, then either 15 more from it or 5 from the hero.
constexpr Outcome then_even(Effect first, Effect on_even, Effect otherwise = Effect{}) {
    return Outcome{.first = first, .chance = true, .on_even = on_even, .otherwise = otherwise};
}

constexpr const char* monster = "HP монстра: ";
constexpr const char* kaliz_finish = "ОСТАВШИМСЯ ФАРШЕМ КАЛИЗА МОЖНО БЫЛО ОБМАЗЫВАТЬСЯ!!!";

constexpr EnemyRow enemy_rows[] = {
    {.kind = EnemyKind::Hobgoblin,
     .banner = "БИТВА С ХОБГОБЛИНОМ",
     .hp = 90,
     .hp_label = monster,
     .finish = Finish::Own,
     .finish_text = "БЫСТРОЙ ПОДСЕЧКОЙ ПОВАЛИЛИ ГОБЛИНА НА ЗЕМЛЮ И ОТРУБИЛИ ЕМУ ГОЛОВУ!!!",
     .death = {.indent = 7, .text_colour = LightRed, .background = DarkGreen, .text = "Хобгоблин мёртв!"},
     .zones = {always(enemy(15, 30)), even(enemy(5, 15), say("Промах")), always(say("Промах"))},
     .attack = twice(hero(1, 10), hero(1, 5))},
    {.kind = EnemyKind::Hydroponi,
     .banner = "БИТВА С ГИДРОПОНИ!",
     .hp = 280,
     .hp_label = monster,
     .finish = Finish::Generic,
     .death = {.indent = 7, .text_colour = DarkGreen, .background = DarkYellow, .text = "Эта жуткая тварь мертва!"},
     .zones = {even(enemy(10, 20), hero_fixed(5, "Гидропони укусил вас..")),
               then_even(enemy(10, 15), enemy_fixed(15, "Вам удалось нанести два удара подряд"),
                         hero_fixed(5, "Вы нанесли удар и оступились...слава богу не упали")),
               even(enemy_fixed(15), hero_fixed(15, "Вы получили удар копытом!"))},
     .attack = always(hero(1, 15))},
    {.kind = EnemyKind::Dinokhrest,
     .banner = "БИТВА С ДИНОХРЕСТОМ",
     .hp = 110,
     .hp_label = monster,
     .finish = Finish::Own,
     .finish_text = "ОТРУБИВ УШИ ДИНОХРЕСТУ РАЗРУБИЛИ ЕГО НА ПОПОЛАМ!!!",
     .death = {.indent = 7, .text_colour = DarkRed, .background = DarkGreen, .text = "Динохрест мёртв!"},
     .zones = {always(enemy(10, 20)), even(enemy(7, 15), say("Промах")), always(enemy(30, 40))},
     .attack = always(hero(7, 11))},
    {.kind = EnemyKind::Bhut,
     .banner = "БИТВА С БХУТОМ!",
     .hp = 110,
     .hp_label = monster,
     .finish = Finish::Generic,
     .death = {.indent = 7, .text_colour = DarkRed, .background = DarkYellow, .text = "Бхут мёртв!"},
     .zones = {always(enemy(1, 5, "Удар прошёл сквозь туман и попал в что-то...")),
               even(enemy(10, 15), Effect{.who = Target::Enemy, .lo = 10, .hi = 15, .mult = 2,
                                          .line1 = "Он материализовался и ", .line2 = "Вы нанесли двойной урон"}),
               always(say("Вы сюда не сможете попасть!.."))},
     .attack = always(hero(1, 15)),
     .zone_prompt = "Куда бить(1-.../2-.../3-...):"},
    {.kind = EnemyKind::Bukhalts,
     .banner = "ГЕНОЦИД БУХАЛТОВ",
     .hp = 40,
     .hp_label = monster,
     .finish = Finish::Generic,
     .death = {.indent = 6, .text_colour = LightRed, .background = DarkGreen, .text = "Нивинную душу отправили в Ад!"},
     .zones = {always(enemy_fixed(100)), always(enemy_fixed(100)), always(enemy_fixed(100))},
     .attack = always(hero_fixed(1))},
    {.kind = EnemyKind::Rabbits,
     .banner = "БИТВА С СУЧЬИМИ КРОЛИКАМИ",
     .hp = 50,
     .hp_label = monster,
     .finish = Finish::Generic,
     .death = {.indent = 4, .text_colour = LightRed, .background = DarkGreen, .text = "Ещё один кроль мёртв,тьфу!"},
     .zones = {always(say("Кролик перепрыгнул ваш клинок")), always(enemy_fixed(15)),
               always(say("Кролик перепрыгнул ваш клинок!"))},
     .attack = even(hero_fixed(10), enemy_fixed(7)),
     .critical_blow = false},
    {.kind = EnemyKind::YoungKaliz,
     .banner = "БИТВА С МЛАДШИМ КАЛИЗОМ",
     .hp = 210,
     .hp_label = monster,
     .finish = Finish::Own,
     .finish_text = kaliz_finish,
     .death = {.indent = 4, .text_colour = DarkRed, .background = LightRed, .text = "Низший Кализ повержен!"},
     .zones = {even(enemy(5, 15), say("Герой промахнулся..!")), always(enemy(20, 40)),
               even(enemy(5, 10), say("Герой промахнулся!"))},
     .attack = even(hero_fixed(13))},
    {.kind = EnemyKind::MiddleKaliz,
     .banner = "БИТВА СО СРЕДНИМ КАЛИЗОМ",
     .hp = 190,
     .hp_label = monster,
     .finish = Finish::Own,
     .finish_text = kaliz_finish,
     .death = {.indent = 4, .text_colour = DarkRed, .background = LightRed, .text = "Средний Кализ повержен!"},
     .zones = {always(enemy(10, 15)), even(enemy(1, 15), say("Кализ заблокоровал удар!")),
               always(say("Герой попал,но никакого эфекта!"))},
     .attack = even(hero_fixed(7), hero_fixed(3))},
    {.kind = EnemyKind::ElderKaliz,
     .banner = "БИТВА С СТАРШИМ КАЛИЗОМ",
     .hp = 160,
     .hp_label = monster,
     .finish = Finish::Own,
     .finish_text = kaliz_finish,
     .death = {.indent = 4, .text_colour = DarkRed, .background = LightRed, .text = "Старший Кализ уничтожен!"},
     .zones = {always(enemy(1, 6)), always(enemy(5, 10)), always(enemy(1, 3))},
     .attack = even(hero_fixed(5), hero_fixed(2))},
    {.kind = EnemyKind::Guard,
     .banner = "БИТВА СО СТРАЖЕЙ!",
     .hp = 130,
     .hp_label = "HP стражника: ",
     .finish = Finish::Generic,
     .death = {.indent = 7, .text_colour = LightRed, .background = Black, .text = "Вот страж и пал!"},
     .zones = {always(enemy_fixed(30)), always(enemy_fixed(40)), always(enemy_fixed(20))},
     .attack = always(hero(5, 30))},
    {.kind = EnemyKind::Wolf,
     .banner = "БИТВА С ВОЛКОМ!",
     .hp = 120,
     .hp_label = monster,
     .finish = Finish::Generic,
     .death = {.indent = 7, .text_colour = LightRed, .background = Grey, .text = "Волк мёртв!"},
     .zones = {always(enemy(10, 15)), always(enemy_fixed(15)), always(say("Волк отпрыгнул!"))},
     .attack = always(hero(10, 13))},
    {.kind = EnemyKind::Harry,
     .banner = "Время избить Гарри за трусость!!!",
     .hp = 120,
     .hp_label = "HP Гарри:",
     .finish = Finish::Generic,
     .death = {.indent = 0, .text_colour = LightRed, .background = Black, .text = "Получил в рыло за трусость!"},
     .zones = {always(enemy_fixed(15, "По морде!")), always(enemy_fixed(25, "Поддых!")), always(enemy_fixed(15))},
     .attack = always(hero(1, 3))},
    {.kind = EnemyKind::Bear,
     .banner = "БИТВА С МЕДВЕДЕМ!",
     .hp = 200,
     .hp_label = monster,
     .finish = Finish::None,
     .death = {.indent = 0, .text_colour = LightRed, .background = Black, .text = "Зарубил медведя!"},
     .zones = {always(enemy_fixed(30, "По морде мечём!")), always(enemy_fixed(10, "Удар прошёл слабо!")),
               always(enemy_fixed(50, "Шкура медведя поддалась удару!"))},
     .attack = always(hero(1, 7))},
    {.kind = EnemyKind::Kumar,
     .banner = "БИТВА С КУМАРОМ!",
     .hp = 100,
     .hp_label = monster,
     .finish = Finish::None,
     .death = {.indent = 0, .text_colour = LightRed, .background = Black, .text = "Кумар мёртв!"},
     .zones = {always(enemy_fixed(15)), always(enemy_fixed(15)), always(enemy_fixed(15))},
     .attack = always(hero(1, 5))},
    {.kind = EnemyKind::Robber,
     .banner = "БИТВА С РАЗБОЙНИКОМ!",
     .hp = 150,
     .hp_label = monster,
     .finish = Finish::None,
     .death = {.indent = 0, .text_colour = LightRed, .background = Black, .text = "Разбойник мёртв!"},
     .zones = {always(enemy_fixed(7)), always(enemy_fixed(10)), always(enemy_fixed(5))},
     .attack = always(hero_fixed(20))},
    {.kind = EnemyKind::Moll,
     .banner = "Убийство Мол!",
     .hp = 90,
     .hp_label = "HP Молл:",
     .finish = Finish::None,
     .death = {.indent = 0, .text_colour = LightRed, .background = Black, .text = "Молл мёртва,увы или к счастью!"},
     .zones = {always(enemy_fixed(20)), always(enemy_fixed(5)), always(enemy_fixed(5))},
     .attack = always(hero(1, 10))},
    // The bouts with Hörk end with no death line.
    {.kind = EnemyKind::HorkFirstBout,
     .banner = "БИТВА С ХЁРКОМ!",
     .hp = 200,
     .hp_label = monster,
     .finish = Finish::None,
     .zones = {always(enemy(20, 40, "Хоть Хёрк и заблокировал но вы попали...")),
               always(enemy(20, 40, "Что-то в корпус он хорошо пропускает!")),
               always(say("Ты не можешь попасть, защита слишком хороша!"))},
     .attack = always(hero(5, 11))},
    {.kind = EnemyKind::HorkSecondBout,
     .banner = "БИТВА С ХЁРКОМ!",
     .hp = 150,
     .hp_label = monster,
     .finish = Finish::None,
     .zones = {then_even(enemy(20, 25, "Удар был хорош."), say("Вы пытались но Хёрк тоже не промах!")),
               always(hero_fixed(15, "Упс..неожиданная контратака!")), always(enemy(1, 10, "Он поддаёться.."))},
     .attack = always(hero(10, 15))},
    {.kind = EnemyKind::HorkThirdBout,
     .banner = "БИТВА С ХЁРКОМ!",
     .hp = 80,
     .hp_label = monster,
     .finish = Finish::None,
     .zones = {always(say("Вы устали и не можете пробить его защиту!")),
               always(hero_fixed(10, "Он уже порядком устал!Двойной урон!")),
               always(Effect{.who = Target::Enemy, .lo = 6, .hi = 20, .add = 10,
                             .line1 = "Проходит двойной урон..."})},
     .attack = always(hero(10, 12))},
};

// Whether the value names a kind. The switch has no default, and an
// enumerator it leaves out is an error, not a warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr bool is_named_kind(EnemyKind kind) {
    // A new enumerator stops the build here until it is listed; once listed, rows_match_kinds
    // stops it until the kind has a row.
    switch (kind) {
    case EnemyKind::Hobgoblin:
    case EnemyKind::Hydroponi:
    case EnemyKind::Dinokhrest:
    case EnemyKind::Bhut:
    case EnemyKind::Bukhalts:
    case EnemyKind::Rabbits:
    case EnemyKind::YoungKaliz:
    case EnemyKind::MiddleKaliz:
    case EnemyKind::ElderKaliz:
    case EnemyKind::Guard:
    case EnemyKind::Wolf:
    case EnemyKind::Harry:
    case EnemyKind::Bear:
    case EnemyKind::Kumar:
    case EnemyKind::Robber:
    case EnemyKind::Moll:
    case EnemyKind::HorkFirstBout:
    case EnemyKind::HorkSecondBout:
    case EnemyKind::HorkThirdBout: return true;
    }
    // Reached by numbers such as 4 or 21. The enumeration has int as its fixed underlying type, so
    // casting any int to it is well defined.
    return false;
}
#pragma GCC diagnostic pop

// The numbers the enumeration may use: well beyond the last kind.
constexpr int kind_number_end = 256;

// Every named kind has exactly one row, and every row is a named kind, the
// rows in the order of their numbers.
constexpr bool rows_match_kinds() {
    // Equal counts alone would allow one kind twice and another missing. Together with the
    // strictly rising numbers below they prove one row for each kind. New kinds need numbers below
    // kind_number_end, since the count stops there.
    int named = 0;
    for (int number = 0; number < kind_number_end; ++number)
        if (is_named_kind(static_cast<EnemyKind>(number))) ++named;
    if (named != static_cast<int>(std::size(enemy_rows))) return false;
    // Starting from 0 makes 1 the lowest number a row may have.
    int previous = 0;
    for (const EnemyRow& row : enemy_rows) {
        const int number = static_cast<int>(row.kind);
        // Refusing equal numbers as well as falling ones catches duplicates: 3 then 5 passes, 5
        // then 5 fails.
        if (!is_named_kind(row.kind) || number <= previous) return false;
        previous = number;
    }
    return true;
}
static_assert(rows_match_kinds(), "one row for every enemy kind, in the order of their numbers");

// Kinds 1 to 20; there is no kind 4.
static_assert(std::size(enemy_rows) == 19, "nineteen enemy kinds");
// Nineteen rising numbers from 1 to 20 leave exactly one gap, which is the missing 4.
static_assert(static_cast<int>(enemy_rows[0].kind) == 1 &&
                  static_cast<int>(enemy_rows[std::size(enemy_rows) - 1].kind) == 20,
              "kinds run from 1 to 20");

// The engine prints the text of an Own finish without testing it for null, so a row lacking it
// must not build. A text on another kind of finish would never be shown, and is refused too.
constexpr bool finishing_types_are_complete() {
    for (const EnemyRow& row : enemy_rows)
        if ((row.finish == Finish::Own) != (row.finish_text != nullptr)) return false;
    return true;
}
static_assert(finishing_types_are_complete(), "an own finishing blow has its text, no other has");

}  // namespace

// Searches by kind instead of indexing, because the gap at 4 shifts the later rows: kind 5 sits at
// index 3. The row is static data, so the reference stays valid for the whole run.
const EnemyRow& enemy_row(EnemyKind kind) {
    for (const EnemyRow& row : enemy_rows)
        if (row.kind == kind) return row;
    // Only a number cast to a kind that is none can get here.
    std::fprintf(stderr, "textquest: no enemy kind %d\n", static_cast<int>(kind));
    // There is no row to refer to, so the program stops here rather than let a battle run on
    // made-up data.
    std::abort();
}
