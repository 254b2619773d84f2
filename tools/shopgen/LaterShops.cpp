#include "tools/shopgen/LaterShops.h"

#include <algorithm>
#include <cmath>

namespace shopgen {

namespace {

// Each shop after the first asks a quarter more on its endless days and sends customers a little
// faster.
double GoalScale(int number) { return 1.0 + 0.25 * (number - 1); }
double IntervalScale(int number) { return 1.0 - 0.05 * (number - 1); }

int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale / 10.0)) * 10; }

void Quicken(std::optional<ClientRow>& client, int number) {
    if (!client) return;
    for (int& interval : client->spawnIntervals) interval = Scaled(interval, IntervalScale(number));
}

}  // namespace

ShopRow LaterShop(int number, const ShopRow& first) {
    ShopRow shop = first;
    shop.number = number;
    const std::string n = std::to_string(number);
    shop.wall = "shop/shop" + n + "_wall";
    shop.floor = "shop/shop" + n + "_floor";
    shop.music = "audio/music/shop" + n + ".ogg";
    // The floor and plant upgrades show the shop's own city.
    static const char* const kCities[] = {"newyork", "hollywood", "london", "paris", "milan"};
    for (std::vector<UpgradeRow>* upgrades : {&shop.floorUpgrades, &shop.plantUpgrades}) {
        for (UpgradeRow& upgrade : *upgrades) {
            const std::size_t at = upgrade.asset.find(kCities[0]);
            if (at != std::string::npos) upgrade.asset.replace(at, std::string(kCities[0]).size(), kCities[number - 1]);
        }
    }
    // The player arrives knowing every station: a later shop's level k plays like the first shop's
    // level k + number - 1 (the last levels repeat the first shop's busiest floor).
    const std::size_t levels = first.levels.size();
    for (std::size_t k = 0; k < levels; ++k) {
        const std::size_t wanted = k + static_cast<std::size_t>(number) - 1;
        const std::size_t model = std::min(levels - 1, wanted);
        // Past the busiest floor, each level still sends customers sooner.
        const int beyond = static_cast<int>(wanted - model);
        LevelRow level = first.levels[model];
        level.number = static_cast<int>(k) + 1;
        Quicken(level.client, number);
        if (level.client) {
            for (int& interval : level.client->spawnIntervals) interval = std::max(3000, interval - 250 * beyond);
        }
        shop.levels[k] = level;
    }
    shop.endlessFirstDay.goal = Scaled(first.endlessFirstDay.goal, GoalScale(number));
    shop.endlessFirstDay.expert = Scaled(first.endlessFirstDay.expert, GoalScale(number));
    Quicken(shop.endlessFirstDay.client, number);
    for (EndlessDayRow& day : shop.endlessDays) day.goalIncrement = Scaled(day.goalIncrement, GoalScale(number));
    // Dearer shops tip better.
    for (FashionTipRow* tip : {&shop.small, &shop.medium, &shop.large}) tip->value += 5 * (number - 1);
    return shop;
}

}  // namespace shopgen
