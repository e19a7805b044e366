/*
 * Sets up a chapter row's plan and checks the played result against the row. The events and the
 * general route rules are checked for every row; then a set checkpoint selects the comparison of
 * written files, and an empty one the comparison of the ending and the death count.
 */
#include "support/chapter_cases.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "save/save_files.h"
#include "support/event_views.h"

namespace golden {

RoutePlan road_plan(const SavedHero& hero, std::deque<std::string> answers) {
    RoutePlan plan = plan_from_checkpoint(hero, {.every_throw = 5, .zone_answer = 1, .heal_answers = "n"});
    plan.answers = std::move(answers);
    return plan;
}

void expect_road(const ChapterCase& c, const RouteResult& r) {
    EXPECT_EQ(mismatch(after_loading(r.events), c.route), "");
    const std::vector<std::string> faults = route_faults(c.plan, r);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
    if (c.checkpoint) {
        // ASSERT leaves only this function, so the caller's test goes on after a failure here.
        ASSERT_TRUE(r.stopped_at_checkpoint);
        EXPECT_EQ(r.files_after.at(checkpoint_file), *c.checkpoint);
        EXPECT_EQ(r.files_after.at(name_file), c.plan.files.at(name_file));
        EXPECT_EQ(r.files_after.at(backpack_file), c.backpack);
        EXPECT_EQ(r.files_after.at(equipment_file), c.plan.files.at(equipment_file));
        EXPECT_EQ(r.files_after.at(extra_file), c.extra);
        // Compared with a fixed 0, not with the death count in the plan.
        EXPECT_EQ(r.files_after.at(death_file), "0");
    } else {
        ASSERT_TRUE(r.end.has_value());
        EXPECT_EQ(r.end->kind, c.end);
        EXPECT_EQ(r.files_after.at(death_file), c.death_file_after);
        // A row that ends in a death must fill death_file_after: stoi throws on an empty string.
        EXPECT_EQ(r.dead_count, std::stoi(c.death_file_after));
        // A death leaves the checkpoint it loaded as it was.
        EXPECT_EQ(r.files_after.at(checkpoint_file), c.plan.files.at(checkpoint_file));
        EXPECT_EQ(r.files_after.at(backpack_file), c.plan.files.at(backpack_file));
    }
}

}  // namespace golden
