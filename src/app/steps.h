#pragma once
// The steps of the story that a route can reach: every branch arm, every
// death scene and every ending. Each is declared once at file scope in its
// chapter and marked with reach() when played, so that a tool can tell
// which steps no route has reached.

#include <string>
#include <vector>

struct Session;

class StoryStep {
public:
    StoryStep(int chapter, const char* name);
    StoryStep(const StoryStep&) = delete;
    StoryStep& operator=(const StoryStep&) = delete;

    int chapter;
    const char* name;
    int index;  // position in all_steps()
};

// Every step declared in the game, in the order they were registered.
const std::vector<const StoryStep*>& all_steps();

// The session has played the step: its observer, if any, is told.
void reach(Session& s, const StoryStep& step);
