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
    {{430, 435}, {437, 528}, {398, 477}, {677, 767}, {745, 912}, {774, 886}, {937, 1116}, {1092, 1188}, {1138, 1319}, {1252, 1420}},
    {{474, 602}, {421, 557}, {700, 958}, {744, 808}, {831, 981}, {1045, 1226}, {1125, 1319}, {1179, 1359}, {1339, 1596}, {1241, 1518}},
    {{420, 529}, {774, 926}, {779, 925}, {869, 1016}, {841, 1243}, {1128, 1425}, {1169, 1392}, {1267, 1562}, {917, 1634}, {1295, 1650}},
    {{343, 766}, {808, 933}, {950, 1127}, {1102, 1260}, {1265, 1415}, {1041, 1477}, {854, 1607}, {1171, 1637}, {1178, 1685}, {809, 1695}},
    {{198, 592}, {1006, 1089}, {877, 1380}, {1093, 1544}, {1170, 1576}, {1241, 1670}, {1334, 1669}, {1030, 1692}, {998, 1595}, {771, 1630}},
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
