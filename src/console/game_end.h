#pragma once
// Why a game ended. Every end of the game carries its reason, thrown as a
// GameOver through the game: main then has the native backend close the
// console and exits with status 0 (or raises the signal again), or, in a
// web browser, starts the game again from the title; a test reads the
// reason.

enum class EndKind {
    StoryFinished,   // the closing pause after the credits
    CountedDeath,    // a death raised the counter and wrote it
    UncountedDeath,  // a death that the story does not count (the stones, the brawl)
    BadCheckpoint,   // the checkpoint was outside 1 to 15: the pause, nothing played
    UnreadSave,      // a save file was there but could not be read: the pause, nothing played
    InputClosed,     // the player's input ended while a reader waited
    TerminalGone,    // the terminal went away under a key wait or a write
    Signal,          // a signal ended the game
};

struct GameEnd {
    EndKind kind = EndKind::StoryFinished;
    // Where it happened: the death scene, or empty.
    const char* scene = "";
    // For EndKind::Signal.
    int signal = 0;
};

// Thrown by Platform::end_game.
struct GameOver {
    GameEnd end;
};

const char* end_kind_name(EndKind kind);
