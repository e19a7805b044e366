#include "console/colors.h"

#include <iostream>

#include "console/platform.h"

void SetColor(int text, int background) {
    // Text already buffered must come out in the colour it was written in.
    std::cout.flush();
    platform().set_attribute((text & 15) + 16 * (background & 15));
}
