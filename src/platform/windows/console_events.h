#pragma once
// Ctrl-C, Ctrl-Break, a closed window, a log-off or a shutdown: Windows
// tells the game on a thread of its own, and ends it once told. One handler
// takes them all, for the console backend and the file layer alike: a save
// that is renaming its files finishes first, then the console is put back
// (the backend's part), then Windows ends the game as usual.

namespace console_events {

// What is put back before the game ends: the console backend's, given once
// as it starts.
void on_end(void (*restore)());

// While a SaveHold exists, an event waits for it to go before the game
// ends. Holds nest; only the outermost one lets the event go.
class SaveHold {
public:
    SaveHold();
    ~SaveHold();
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;
};

}  // namespace console_events
