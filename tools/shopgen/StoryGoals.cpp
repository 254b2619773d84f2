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
    {{430, 435}, {437, 528}, {398, 477}, {677, 767}, {745, 912}, {774, 886}, {937, 1116}, {1092, 1309}, {1138, 1319}, {1290, 1448}},
    {{450, 538}, {419, 491}, {723, 958}, {751, 828}, {813, 949}, {1064, 1195}, {1150, 1308}, {1237, 1385}, {1380, 1530}, {1397, 1559}},
    {{455, 551}, {779, 871}, {812, 909}, {876, 1154}, {1119, 1205}, {1249, 1411}, {1279, 1428}, {1461, 1621}, {1460, 1666}, {1188, 1670}},
    {{353, 744}, {871, 1084}, {923, 1102}, {1149, 1263}, {1246, 1385}, {1330, 1517}, {1513, 1692}, {1358, 1697}, {1451, 1853}, {1280, 1690}},
    {{295, 653}, {979, 1130}, {1260, 1315}, {1320, 1487}, {1398, 1541}, {1328, 1653}, {1458, 1705}, {1239, 1785}, {1444, 1730}, {1511, 1782}},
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
