#pragma once
// Indentation with tabs, as the screens of the game are laid out.

class Console;

void tabulation(Console& con);
void tabulation2(Console& con);
void tabulation3(Console& con);
void tabulation4(Console& con);
// One tab and seven spaces: the left margin of the logo.
void Wolf_tabulation3(Console& con);
// Seven tabs: where battle status lines stand.
void tabulation7(Console& con);
