#include "tools/shopgen/StoryGoals.h"

#include <algorithm>
#include <array>

namespace shopgen {

namespace {

constexpr int kLevels = 10;
using ShopGoals = std::array<GoalRow, kLevels>;

// What the autopilot earned on each story day (tests/game/e2e/Autopilot_test.cpp), the least and
// the most over ten seeds: tests/game/e2e/autopilot_seeds.sh plays them and prints this table.
constexpr EarnedRow kEarned[5][kLevels] = {
    {{430, 455}, {431, 617}, {397, 467}, {656, 774}, {657, 780}, {758, 883}, {815, 1037}, {746, 1198}, {859, 1261}, {1141, 1407}},
    {{451, 660}, {402, 517}, {724, 804}, {746, 852}, {827, 961}, {1031, 1112}, {955, 1290}, {1000, 1398}, {999, 1459}, {1077, 1553}},
    {{467, 548}, {753, 874}, {803, 939}, {898, 1031}, {610, 1210}, {812, 1374}, {1132, 1457}, {1182, 1618}, {1159, 1524}, {958, 1435}},
    {{243, 609}, {575, 951}, {903, 1151}, {545, 1179}, {864, 1436}, {1034, 1453}, {918, 1560}, {1097, 1483}, {1139, 1581}, {931, 1558}},
    {{186, 437}, {984, 1105}, {887, 1403}, {934, 1434}, {764, 1403}, {1139, 1345}, {1032, 1513}, {963, 1542}, {973, 1389}, {941, 1450}},
};

// Goals are whole tens, each day's at least a ten above the day before.
constexpr int kStep = 10;

int DownToTen(int amount) { return amount / kStep * kStep; }
int UpToTen(int amount) { return (amount + kStep - 1) / kStep * kStep; }
int NearestTen(int amount) { return (amount + kStep / 2) / kStep * kStep; }

// The goals of a shop whose days ask at most `spread` percent more or less than half of the least
// the autopilot earned, rising day by day, each as near that half as the rise lets it be; false
// when no rising goals keep so near.
bool GoalsWithin(const EarnedRow (&earned)[kLevels], int spread, ShopGoals& goals) {
    std::array<int, kLevels> low{}, high{}, aim{};
    for (int day = 0; day < kLevels; ++day) {
        low[day] = UpToTen((earned[day].lowest * (50 - spread) + 99) / 100);
        high[day] = DownToTen(earned[day].lowest * (50 + spread) / 100);
        aim[day] = NearestTen(earned[day].lowest / 2);
    }
    // The least and the most each day may ask with every day rising.
    std::array<int, kLevels> least = low, most = high;
    for (int day = 1; day < kLevels; ++day) least[day] = std::max(low[day], least[day - 1] + kStep);
    for (int day = kLevels - 2; day >= 0; --day) most[day] = std::min(high[day], most[day + 1] - kStep);
    for (int day = 0; day < kLevels; ++day) {
        if (least[day] > most[day]) return false;
        int goal = std::clamp(aim[day], least[day], most[day]);
        if (day > 0) goal = std::max(goal, goals[day - 1].goal + kStep);
        // A tenth above the most the autopilot earned: an expert goal it never reached.
        goals[day] = {goal, UpToTen(earned[day].highest * 11 / 10)};
    }
    return true;
}

ShopGoals GoalsOfShop(int shop) {
    ShopGoals goals{};
    for (int spread = 0; spread <= 50 - kGoalLowestPercent; ++spread) {
        if (GoalsWithin(kEarned[shop - 1], spread, goals)) break;
    }
    return goals;
}

}  // namespace

EarnedRow AutopilotEarned(int shop, int level) { return kEarned[shop - 1][level - 1]; }

GoalRow StoryGoal(int shop, int level) { return GoalsOfShop(shop)[level - 1]; }

}  // namespace shopgen
