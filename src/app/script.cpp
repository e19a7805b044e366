#include "app/script.h"

#include <iostream>

#include "combat/fight.h"
#include "console/colors.h"
#include "console/paced.h"
#include "console/platform.h"
#include "console/prompts.h"
#include "save/save_files.h"

void para(GameState& state, std::string_view text) { state.hero.text_izm(text); }

void paras(GameState& state, std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) para(state, text);
}

void line(std::string_view text) { std::cout << text << '\n'; }
void print(std::string_view text) { std::cout << text; }
void newline() { std::cout << '\n'; }

void colour(int text, int background) { SetColor(text, background); }
void rest() { SetColor(White, Black); }

void key() { key_wait(); }

char ask_yn(GameState& state, std::string_view question, bool typed_in_cyan) {
    colour(DarkCyan);
    print(question);
    if (!typed_in_cyan) rest();
    state.last_answer = Valid_y_n();
    if (typed_in_cyan) rest();
    return state.last_answer;
}

std::int32_t ask_123(GameState& state, std::string_view question, bool typed_in_cyan) {
    colour(DarkCyan);
    print(question);
    if (!typed_in_cyan) rest();
    state.last_menu = Valid_123();
    if (typed_in_cyan) rest();
    return state.last_menu;
}

void battle(GameState& state, int kind) {
    state.hero.hp = fight(state.hero, kind, state.hero.hp, state.extra.slots[0]);
}

void battle_block(GameState& state, std::initializer_list<int> kinds) {
    Punk();
    for (int kind : kinds) battle(state, kind);
    Punk();
    heal(state);
}

void heal(GameState& state) { state.hero.hp = state.extra->hill(state.hero, state.hero.hp); }

void powder(GameState& state, std::int32_t amount) {
    state.extra->push_id(state.extra->kol_zap(), 1, amount);
}

void pack_add(GameState& state, std::int32_t item_id) {
    state.backpack->push_id(state.backpack->kol_zap(), item_id);
}

void pack_remove(GameState& state, std::int32_t item_id) { state.backpack->delete_item_id(item_id); }

void death() {
    count_death();
    end_process(0);
}

void checkpoint(GameState& state, std::int32_t next_chapter) {
    Save_chapter(next_chapter, state.hero, state.backpack, state.equipment, state.extra);
}
