#pragma once
// Where the lines of the game's text end on a terminal of known width. A line
// breaks at the last blank before the right edge, and that blank becomes the
// line end; a word that has no blank before it on its line and does not fit
// is broken at the edge. One character of the text is one column (a UTF-8
// character on Linux, a byte of the Cyrillic code page on Windows); a tab
// goes on to the next multiple of 8.
//
// These are pure functions of the text, the position on the line and the
// width; the console writer keeps the position from one print to the next.

#include <string>
#include <string_view>

struct LinePosition {
    // Columns already filled on the current line; equal to the width when the
    // line is full.
    int column = 0;
    // The line is empty or its last character is a blank, so a word that
    // starts here may still go to the next line whole.
    bool after_blank = true;

    bool operator==(const LinePosition&) const = default;
};

// The text as it must be written from `pos` on lines `width` columns wide:
// line ends in place of the blanks where lines break (and at the edge inside
// a word longer than a line). `pos` moves to where the text ends. A width
// below 1 leaves the text as it is.
std::string wrap_text(std::string_view text, LinePosition& pos, int width);

// Moves `pos` over text that is written as it stands: a character that finds
// its line full goes to the next one, as the terminal puts it there itself.
void follow_text(std::string_view text, LinePosition& pos, int width);
