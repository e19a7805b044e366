#include "platform/windows/console_events.h"

#include <windows.h>

#include <atomic>

namespace console_events {

namespace {

std::atomic<void (*)()> restore_hook{nullptr};

// Held by the game's own thread while the renames run.
SRWLOCK saving = SRWLOCK_INIT;
int held_depth = 0;

BOOL WINAPI on_event(DWORD) {
    AcquireSRWLockExclusive(&saving);
    ReleaseSRWLockExclusive(&saving);
    if (void (*const restore)() = restore_hook.load()) restore();
    return FALSE;  // let Windows end the process as usual
}

// Registered once, by whichever comes first: the backend or a save.
void handle_events() {
    static const bool registered = SetConsoleCtrlHandler(on_event, TRUE) != 0;
    (void)registered;
}

}  // namespace

void on_end(void (*restore)()) {
    restore_hook = restore;
    handle_events();
}

SaveHold::SaveHold() {
    handle_events();
    if (held_depth++ > 0) return;
    AcquireSRWLockExclusive(&saving);
}

SaveHold::~SaveHold() {
    if (--held_depth > 0) return;
    ReleaseSRWLockExclusive(&saving);
}

}  // namespace console_events
