#include "app/script.h"

#include "app/save_failure_line.h"

#include "combat/dice.h"
#include "combat/encounters.h"
#include "combat/fight.h"
#include "console/colors.h"
#include "console/paced.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "save/save_files.h"

void para(Session& s, std::string_view text) { s.state.hero.text_izm(s.con, text); }

void paras(Session& s, std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) para(s, text);
}

void line(Session& s, std::string_view text) { s.con << text << '\n'; }
void print(Session& s, std::string_view text) { s.con << text; }
void newline(Session& s) { s.con << '\n'; }
void tab4(Session& s) { tabulation4(s.con); }

void colour(Session& s, int text, int background) { SetColor(s.con, text, background); }
void rest(Session& s) { SetColor(s.con, White, Black); }

void key(Session& s) { key_wait(s.con); }
void separator(Session& s) { Punk(s.con); }

char ask_yn(Session& s, std::string_view question, bool typed_in_cyan) {
    colour(s, DarkCyan);
    print(s, question);
    if (!typed_in_cyan) rest(s);
    s.state.last_answer = Valid_y_n(s.con);
    if (typed_in_cyan) rest(s);
    return s.state.last_answer;
}

std::int32_t ask_123(Session& s, std::string_view question, bool typed_in_cyan) {
    colour(s, DarkCyan);
    print(s, question);
    if (!typed_in_cyan) rest(s);
    s.state.last_menu = Valid_123(s.con);
    if (typed_in_cyan) rest(s);
    return s.state.last_menu;
}

std::int32_t answer_123(Session& s) {
    s.state.last_menu = Valid_123(s.con);
    return s.state.last_menu;
}

void battle(Session& s, EnemyKind kind) {
    s.state.hero.hp = fight(s, s.state.hero, kind, s.state.hero.hp, s.state.extra.slots[0]);
}

void battle_block(Session& s, std::initializer_list<EnemyKind> kinds) {
    separator(s);
    for (EnemyKind kind : kinds) battle(s, kind);
    separator(s);
    heal(s);
}

void heal(Session& s) {
    s.state.hero.hp = s.state.extra->hill(s.con, s.state.hero, s.state.hero.hp);
}

void brawl(Session& s, int type) {
    s.state.hero.hp = fight_with_human(s, s.state.hero, type, s.state.hero.hp);
}

namespace {
// The slot that the next item goes into (the count of filled slots) must be
// there and empty.
template <typename Slot, int N>
void check_next_slot(Session& s, const Slot (&slots)[N], std::int32_t index, const char* container) {
    if (index >= N)
        s.slips.push_back(std::string("an item into the full ") + container);
    else if (slots[index].id != 0)
        s.slips.push_back(std::string("an item onto a filled slot of the ") + container);
}
}  // namespace

void powder(Session& s, std::int32_t amount) {
    const std::int32_t index = s.state.extra->kol_zap();
    // Powder joins the slot that holds powder already; otherwise it needs the
    // next slot.
    bool held = false;
    for (const dop_inventar& slot : s.state.extra.slots) held = held || slot.id == Powder;
    if (!held) check_next_slot(s, s.state.extra.slots, index, "extra inventory");
    s.state.extra->push_id(index, Powder, amount);
}

void pack_add(Session& s, std::int32_t item_id) {
    const std::int32_t index = s.state.backpack->kol_zap();
    check_next_slot(s, s.state.backpack.slots, index, "backpack");
    s.state.backpack->push_id(index, item_id);
}

void equip(Session& s, std::int32_t item_id) {
    const std::int32_t index = s.state.equipment->kol_zapol();
    check_next_slot(s, s.state.equipment.slots, index, "equipment");
    s.state.equipment->push_id(index, item_id);
}

void pack_remove(Session& s, std::int32_t item_id) {
    s.state.backpack->delete_item_id(s.con, item_id);
}

bool pack_has(Session& s, std::int32_t item_id) { return s.state.backpack->find(item_id); }

int coin(Session& s) { return random_miss(s.dice, Draw::Story); }

void count_death_only(Session& s) { count_death(s); }

void death(Session& s, const char* scene) {
    count_death(s);
    end_game(s, GameEnd{EndKind::CountedDeath, scene});
}

void uncounted_death(Session& s, const char* scene) {
    end_game(s, GameEnd{EndKind::UncountedDeath, scene});
}

void checkpoint(Session& s, std::int32_t next_chapter) {
    colour(s, Yellow);
    line(s, "Автосохранение...");
    // Closing the game at this message keeps the previous checkpoint.
    key(s);
    rest(s);
    const SaveResult failed = Save_chapter(s.store, next_chapter, s.state.hero, s.state.backpack,
                                           s.state.equipment, s.state.extra);
    // The game goes on without the new checkpoint.
    if (failed) {
        colour(s, LightRed);
        line(s, save_failure_line(*failed));
        rest(s);
    }
}
