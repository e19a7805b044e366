#include "console/tabs.h"

#include <iostream>

void tabulation() { std::cout << '\t'; }
void tabulation2() { std::cout << "\t\t"; }
void tabulation3() { std::cout << "\t\t\t"; }
void tabulation4() { std::cout << "\t\t\t\t"; }
void Wolf_tabulation3() { std::cout << "\t       "; }
void tabulation7() {
    tabulation3();
    tabulation4();
}
