#include <array>

#include "app/game.h"
#include "app/save_failure_line.h"
#include "app/session.h"
#include "combat/dice.h"
#include "console/colors.h"
#include "console/console.h"
#include "console/logo.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "save/save_files.h"

namespace {

// The indent is a function, called with the console just before the text is printed.
struct Tip {
    void (*indent)(Console&);
    const char* text;
};

constexpr std::array<Tip, 11> tips = {{
    {tabulation2, "    *Не забывайте хилиться после каждого боя!*"},
    {tabulation2, "    *Хобголины уязвимы для ударов в голову!*"},
    {tabulation3, "    *У динохрестов слабые лапы!*"},
    {tabulation3, "    *Чаще лечись,будь за ЗОЖ!*"},
    {tabulation3, "    *Не спеши с выводами.Думай!*"},
    {tabulation3, "    *Риск не всегда оправдан!*"},
    {tabulation2, "     *Р`льех и правда так хорош,как говорят!*"},
    {tabulation3, "    *Люди-зло и добро одновременно!*"},
    {tabulation3, "    *Читайте между строк!*"},
    {tabulation2, "  *Мог бы и сам подсказку придумать,умник!*"},
    {tabulation3, "    *Гоблинов бей без жалости,они плохие!*"},
}};

// A tip is drawn with random(1, 12): 1 to 11, one per tip.
constexpr int tip_draw_first = 1;
constexpr int tip_draw_end = 12;
// A twelfth tip needs tip_draw_end raised to 13, or the build stops here.
static_assert(tip_draw_end - tip_draw_first == static_cast<int>(tips.size()),
              "every draw names one tip");

}  // namespace

void loading_tip(Session& s) {
    const Tip& tip = tips[static_cast<std::size_t>(random(s.dice, tip_draw_first, tip_draw_end, Draw::Tip) -
                                                   tip_draw_first)];
    tip.indent(s.con);
    s.con << tip.text << '\n';
    // Keys pressed while the logo was drawn: the first is this key, the
    // rest never reach the chapter.
    s.con.key_wait_alone();
}

void load_game(Session& s) {
    Console& con = s.con;
    GameState& state = s.state;
    screen_clear(con);
    ReadWatch files(s.store);
    state.hero.reading_mode = Load_text(files) != 0;
    s.dead_count = Load_dead(files);
    state.chapter = Load_et(files);
    state.hero.hero_class = Load_Class(files);
    state.hero.hp = Load_hp_hero(files);
    state.hero.name = Load_name_hero(files);
    Load_inv_and_eqip(files, state.backpack, state.equipment, state.extra);
    if (files.unread) {
        // What could not be read would be lost at the next checkpoint: the
        // game stops here, and writes nothing.
        SetColor(con, LightRed, Black);
        con << load_failure_line(*files.unread) << '\n';
        SetColor(con, White, Black);
        pause_game(con);
        end_game(s, GameEnd{EndKind::UnreadSave});
    }

    con << '\n';
    tabulation4(con);
    SetColor(con, Yellow, Black);
    con << "Идёт загрузка...\n";
    SetColor(con, White, Black);
    Wolf(con);
    SetColor(con, Yellow, Black);
    loading_tip(s);
    SetColor(con, White, Black);
    screen_clear(con);
}
