#include "app/script.h"

#include "app/save_failure_line.h"

#include "combat/dice.h"
#include "combat/encounters.h"
#include "combat/fight.h"
#include "console/colors.h"
#include "console/input.h"
#include "console/paced.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "save/save_files.h"

// Goes through the hero because the reading mode that sets the pace is one of his fields.
void para(Session& s, std::string_view text) { s.state.hero.text_izm(s.con, text); }

void paras(Session& s, std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) para(s, text);
}

void line(Session& s, std::string_view text) { s.con << text << '\n'; }
void print(Session& s, std::string_view text) { s.con << text; }
void newline(Session& s) { s.con << '\n'; }
void tab3(Session& s) { tabulation3(s.con); }
void tab4(Session& s) { tabulation4(s.con); }
void clear_screen(Session& s) { screen_clear(s.con); }

void colour(Session& s, int text, int background) { SetColor(s.con, text, background); }
void rest(Session& s) { SetColor(s.con, White, Black); }

void coloured_line(Session& s, int text, std::string_view words) { coloured_line(s, text, Black, words); }
// The line end is printed inside the colour, before white on black returns.
void coloured_line(Session& s, int text, int background, std::string_view words) {
    in_colour(s, text, background, [&] { line(s, words); });
}

void title3(Session& s, std::string_view title) {
    in_colour(s, Yellow, [&] {
        tab3(s);
        line(s, title);
    });
}

void death_banner(Session& s, std::string_view words) { coloured_line(s, Black, LightRed, words); }
void death_banner_unended(Session& s, std::string_view words) {
    in_colour(s, Black, LightRed, [&] { print(s, words); });
}

void make_hero(Session& s) { s.state.hero.setData(s.con); }
void show_hero(Session& s) { s.state.hero.show(s.con); }
void show_equipment(Session& s) { s.state.equipment.show_eqip(s.con); }
void show_extra(Session& s) { s.state.extra.show_dop_invent(s.con); }
void show_backpack(Session& s) { s.state.backpack.show_invent(s.con); }

void key(Session& s) { key_wait(s.con); }
void separator(Session& s) { Punk(s.con); }

namespace {
// The question in cyan, then the answer that `read` takes; the cyan ends
// before the answer or, `typed_in_cyan`, after it.
template <typename Read>
auto ask_in_cyan(Session& s, std::string_view question, bool typed_in_cyan, Read&& read) {
    // Takes its type from what read returns, a char or a number, and is declared out here so that
    // the lambda below can assign it.
    decltype(read()) answer{};
    if (typed_in_cyan) {
        // Reading inside the body delays the return to white on black until the answer is in.
        in_colour(s, DarkCyan, [&] {
            print(s, question);
            answer = read();
        });
    } else {
        in_colour(s, DarkCyan, [&] { print(s, question); });
        answer = read();
    }
    return answer;
}
}  // namespace

char ask_yn(Session& s, std::string_view question, bool typed_in_cyan) {
    return ask_in_cyan(s, question, typed_in_cyan, [&] { return answer_yn(s); });
}

std::int32_t ask_123(Session& s, std::string_view question, bool typed_in_cyan) {
    return ask_in_cyan(s, question, typed_in_cyan, [&] { return answer_123(s); });
}

char answer_yn(Session& s) { return Valid_y_n(s.con); }
std::int32_t answer_123(Session& s) { return Valid_123(s.con); }
std::optional<int> answer_number(Session& s, ReadKind kind) { return read_number_or_drop_line(s.con, kind); }

void battle(Session& s, EnemyKind kind) {
    s.state.hero.hp = fight(s, s.state.hero, kind, s.state.hero.hp, s.state.extra);
}

// The hero gets no heal offer between the enemies: the second battle starts with the HP that the
// first one returned, and heal comes after the last separator.
void battle_block(Session& s, std::initializer_list<EnemyKind> kinds) {
    separator(s);
    for (EnemyKind kind : kinds) battle(s, kind);
    separator(s);
    heal(s);
}

