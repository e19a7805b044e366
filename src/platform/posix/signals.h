#pragma once
// What a signal does to the game on a POSIX system, in one place for the
// terminal backend and the file layer. The backend catches every signal
// that would end the game, to put the terminal back before it does; the
// save store holds those same signals (and Ctrl-Z) off while it renames its
// files, so that none cuts a set of save files in two. A hold only blocks
// them: one that comes meanwhile is delivered as soon as the last hold is
// gone, to the backend's handler as at any other time.
//
// A handler cannot unwind the game: it puts the terminal back with
// async-signal-safe calls and raises the signal again, which ends the game
// at once, wherever it was.

namespace posix_signals {

// Whether the signal, left to itself, would end the game.
bool ends_the_game(int sig);

// `handler` catches every signal that would end the game. One the game was
// started with ignored (nohup) stays ignored, and one that something else
// already handles (a profiler, a sanitizer) stays with it.
void catch_ending(void (*handler)(int));

// While a Hold exists, the signals that would end the game from outside it
// (all but the game's own faults, which cannot wait) and Ctrl-Z wait.
// Holds nest; only the outermost one lets them go.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

}  // namespace posix_signals
