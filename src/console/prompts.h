#pragma once
// The two validating readers and the console conventions of the game.

#include <string>

// "y" or "n"; anything else gets the message and is asked again.
char Valid_y_n();
// 1, 2 or 3; anything else gets the message and is asked again.
int Valid_123();

extern const char* const wrong_input_message;

// Waits for one key press, unechoed, and discards it.
void key_wait();
// Clears the window and homes the cursor.
void screen_clear();
// The closing pause with its press-any-key message.
void pause_game();
