#pragma once
// The fifteen chapter scripts. Each is entered with the session and either
// returns into the next chapter or ends the game.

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
