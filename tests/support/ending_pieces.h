#pragma once
// The end of the game as the golden routes write it out: the answer to
// Hörk's offer, the endings told in one print, and the closing lines.

#include "support/golden.h"

namespace golden {

// The question of the offer, already cyan, and its answer after a blank.
Route the_answer();
// Hörk in prison: the hero dies storming the jail, in yellow.
Route prison_ending();
// The guard: two running prints in yellow, "Но!" in dark red, the fall of
// the Sons of Mars.
Route guard_ending();
// The end line, the death count, the credits and the platform's closing
// pause (its press-any-key message, the key and the line end).
Route closing(int deaths);

}  // namespace golden
