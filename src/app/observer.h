#pragma once
// What a tool watching a run is told: the story steps it plays and what the
// story does that its own rules forbid. The game itself watches nothing; the
// route explorer and the tests hand a session their own observer.

#include <string>

class StoryStep;

class StoryObserver {
public:
    virtual ~StoryObserver() = default;
    // The run has played the step.
    virtual void step_reached(const StoryStep& step) = 0;
    // The story broke one of its own rules (an item put into a full
    // container or onto a filled slot); the player never sees it.
    virtual void slip(const std::string& what) = 0;
};
