#pragma once
// The rules every battle and scripted fight shares: the critical blow, the
// finishing blow and the hopeless fights' pool.

#include <array>

class Console;
class DiceSource;

// The critical blow: a throw random(first, end) at the start of each turn,
// before the zone is asked; on `critical_throw_hit` the blow takes
// `critical_damage` from the enemy in place of the zone's strike.
inline constexpr int critical_throw_first = 1;
inline constexpr int critical_throw_end = 15;  // exclusive
inline constexpr int critical_throw_hit = 6;
inline constexpr int critical_damage = 90;
static_assert(critical_throw_first <= critical_throw_hit && critical_throw_hit < critical_throw_end,
              "the critical throw can land");

// The turn's critical throw; true when it lands.
bool critical_throw(DiceSource& dice);
// "Критический удар!" after seven tabs, black on light red, then a line end.
void show_critical_blow(Console& con);

// The finishing blow is tried once the enemy has this much HP or less, and
// takes this much more.
inline constexpr int finishing_threshold = 20;
inline constexpr int finishing_damage = 20;

// The generic finishing blows, drawn with random(first, last + 1) and shown
// as text number draw - first.
inline constexpr int finishing_draw_first = 1;
inline constexpr int finishing_draw_end = 8;  // exclusive
inline constexpr std::array<const char*, 7> generic_finishing_texts = {
    "ЖЕСТКИМ УДАРОМ ПО ГОЛОВЕ РАЗДЕЛИЛИ ЕЁ ПОПОЛАМ!!!",
    "ОТРУБИЛИ НОГИ И СДЕЛИЛИ ЕЩЕ ОДИН РОТ НИЖЕ ОСНОВНОГО!!!",
    "ВОУ!!ОТЛИТЕВШАЯ РУКА ЧУТЬ НЕ ВЫБИЛА ВАМ ГЛАЗ!!",
    "УСПЕШНО ПРОВЕДЯ КОМБИНАЦИЮ ВРАГ ПАЛ ПОДКОШЕННОЙ ТРАВОЙ!",
    "С СИЛОЙ ВОТКНУВ КЛИНОК В ШЕЮ ВРАГА И РВАНУВ ОБРАТНО,ОСТАВИЛИ ЕГО БЕЗ ГОЛОВЫ!",
    "С ПОЛНОГО РАЗМАХУ ГОЛОВА ПРИПАЛА К ПРАХУ!!!",
    "УСПЕШНЫЙ ВЫПАД ПОД РУКУ ВРАГА И ОН УЖЕ БЕЗЖИЗНЕНО УПАЛ НА ПОЛ!",
};
static_assert(finishing_draw_end - finishing_draw_first ==
                  static_cast<int>(generic_finishing_texts.size()),
              "every draw of the finishing blow names one text");

// The HP the hopeless fights count down from, whatever the hero has.
inline constexpr int hopeless_fight_pool = 50;
