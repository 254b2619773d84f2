// The shops of the game as one table: each shop's furniture, its ten story levels and its endless
// days. shopgen writes "data/shop_N.xml" and "data/shop_N_endless.xml" from it; a shop's content
// and upgrades are changed here, never in the written files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shopgen {

struct Point {
    int x = 0;
    int y = 0;
};

// A picture the floor shows instead when the player owns the upgrade.
struct UpgradeRow {
    std::string key;
    std::string asset;
};

struct ButtonRow {
    int id = 0;
    std::string name;
    // -1: the product keeps the button's own colour.
    int tintId = -1;
    // Endless buttons added to a machine already on the floor: "type id,machine name,place".
    std::string target;
};

struct MachineRow {
    std::string name;
    int typeId = 0;
    Point pos;
    std::vector<ButtonRow> buttons;
};

struct DockRow {
    Point pos;
    std::string name;
};

struct CustomerTypeRow {
    int id = 0;
    int itemId = 0;
};

struct ClientRow {
    std::vector<Point> queue;
    std::vector<CustomerTypeRow> types;
    std::vector<int> sequence;
    // Milliseconds.
    std::vector<int> spawnIntervals;
};

struct TimerAdjustRow {
    int spawn = 0;
    int heartDecrease = 0;
    int browseCatalog = 0;
    int requestAccessory = 0;
};

struct StationRow {
    int id = 0;
    Point pos;
};

// A story level or the first endless day.
struct LevelRow {
    int number = 0;
    int goal = 0;
    int expert = 0;
    // Seconds.
    int clockSeconds = 0;
    std::optional<TimerAdjustRow> timers;
    std::vector<MachineRow> machines;
    std::vector<DockRow> docks;
    std::optional<ClientRow> client;
    std::optional<StationRow> mannequin;
};

// What a later endless day adds to the running floor.
struct EndlessDayRow {
    int number = 0;
    std::optional<TimerAdjustRow> timers;
    int goalIncrement = 0;
    std::vector<MachineRow> machines;
    std::vector<ButtonRow> buttons;
    std::vector<DockRow> docks;
    std::optional<ClientRow> client;
    std::optional<StationRow> mannequin;
};

struct FashionTipRow {
    std::string asset;
    int value = 0;
    // Milliseconds.
    int lifeSpanMs = 0;
};

struct ShopRow {
    int number = 0;
    std::string wall;
    std::string floor;
    std::vector<UpgradeRow> floorUpgrades;
    std::vector<UpgradeRow> plantUpgrades;
    // Upgrade keys the shop does not offer, comma-separated; none when empty.
    std::string upgradeLocks;
    std::string endlessUpgradeLocks;
    std::string bag;
    std::string starAsset;
    Point starStart;
    Point starOffset;
    Point playerStart;
    int speedId = 0;
    int chainMultiplier = 0;
    std::string rackName;
    std::optional<StationRow> rack;
    std::optional<StationRow> accessoryStand;
    Point recyclePos;
    std::string recycleName;
    // Percent less heart loss; none when 0.
    int heartDecreaseModifier = 0;
    Point treatsPos;
    // Milliseconds; no treat counter when 0.
    int treatsTimeMs = 0;
    StationRow clock;
    StationRow scoreboard;
    int dockId = 0;
    int colorMatchMultiplier = 0;
    std::string music;
    FashionTipRow small;
    FashionTipRow medium;
    FashionTipRow large;
    std::string tipSound;
    std::vector<LevelRow> levels;
    LevelRow endlessFirstDay;
    std::vector<EndlessDayRow> endlessDays;
};

std::vector<ShopRow> ShopTable();

}  // namespace shopgen
