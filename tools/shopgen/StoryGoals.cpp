#include "tools/shopgen/StoryGoals.h"

namespace shopgen {

namespace {

// Set from two plays of the whole story by the autopilot (tests/game/e2e/Autopilot_test.cpp, run
// with AUTOPILOT_ALL=1), which serves as a good player does: a day's goal is at most 70 percent of
// the lesser of what it earned that day (the early days ask less, as a new player learns), its
// expert goal a tenth above the greater. A day with a new station or busier customers may ask less than the day
// before it: the autopilot earned less there.
constexpr GoalRow kGoals[5][10] = {
    {{150, 510}, {250, 530}, {290, 460}, {450, 970}, {500, 810}, {550, 950}, {360, 720}, {350, 800}, {320, 650}, {360, 780}},
    {{310, 600}, {310, 590}, {480, 900}, {420, 690}, {550, 900}, {260, 490}, {360, 660}, {440, 770}, {290, 530}, {250, 460}},
    {{260, 420}, {300, 610}, {230, 920}, {560, 900}, {310, 830}, {680, 1100}, {440, 1090}, {430, 960}, {350, 1120}, {340, 1340}},
    {{170, 380}, {230, 630}, {250, 750}, {160, 490}, {260, 970}, {300, 750}, {370, 620}, {290, 970}, {260, 700}, {250, 510}},
    {{130, 280}, {140, 540}, {150, 520}, {250, 720}, {220, 490}, {110, 690}, {480, 800}, {500, 840}, {360, 640}, {380, 920}},
};

}  // namespace

GoalRow StoryGoal(int shop, int level) { return kGoals[shop - 1][level - 1]; }

}  // namespace shopgen
