#pragma once
// How the game's text stands on a terminal of known width: as the 80-column
// console the game was made for would show it, whatever the window's width.
//
// That console goes to the next row by itself once a row is full: the
// separator (80 dashes) has no line end, and what follows it starts a row of
// its own. A wider window, or a Linux terminal of exactly 80 columns (which
// keeps the cursor at the last column of a full row), gets a line end there
// instead. A narrower window is laid out as a console of its own width.
//
// Inside those rows a line breaks at the last blank before the right edge,
// and that blank becomes the line end; a word that has no blank before it on
// its row and does not fit is broken at the edge. Two kinds of text are kept
// together: a line set far right by tabs ("HP героя:") that does not fit
// where the tabs put it starts at column 0 rather than break in two (at
// column 0 of its own row when nothing but tabs stands before it on the row,
// so that no row of tabs is left empty above it), and a dash standing between
// blanks (the dash of a dialogue) never starts a row, the break goes before
// the word in front of it. A tab goes on to the next multiple of 8; on a row
// of the console's own 80 columns a tab that reaches the edge goes on to the
// next row, as on the console, and the tabs after it count from column 0
// there. A blank after a full row of a separator stays, as on the console:
// only a blank where a line of text broke is dropped. A character takes the
// columns a terminal gives it (console/columns.h).
//
// These are pure functions of the text, the position on the row and the
// layout; the console writer keeps the position from one print to the next.

#include <string>
#include <string_view>
#include <vector>

// The width of the console the game's screens were drawn for.
inline constexpr int console_columns = 80;

struct Layout {
    // Columns the text is laid out in; 0: nothing is laid out.
    int width = 0;
    // The terminal goes to the next row by itself as soon as the last column
    // of a row is written (a Windows console as wide as `width`); otherwise
    // the layout writes a line end there.
    bool moves_itself = false;

    bool operator==(const Layout&) const = default;
};

// The layout on a terminal `columns` wide (0: not a terminal, or one that does
// not tell), whose own rows end after their last column by themselves when
// `terminal_moves_itself`.
Layout layout_for(int columns, bool terminal_moves_itself);

// The number of dashes of the separator: a row of the 80-column console, or
// the whole row of a narrower window.
int rule_length(const Layout& layout);

struct LinePosition {
    // Columns already filled on the current row (below the width once a text
    // is laid out: a full row has gone on to the next).
    int column = 0;
    // The row is empty or its last character is a blank, so a word that
    // starts here may still go to the next row whole.
    bool after_blank = true;
    // The last character of the row is a tab.
    bool after_tab = false;
    // The row was begun by the row before filling up, not by a line end: a
    // blank here is where the line broke, and is not written.
    bool row_moved = false;
    // The row holds tabs and nothing else: a line set by them that does not
    // fit may still start at column 0 of this row.
    bool tab_row = false;

    bool operator==(const LinePosition&) const = default;
};

// The text as it must be written from `pos` in `layout`: line ends in place
// of the blanks where lines break, at the edge inside a word longer than a
// row, and after a full row when the terminal does not go on by itself.
// `pos` moves to where the text ends. `whole` text (the logo, the separator)
// is never broken at blanks: it only goes on to the next row at the edge. A
// layout of width 0 leaves the text as it is. A row of nothing but tabs that
// a line set by them leaves for column 0 is taken back by a carriage return.
// `inserted`, if given, gets the places in the result of the line ends that
// the layout put in (not those of the text), in order.
std::string wrap_text(std::string_view text, LinePosition& pos, const Layout& layout,
                      bool whole = false, std::vector<std::size_t>* inserted = nullptr);

// Moves `pos` over text that wrap_text laid out, as it is written; `whole`
// as for wrap_text.
void follow_text(std::string_view text, LinePosition& pos, const Layout& layout,
                 bool whole = false);
