// The goal and the expert goal of every story day, set from what the autopilot earned on it and
// what a slower player earned on it.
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
// From this day of the first shop on (the second machine's first), and on every day of a later
// shop, a goal asks at least a third of the least money the autopilot earned: the days still ask
// something of a good player.
inline constexpr int kFirstShopDayAskingAThird = 4;
// A slower player's pace, in ms a move: a newcomer's in the first shop, and a player's who learned
// the floor there in the later ones.
inline constexpr int kNewcomerPaceMs = 1000;
inline constexpr int kLaterShopsPaceMs = 500;
// A goal asks at most this percent of the least money a slower player earned on the day at her
// first try: a tenth below it, so that she also wins on the seeds she was not measured on.
inline constexpr int kSlowerGoalPercent = 90;

// Shop and level count from 1.
int GoalPercent(int shop, int level);
// Whether the day's goal asks at least a third of the autopilot's least money.
bool AsksAThird(int shop, int level);
EarnedRow AutopilotEarned(int shop, int level);
// A slower player's pace in a shop, in ms a move, and the least and the most money she earned on
// a day at her first try over the seeds she played.
int SlowerPlayerPaceMs(int shop);
EarnedRow SlowerPlayerEarned(int shop, int level);
GoalRow StoryGoal(int shop, int level);

}  // namespace shopgen
