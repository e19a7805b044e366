/*
 * Packs two colours into one attribute: White on DarkRed gives 79.
 */
#include "console/colors.h"

#include "console/console.h"

void SetColor(Console& con, int text, int background) {
    con.attribute((text & 15) + 16 * (background & 15));
}
