#include "console/platform.h"

#include <cstdlib>
#include <iostream>

const char* const pause_message = "Для продолжения нажмите любую клавишу . . .";

namespace {
Platform* current = nullptr;
}

Platform& platform() { return *current; }

void set_platform(Platform* backend) { current = backend; }

void Platform::pause() {
    std::cout << pause_message << std::flush;
    wait_key();
    std::cout << '\n' << std::flush;
}

void end_process(int status) {
    std::cout.flush();
    current->exit_process(status);
    std::abort();  // a backend never comes back from exit_process
}
