#pragma once
// The save files of a hero at a checkpoint, as the golden routes start from
// them, and the plan of a run that loads them from the title with fast
// reading and fixed dice.

#include <string>
#include <vector>

#include "save/save_store.h"
#include "support/route_runner.h"
#include "support/story_checks.h"

namespace golden {

// The backpack file: the ids in the first slots, the rest of the six empty.
std::string backpack_of(std::vector<int> ids);
// The extra inventory file with this much powder in the first slot (an
// empty slot when there is none) and the other two empty.
std::string extra_of(int powder);
// The equipment file of a class as a new game arms it: the rogue's dagger,
// the swordsman's and the fishman's sword, nothing for the others.
std::string weapon_of(int hero_class);
// The equipment file most checkpoints here are written with: the rogue's
// dagger, and the sword for every other class (the tramp and the creator
// included, unlike weapon_of).
std::string dagger_or_sword(int hero_class);

// A hero as a checkpoint holds him.
struct SavedHero {
    int chapter = 1;  // the chapter the checkpoint starts
    int hero_class = 0;
    int hp = 0;
    std::string name;
    std::vector<int> backpack;  // the first slots; the rest empty
    std::string equipment;      // the equipment file as it stands
    int powder = 0;             // units in the first extra slot
    int deaths = 0;             // the death file
    int reading_mode = 1;       // the reading mode's file: 1 fast, 0 smooth
};

// The checkpoint's five files, the death file and the reading mode: the one
// builder of save files for the C++ tests.
SaveFiles checkpoint_files(const SavedHero& hero);

// How a route's battles go: every throw gives this raw value, every zone
// question gets this answer, the heal offers these answers.
struct BattlePlan {
    int every_throw = 0;
    int zone_answer = 0;
    std::string heal_answers;
};
void set_battles(RoutePlan& plan, const BattlePlan& battles);

// A run that loads the hero's checkpoint from the title ("n", then "y") and
// stops at the checkpoint of the next chapter.
RoutePlan plan_from_checkpoint(const SavedHero& hero, const BattlePlan& battles);

}  // namespace golden
