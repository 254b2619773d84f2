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
    {{410, 425}, {428, 589}, {405, 462}, {692, 814}, {729, 812}, {766, 828}, {963, 1139}, {1109, 1212}, {1150, 1335}, {1310, 1537}},
    {{466, 601}, {395, 490}, {738, 884}, {760, 884}, {839, 988}, {1057, 1209}, {1167, 1357}, {1226, 1342}, {1381, 1506}, {1398, 1596}},
    {{458, 579}, {762, 865}, {797, 949}, {879, 1154}, {1104, 1253}, {1233, 1469}, {1313, 1594}, {1483, 1676}, {1519, 1682}, {1454, 1754}},
    {{570, 841}, {830, 1006}, {937, 1203}, {1215, 1301}, {1322, 1486}, {1376, 1548}, {1502, 1687}, {1578, 1743}, {1550, 1821}, {1610, 1838}},
    {{370, 721}, {1051, 1222}, {1292, 1463}, {1171, 1556}, {1437, 1623}, {1590, 1776}, {1398, 1852}, {1525, 1814}, {1451, 1820}, {1708, 1845}},
};

// Goals are whole tens, each day's at least a ten above the day before.
constexpr int kStep = 10;

int DownToTen(int amount) { return amount / kStep * kStep; }
int UpToTen(int amount) { return (amount + kStep - 1) / kStep * kStep; }
int NearestTen(int amount) { return (amount + kStep / 2) / kStep * kStep; }

// The goals of a shop whose days ask at most `spread` percent more or less of the least the
// autopilot earned than their aim, rising day by day, each as near its aim as the rise lets it be;
// false when no rising goals keep so near.
bool GoalsWithin(int shop, int spread, ShopGoals& goals) {
    const EarnedRow(&earned)[kLevels] = kEarned[shop - 1];
    std::array<int, kLevels> low{}, high{}, aim{};
    for (int day = 0; day < kLevels; ++day) {
        const int percent = GoalPercent(shop, day + 1);
        low[day] = UpToTen((earned[day].lowest * (percent - spread) + 99) / 100);
        high[day] = DownToTen(earned[day].lowest * (percent + spread) / 100);
        aim[day] = NearestTen(earned[day].lowest * percent / 100);
    }
    // The least and the most each day may ask with every day rising.
    std::array<int, kLevels> least = low, most = high;
    for (int day = 1; day < kLevels; ++day) least[day] = std::max(low[day], least[day - 1] + kStep);
    for (int day = kLevels - 2; day >= 0; --day) most[day] = std::min(high[day], most[day + 1] - kStep);
    for (int day = 0; day < kLevels; ++day) {
        if (least[day] > most[day]) return false;
        int goal = std::clamp(aim[day], least[day], most[day]);
        if (day > 0) goal = std::max(goal, goals[day - 1].goal + kStep);
        // A tenth above the most the autopilot earned, an expert goal it never reached; rising as
        // the goals do.
        int expert = UpToTen(earned[day].highest * 11 / 10);
        if (day > 0) expert = std::max(expert, goals[day - 1].expert + kStep);
        goals[day] = {goal, expert};
    }
    return true;
}

ShopGoals GoalsOfShop(int shop) {
    ShopGoals goals{};
    for (int spread = 0; spread <= kGoalSpreadPercent; ++spread) {
        if (GoalsWithin(shop, spread, goals)) break;
    }
    return goals;
}

}  // namespace

int GoalPercent(int shop, int level) {
    if (shop != 1) return kGoalPercent;
    const int rise = kGoalPercent - kFirstShopStartPercent;
    return kFirstShopStartPercent + (rise * (level - 1) + (kLevels - 1) / 2) / (kLevels - 1);
}

EarnedRow AutopilotEarned(int shop, int level) { return kEarned[shop - 1][level - 1]; }

GoalRow StoryGoal(int shop, int level) { return GoalsOfShop(shop)[level - 1]; }

}  // namespace shopgen
