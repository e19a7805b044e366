#pragma once
// The sixteen console colours, in the console's own order:
// bit 0 blue, bit 1 green, bit 2 red, bit 3 bright.

class Console;

enum ConsoleColor {
    Black = 0,
    DarkBlue = 1,
    DarkGreen = 2,
    DarkCyan = 3,
    DarkRed = 4,
    DarkMagenta = 5,
    DarkYellow = 6,
    Grey = 7,
    DarkGrey = 8,
    Blue = 9,
    Green = 10,
    Cyan = 11,
    LightRed = 12,
    Magenta = 13,
    Yellow = 14,
    White = 15,
};

// Sets the colour of everything printed afterwards: text, then background.
void SetColor(Console& con, int text, int background);
