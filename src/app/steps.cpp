/*
 * Keeps the declared steps in one list and passes played ones to the observer.
 */
#include "app/steps.h"

#include "app/session.h"

namespace {
// A local static is built on first use, so steps at file scope can register in whatever order
// their files are initialised.
std::vector<const StoryStep*>& registry() {
    static std::vector<const StoryStep*> steps;
    return steps;
}
}  // namespace

// The size is read before the push, so the first step gets index 0.
StoryStep::StoryStep(int chapter_in, const char* name_in)
    : chapter(chapter_in), name(name_in), index(static_cast<int>(registry().size())) {
    registry().push_back(this);
}

const std::vector<const StoryStep*>& all_steps() { return registry(); }

void reach(Session& s, const StoryStep& step) {
    if (s.observer) s.observer->step_reached(step);
}
