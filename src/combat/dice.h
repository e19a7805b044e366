#pragma once
// The game's only dice. Every throw seeds the C library's generator from the
// calendar clock in whole seconds and takes its first value, so all throws
// made within one second come from one and the same value.

// A whole number from a to b - 1.
int random(int a, int b);
// 0 or 1; 1 means "it happens".
int random_miss();
