// The goal and the expert goal of every story day, set from what the autopilot earned on it.
#pragma once

namespace shopgen {

struct GoalRow {
    int goal = 0;
    int expert = 0;
};

// The least and the most money the autopilot earned on a story day over its seeds.
struct EarnedRow {
    int lowest = 0;
    int highest = 0;
};

// A day's goal lies between these percents of the least money the autopilot earned that day: it
// asks something, and a good player who has a bad day still makes it.
inline constexpr int kGoalLowestPercent = 30;
inline constexpr int kGoalHighestPercent = 70;

// Shop and level count from 1.
EarnedRow AutopilotEarned(int shop, int level);
GoalRow StoryGoal(int shop, int level);

}  // namespace shopgen