void heal(Session& s) {
    s.state.hero.hp = s.state.extra.hill(s.con, s.state.hero, s.state.hero.hp);
}

void brawl(Session& s, Brawl opponent) {
    s.state.hero.hp = fight_with_human(s, s.state.hero, opponent, s.state.hero.hp);
}

void beaten(Session& s, LostFight fight) { fight_lose(s, s.state.hero, fight); }
void beaten_to_death(Session& s, DeadlyFight fight) { fight_lose_dead(s, s.state.hero, fight); }
void fall_on_the_stones(Session& s, EndKind on_death) { fight_with_stone(s, s.state.hero, on_death); }

namespace {
// Does nothing without an observer and never stops the caller.
void slip(Session& s, const std::string& what) {
    if (s.observer) s.observer->slip(what);
}

// The slot that the next item goes into (the count of filled slots) must be
// there and empty.
template <typename Slot, int N>
void check_next_slot(Session& s, const Slot (&slots)[N], std::int32_t index, const char* container) {
    // The test for a full container comes first, so that slots[index] is not read past the end.
    // With N at 5 and five slots filled, index is 5 and only the first report is made. An id of 0
    // marks an empty slot.
    if (index >= N)
        slip(s, std::string("an item into the full ") + container);
    else if (slots[index].id != 0)
        slip(s, std::string("an item onto a filled slot of the ") + container);
}
}  // namespace

void powder(Session& s, std::int32_t amount) {
    const std::int32_t index = s.state.extra.kol_zap();
    // Powder joins the slot that holds powder already; otherwise it needs the
    // next slot.
    bool held = false;
    for (const dop_inventar& slot : s.state.extra.slots) held = held || slot.id == Powder;
    if (!held) check_next_slot(s, s.state.extra.slots, index, "extra inventory");
    s.state.extra.push_id(index, Powder, amount);
}

void pack_add(Session& s, std::int32_t item_id) {
    const std::int32_t index = s.state.backpack.kol_zap();
    check_next_slot(s, s.state.backpack.slots, index, "backpack");
    s.state.backpack.push_id(index, item_id);
}

void equip(Session& s, std::int32_t item_id) {
    const std::int32_t index = s.state.equipment.kol_zapol();
    check_next_slot(s, s.state.equipment.slots, index, "equipment");
    s.state.equipment.push_id(index, item_id);
}

void pack_remove(Session& s, std::int32_t item_id) {
    s.state.backpack.delete_item_id(s.con, item_id);
}

bool pack_has(Session& s, std::int32_t item_id) { return s.state.backpack.find(item_id); }

// The tag tells the dice source what the draw is for; ClockDice ignores it.
int coin(Session& s) { return random_miss(s.dice, Draw::Story); }

void count_death_only(Session& s) { count_death(s); }

void death(Session& s, const char* scene) {
    // Counted first, because end_game never returns.
    count_death(s);
    end_game(s, GameEnd{EndKind::CountedDeath, scene});
}

void uncounted_death(Session& s, const char* scene) {
    end_game(s, GameEnd{EndKind::UncountedDeath, scene});
}

// Gives the same end kind as death but leaves the counter alone; calling death after
// count_death_only would count one death twice.
void counted_end(Session& s, const char* scene) { end_game(s, GameEnd{EndKind::CountedDeath, scene}); }

// The next number is passed in because state.chapter still holds the running chapter:
// checkpoint(s, 5) during chapter 4 makes a later load start at chapter 5.
void checkpoint(Session& s, std::int32_t next_chapter) {
    colour(s, Yellow);
    line(s, "Автосохранение...");
    // Closing the game at this message keeps the previous checkpoint.
    key(s);
    rest(s);
    // An empty result means the save succeeded; otherwise it holds the failure that
    // save_failure_line puts into words.
    const SaveResult failed = Save_chapter(s.store, next_chapter, s.state.hero, s.state.backpack,
                                           s.state.equipment, s.state.extra);
    // The game goes on without the new checkpoint.
    if (failed) {
        colour(s, LightRed);
        line(s, save_failure_line(*failed));
        rest(s);
    }
}
