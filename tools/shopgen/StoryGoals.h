// The goal and the expert goal of every story day.
#pragma once

namespace shopgen {

struct GoalRow {
    int goal = 0;
    int expert = 0;
};

// Shop and level count from 1.
GoalRow StoryGoal(int shop, int level);

}  // namespace shopgen
