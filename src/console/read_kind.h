#pragma once
// What a reader asks the player for. Every read announces its kind, so that a
// backend or a tool driving the game knows which answers make sense without
// reading the question's text.

enum class ReadKind {
    None,         // no reader is waiting
    YesNo,        // y or n (Valid_y_n)
    Menu,         // 1, 2 or 3 at a story menu (Valid_123)
    Zone,         // where to strike in a battle or a brawl: 1, 2 or 3
    StoneMove,    // how to hit the stones in the fall: 1 to 4
    Number,       // a bare number read without validation at a story question
    Word,         // one word: the hero's name
    HeroClass,    // the class number at creation
    ReadingMode,  // 0 or 1: smooth or fast reading
    HealChar,     // y or n at the heal offer, read as one character
};

// A short name for reports and test failures.
const char* read_kind_name(ReadKind kind);
