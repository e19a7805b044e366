#include "console/logo.h"

#include "console/colors.h"
#include "console/console.h"
#include "console/paced.h"
#include "console/tabs.h"

void Wolf(Console& con) {
    SetColor(con, DarkRed, Black);
    // One schedule for the whole logo, so that it takes 1.6 s in all.
    Pacer pacer(con, 1);
    for (std::string_view row : logo_rows) {
        Wolf_tabulation3(con);
        text_izm1(con, row, pacer);
    }
    SetColor(con, White, Black);
}
