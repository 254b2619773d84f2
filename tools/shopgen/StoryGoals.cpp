#include "tools/shopgen/StoryGoals.h"

#include <algorithm>
#include <array>

namespace shopgen {

namespace {

constexpr int kLevels = 10;
using ShopGoals = std::array<GoalRow, kLevels>;

// What the autopilot earned on each story day (tests/game/e2e/Autopilot_test.cpp), the least and
// the most over the seeds 11 to 20: tests/game/e2e/autopilot_seeds.sh plays them and prints this
// table. StoryGoals.tables.txt keeps its output, and the same runs on seeds no goal was set from.
constexpr EarnedRow kEarned[5][kLevels] = {
    {{410, 415}, {421, 518}, {405, 521}, {690, 861}, {726, 794}, {776, 843}, {854, 1065}, {1110, 1291}, {1147, 1356}, {1323, 1452}},
    {{431, 555}, {416, 621}, {698, 775}, {729, 843}, {838, 1101}, {957, 1068}, {1168, 1412}, {1249, 1400}, {1376, 1562}, {1454, 1575}},
    {{497, 559}, {791, 919}, {823, 1022}, {907, 1007}, {1030, 1141}, {1247, 1538}, {1344, 1559}, {1539, 1647}, {1590, 1770}, {1592, 1793}},
    {{752, 830}, {844, 1031}, {927, 1185}, {1078, 1226}, {1264, 1429}, {1394, 1567}, {1555, 1615}, {1614, 1784}, {1583, 1821}, {1643, 1829}},
    {{773, 928}, {1031, 1222}, {1139, 1273}, {1368, 1507}, {1365, 1548}, {1619, 1726}, {1664, 1821}, {1684, 1830}, {1662, 1893}, {1639, 1879}},
};

// What a slower player earned on each story day at her first try, the least and the most over the
// same seeds, at the pace of SlowerPlayerPaceMs, each shop played from its first day: printed by
// `autopilot_seeds.sh --pace`.
constexpr EarnedRow kSlowerEarned[5][kLevels] = {
    {{415, 450}, {393, 511}, {381, 498}, {494, 694}, {598, 664}, {620, 778}, {592, 823}, {645, 856}, {767, 908}, {710, 929}},
    {{447, 598}, {431, 550}, {729, 785}, {722, 818}, {835, 916}, {877, 1002}, {994, 1101}, {1066, 1154}, {1068, 1211}, {1078, 1221}},
    {{446, 528}, {717, 878}, {739, 804}, {865, 950}, {947, 1058}, {1010, 1116}, {1070, 1209}, {1041, 1288}, {1091, 1293}, {1099, 1283}},
    {{594, 725}, {620, 716}, {795, 918}, {863, 953}, {878, 987}, {1037, 1219}, {1070, 1192}, {1134, 1256}, {1077, 1243}, {1121, 1301}},
    {{606, 716}, {645, 888}, {846, 977}, {905, 977}, {999, 1237}, {1076, 1303}, {1087, 1242}, {1113, 1251}, {1083, 1289}, {1109, 1269}},
};

// Goals are whole tens, each day's at least a ten above the day before.
constexpr int kStep = 10;

int DownToTen(int amount) { return amount / kStep * kStep; }
int UpToTen(int amount) { return (amount + kStep - 1) / kStep * kStep; }
int NearestTen(int amount) { return (amount + kStep / 2) / kStep * kStep; }

// The goals of a shop whose days ask at most `spread` percent more or less of the least the
// autopilot earned than their aim, and no less than a third of it where they ask that, and no more
// than the slower player's share, rising day by day, each as near its aim as the rise lets it be;
// false when no rising goals keep so near.
bool GoalsWithin(int shop, int spread, ShopGoals& goals) {
    const EarnedRow(&earned)[kLevels] = kEarned[shop - 1];
    const EarnedRow(&slower)[kLevels] = kSlowerEarned[shop - 1];
    std::array<int, kLevels> low{}, high{}, aim{};
    for (int day = 0; day < kLevels; ++day) {
        const int percent = GoalPercent(shop, day + 1);
        low[day] = UpToTen((earned[day].lowest * (percent - spread) + 99) / 100);
        if (AsksAThird(shop, day + 1)) low[day] = std::max(low[day], UpToTen((earned[day].lowest + 2) / 3));
        high[day] =
            DownToTen(std::min(earned[day].lowest * (percent + spread), slower[day].lowest * kSlowerGoalPercent) / 100);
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

bool AsksAThird(int shop, int level) { return shop > 1 || level >= kFirstShopDayAskingAThird; }

EarnedRow AutopilotEarned(int shop, int level) { return kEarned[shop - 1][level - 1]; }

int SlowerPlayerPaceMs(int shop) { return shop == 1 ? kNewcomerPaceMs : kLaterShopsPaceMs; }

EarnedRow SlowerPlayerEarned(int shop, int level) { return kSlowerEarned[shop - 1][level - 1]; }

GoalRow StoryGoal(int shop, int level) { return GoalsOfShop(shop)[level - 1]; }

}  // namespace shopgen
