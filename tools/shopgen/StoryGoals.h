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

// A day's goal asks this percent of the least money the autopilot earned that day, give or take
// kGoalSpreadPercent: near half of it, so that a good player who has a bad day still makes it. The
// first shop is where a newcomer learns, slowly, while reading the lessons: its goals rise from
// about a third of that money on its first day to half of it on its last.
inline constexpr int kGoalPercent = 50;
inline constexpr int kFirstShopStartPercent = 33;
inline constexpr int kGoalSpreadPercent = 7;

// Shop and level count from 1.
int GoalPercent(int shop, int level);
EarnedRow AutopilotEarned(int shop, int level);
GoalRow StoryGoal(int shop, int level);

}  // namespace shopgen
