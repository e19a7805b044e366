#include "combat/dice.h"

#include <cstdlib>

#include "console/platform.h"

namespace {
int first_value_of_this_second() {
    std::srand(static_cast<unsigned>(platform().clock_seconds()));
    return std::rand();
}
}  // namespace

int random(int a, int b) {
    const int value = first_value_of_this_second();
    if (b <= a) return a;  // no range to draw from
    return a + value % (b - a);
}

int random_miss() { return first_value_of_this_second() % 2; }
