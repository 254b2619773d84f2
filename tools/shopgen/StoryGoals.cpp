#include "tools/shopgen/StoryGoals.h"

namespace shopgen {

namespace {

// Set from two plays of the whole story by the autopilot (tests/game/e2e/Autopilot_test.cpp, run
// with AUTOPILOT_ALL=1), which serves as a good player does: a day's goal is at most 70 percent of
// the lesser of what it earned that day (the early days ask less, as a new player learns), its
// expert goal a tenth above the greater. Within a shop every day asks more than the day before:
// where the autopilot earned less on a later day (a new station, busier customers), the earlier
// days ask less instead, ten below the day after.
constexpr GoalRow kGoals[5][10] = {
    {{150, 510}, {250, 530}, {260, 460}, {270, 970}, {280, 810}, {290, 950}, {300, 720}, {310, 800}, {320, 650}, {360, 780}},
    {{160, 600}, {170, 590}, {180, 900}, {190, 690}, {200, 900}, {210, 490}, {220, 660}, {230, 770}, {240, 530}, {250, 460}},
    {{210, 420}, {220, 610}, {230, 920}, {280, 900}, {290, 830}, {300, 1100}, {310, 1090}, {320, 960}, {330, 1120}, {340, 1340}},
    {{130, 380}, {140, 630}, {150, 750}, {160, 490}, {200, 970}, {210, 750}, {220, 620}, {230, 970}, {240, 700}, {250, 510}},
    {{60, 280}, {70, 540}, {80, 520}, {90, 720}, {100, 490}, {110, 690}, {340, 800}, {350, 840}, {360, 640}, {380, 920}},
};

}  // namespace

GoalRow StoryGoal(int shop, int level) { return kGoals[shop - 1][level - 1]; }

}  // namespace shopgen
