#pragma once
// What the player reads when the save files could not be written or read.

#include <string>

#include "save/save_files.h"
#include "save/save_store.h"

// One line, short enough for an 80-column window: the reason, naming the
// file in the way, and what became of the previous checkpoint.
std::string save_failure_line(const SaveFailure& failure);

// A load stopped by a save file that is there but could not be read.
std::string load_failure_line(const UnreadFile& file);

// At start-up: a save that was cut off could be neither finished nor undone.
std::string unsettled_save_line(const SaveFailure& failure);

// A save that waits for another game saving in the same folder.
inline constexpr const char* lock_wait_line =
    "Другая игра сохраняется в этой папке, ждём. Ctrl-C прекращает ожидание.";
