#pragma once
// What every fuzz target shares: a private working directory, the scripted
// console, and standard input and output redirected for each run.

#include <cstddef>

#include "support/scripted_platform.h"

// Once, before the first input.
void harness_init();
// Starts one run with `keys` as the keyboard; gives the console to set up.
ScriptedPlatform& harness_begin(const char* keys, std::size_t size);
// Ends the run and puts the streams back.
void harness_end();
