#pragma once
// The two validating readers and the console conventions of the game.

#include "console/read_kind.h"

class Console;

// "y" or "n"; anything else gets the message and is asked again.
char Valid_y_n(Console& con);
// 1, 2 or 3; anything else gets the message and is asked again. A story menu
// by default; battles read their zone with it too.
int Valid_123(Console& con, ReadKind kind = ReadKind::Menu);

extern const char* const wrong_input_message;

// Waits for one key press, unechoed, and discards it.
void key_wait(Console& con);
// Clears the window and homes the cursor.
void screen_clear(Console& con);
// The closing pause with its press-any-key message.
void pause_game(Console& con);
