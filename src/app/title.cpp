#include "app/game.h"
#include "app/save_failure_line.h"
#include "app/session.h"
#include "console/colors.h"
#include "console/logo.h"
#include "console/prompts.h"
#include "console/tabs.h"
#include "save/save_files.h"

void title_screen(Session& s) {
    Console& con = s.con;
    if (s.unsettled_save) {
        SetColor(con, LightRed, Black);
        con << unsettled_save_line(*s.unsettled_save) << '\n';
        SetColor(con, White, Black);
    }
    con << '\n';
    Wolf(con);
    con << '\n';
    SetColor(con, DarkRed, Black);
    tabulation3(con);
    con << "        ~Drakmoor~\n";
    SetColor(con, White, Black);
    con << '\n';
    // Keys pressed while the logo was drawn: the first is this key, the
    // rest never reach the question.
    con.key_wait_alone();

    SetColor(con, DarkCyan, Black);
    tabulation3(con);
    con << "Желаете начать новую игру(y/n):";
    SetColor(con, White, Black);
    if (Valid_y_n(con) == 'y') {
        s.state.chapter = 1;
        if (const SaveResult failed = NewGame(s.store)) {
            // Chapter 1 starts on a clear screen: the line waits for a key.
            SetColor(con, LightRed, Black);
            con << save_failure_line(*failed) << '\n';
            SetColor(con, White, Black);
            key_wait(con);
        }
        return;
    }

    SetColor(con, DarkCyan, Black);
    tabulation3(con);
    con << "Желаете загрузить сохранение(y/n):";
    SetColor(con, White, Black);
    if (Valid_y_n(con) == 'y') load_game(s);
}
