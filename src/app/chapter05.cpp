// Chapter 5: the brightly lit room, the ghash on guard and the flask of fire
// mixture that the hunter has been waiting for.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "console/prompts.h"
#include "hero/items.h"

namespace {

void lit_room(GameState& state) {
    paras(state,
          {"Комната оказалась на удивление хорошо освещена: факелы по стенам, жаровни по углам, "
           "хоть книжки читай.",
           "Первым героя встретил Г`хаш, дежуривший у двери, и герой быстро его прикончил, даже "
           "не вспотев.",
           "А за Г`хашем уже толпились уроды, терпеливо дожидаясь своей 'очереди'."});

    battle_block(state, {1, 3, 3, 1});

    para(state, "Осмотрев тела, герой подошёл к туше Г`хаша, которая подозрительно дымилась.");
}

std::int32_t over_the_ghash(GameState& state) {
    colour(DarkCyan);
    line("1-Проверить жив или нет.");
    line("2-Осмотреть труп.");
    rest();
    state.last_menu = Valid_123();
    return state.last_menu;
}

void wring_its_neck(GameState& state) {
    para(state,
         "Склонившись над ним, герой понял, что Г`хаш ещё жив и только притворяется дохлым, "
         "хитрая скотина.");
    colour(DarkGreen, LightRed);
    line("И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.");
    rest();
    line("Обыскав его,находите полную флягу горючей смеси.НАКОНЕЦ-ТО!!!Осталось только отнести "
         "охотнику...или нет...");
    pack_add(state, air_gas);
}

[[noreturn]] void bitten_and_burnt(GameState& state) {
    colour(DarkRed);
    para(state,
         "Стоило герою склониться над трупом, как Г`хаш впился ему зубами в шею и вспыхнул "
         "ярким пламенем. Герой сгорел вместе с ним, так и не успев понять, что труп был не "
         "таким уж и трупом.");
    newline();
    rest();
    newline();
    death();
}

}  // namespace

void chapter5(GameState& state) {
    lit_room(state);
    const std::int32_t choice = over_the_ghash(state);
    if (choice == 1)
        wring_its_neck(state);
    else if (choice == 2)
        bitten_and_burnt(state);
    // 3: the hero walks past the body and leaves the flask on it.
    checkpoint(state, 6);
}
