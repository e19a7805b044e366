/*
 * Writes fixed margins of tabs and spaces to the console; the widest joins two others, 3 + 4 = 7
 * tabs.
 */
#include "console/tabs.h"

#include "console/console.h"

void tabulation(Console& con) { con << '\t'; }
void tabulation2(Console& con) { con << "\t\t"; }
void tabulation3(Console& con) { con << "\t\t\t"; }
void tabulation4(Console& con) { con << "\t\t\t\t"; }
void Wolf_tabulation3(Console& con) { con << "\t       "; }
void tabulation7(Console& con) {
    tabulation3(con);
    tabulation4(con);
}
