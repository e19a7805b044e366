#pragma once
// What the player reads when a checkpoint could not be written.

#include <string>

#include "save/save_store.h"

// One line, short enough for an 80-column window: the reason, naming the
// file in the way, and what became of the previous checkpoint.
std::string save_failure_line(const SaveFailure& failure);
