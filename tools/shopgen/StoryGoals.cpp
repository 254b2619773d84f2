#include "tools/shopgen/StoryGoals.h"

namespace shopgen {

namespace {

// Set from the autopilot's play of the whole story (tests/game/e2e/Autopilot_test.cpp, run with
// AUTOPILOT_ALL=1), which serves as a good player does: a day's goal is at most 70 percent of what
// it earned that day (the early days ask less, as a new player learns), its expert goal a tenth
// above what it earned. A day with a new station or busier customers may ask less than the day
// before it: the autopilot earned less there.
constexpr GoalRow kGoals[5][10] = {
    {{150, 510}, {250, 530}, {290, 460}, {450, 970}, {510, 810}, {600, 950}, {450, 720}, {350, 560}, {400, 650}, {360, 570}},
    {{310, 510}, {310, 500}, {480, 760}, {430, 690}, {560, 900}, {260, 420}, {410, 660}, {480, 770}, {290, 470}, {250, 410}},
    {{260, 420}, {380, 610}, {230, 370}, {560, 890}, {310, 510}, {690, 1100}, {440, 700}, {600, 960}, {350, 570}, {340, 550}},
    {{170, 280}, {230, 380}, {250, 410}, {160, 260}, {610, 970}, {300, 490}, {370, 600}, {610, 970}, {430, 700}, {320, 510}},
    {{170, 280}, {340, 540}, {320, 520}, {450, 720}, {310, 490}, {430, 690}, {480, 770}, {520, 840}, {400, 640}, {380, 610}},
};

}  // namespace

GoalRow StoryGoal(int shop, int level) { return kGoals[shop - 1][level - 1]; }

}  // namespace shopgen
