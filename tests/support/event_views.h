#pragma once
// Parts of a run's recorded events that the golden routes look at: where
// the chapter begins after the loading screen, and single lines and prints.

#include <string>
#include <vector>

#include "support/scripted_platform.h"

namespace golden {

// The events after the loading screen: from its second screen clear on
// (none when there are fewer than two).
std::vector<ConsoleEvent> after_loading(const std::vector<ConsoleEvent>& events);
// The events after the last screen clear (all of them when there is none).
std::vector<ConsoleEvent> after_last_clear(const std::vector<ConsoleEvent>& events);

// The line that the n-th key wait (1-based) ends: the text before it, from
// the last line end on.
std::string before_key(const std::vector<ConsoleEvent>& events, int n);
// The whole text event that holds these bytes (empty when none does).
std::string event_with(const std::vector<ConsoleEvent>& events, const std::string& bytes);

}  // namespace golden
