#include "console/console.h"

#include <cstdlib>

void Console::attribute(int attribute) {
    // Text already written must come out in the colour it was written in.
    platform_.flush();
    platform_.set_attribute(attribute);
}

void Console::key_wait() {
    platform_.flush();
    platform_.wait_key();
}

void Console::clear_screen() {
    platform_.flush();
    platform_.clear_screen();
}

void Console::pause() {
    platform_.flush();
    platform_.pause();
}

void Console::reading(ReadKind kind) {
    platform_.flush();
    platform_.reading(kind);
}

void Console::end(const GameEnd& why) {
    platform_.flush();
    platform_.end_game(why);
    std::abort();  // a backend never comes back from end_game
}
