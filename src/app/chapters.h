#pragma once
// The chapter scripts. Each is entered with the session and either returns
// into the next chapter or ends the game.

#include <array>

struct Session;

void chapter1(Session& s);
void chapter2(Session& s);
void chapter3(Session& s);
void chapter4(Session& s);
void chapter5(Session& s);
void chapter6(Session& s);
void chapter7(Session& s);
void chapter8(Session& s);
void chapter9(Session& s);
void chapter10(Session& s);
void chapter11(Session& s);
void chapter12(Session& s);
void chapter13(Session& s);
void chapter14(Session& s);
void chapter15(Session& s);

// The story's chapters in order, chapter 1 first. A new chapter is one more
// script at the end of this list: the dispatcher, the checkpoint numbers and
// the route explorer take the count of chapters from it.
inline constexpr std::array chapters = {
    chapter1,  chapter2,  chapter3,  chapter4,  chapter5,  chapter6,  chapter7, chapter8,
    chapter9,  chapter10, chapter11, chapter12, chapter13, chapter14, chapter15,
};
