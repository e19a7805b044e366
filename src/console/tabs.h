#pragma once
// Indentation with tabs, as the screens of the game are laid out.

void tabulation();
void tabulation2();
void tabulation3();
void tabulation4();
// One tab and seven spaces: the left margin of the logo.
void Wolf_tabulation3();
// Seven tabs: where battle status lines stand.
void tabulation7();
