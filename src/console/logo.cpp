#include "console/logo.h"

#include "console/colors.h"
#include "console/console.h"
#include "console/paced.h"
#include "console/tabs.h"

void Wolf(Console& con) {
    SetColor(con, DarkRed, Black);
    // One schedule for the whole logo, so that it takes 1.6 s in all. It is
    // drawn at its own pace whatever is pressed (a key meanwhile is the one
    // the title waits for), and no row is ever broken.
    Pacer pacer(con, 1, Paced::Picture);
    for (std::string_view row : logo_rows) {
        Wolf_tabulation3(con);
        text_izm1(con, row, pacer);
    }
    SetColor(con, White, Black);
}
