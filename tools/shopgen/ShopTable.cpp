#include "tools/shopgen/ShopTable.h"

#include "tools/shopgen/LaterShops.h"
#include "tools/shopgen/StoryGoals.h"

namespace shopgen {

namespace {

// Tints of tints.xml.
constexpr int kRose = 1;
constexpr int kTeal = 2;
constexpr int kButter = 3;
constexpr int kLilac = 4;

// Button definitions of buttons.xml.
constexpr int kDressButton = 100;
constexpr int kSkirtButton = 101;
constexpr int kTopButton = 102;
constexpr int kStripesButton = 200;
constexpr int kDotsButton = 201;
constexpr int kBowButton = 300;
constexpr int kBeltButton = 301;

constexpr int kFabricator = 1000;
constexpr int kPatternizer = 1100;
constexpr int kDoodazzler = 1200;

MachineRow Fabricator(std::vector<ButtonRow> buttons) { return {"Fabricator", kFabricator, {250, 175}, buttons}; }
MachineRow Patternizer(std::vector<ButtonRow> buttons) { return {"Patternizer", kPatternizer, {420, 165}, buttons}; }
MachineRow Doodazzler(std::vector<ButtonRow> buttons) { return {"Doodazzler", kDoodazzler, {590, 175}, buttons}; }

const ButtonRow kRoseDress{kDressButton, "RoseDress", kRose, ""};
const ButtonRow kTealDress{kDressButton, "TealDress", kTeal, ""};
const ButtonRow kRoseSkirt{kSkirtButton, "RoseSkirt", kRose, ""};
const ButtonRow kButterTop{kTopButton, "ButterTop", kButter, ""};
const ButtonRow kLilacSkirt{kSkirtButton, "LilacSkirt", kLilac, ""};
const ButtonRow kStripes{kStripesButton, "Stripes", -1, ""};
const ButtonRow kDots{kDotsButton, "Dots", -1, ""};
const ButtonRow kBow{kBowButton, "Bow", -1, ""};
const ButtonRow kBelt{kBeltButton, "Belt", -1, ""};

// A seated customer is easier to click than she looks: her box reaches over her chair. Thrown tips
// land on the open floor between the machines and the lower docks, where two patches are kept
// clear for the upper docks' customers: the upper docks stand on those patches, the lower ones
// below where tips land, so no tip lies under a seated customer.
const DockRow kDock1{{335, 360}, "Dock1"};
const DockRow kDock2{{535, 360}, "Dock2"};
const DockRow kDock3{{270, 505}, "Dock3"};
const DockRow kDock4{{430, 505}, "Dock4"};

// The line forms at the door in the bottom right corner, each customer wholly on the screen and
// clear of her neighbours.
const std::vector<Point> kQueue = {{760, 530}, {710, 530}, {660, 530}, {610, 530}, {560, 530}, {510, 530}};

std::vector<Point> QueuePlaces(std::size_t count) { return {kQueue.begin(), kQueue.begin() + count}; }

std::vector<CustomerTypeRow> Types(int count) {
    std::vector<CustomerTypeRow> types;
    for (int id = 1; id <= count; ++id) types.push_back({id, 0});
    return types;
}

ClientRow Client(std::size_t places, int types, std::vector<int> sequence, std::vector<int> intervals) {
    return {QueuePlaces(places), Types(types), sequence, intervals};
}

// Milliseconds a customer keeps each heart longer on a day of one, two or three machines.
constexpr int kOneMachinePatienceMs = 4000;
constexpr int kTwoMachinesPatienceMs = 10000;
constexpr int kThreeMachinesPatienceMs = 14000;

// Below the rack, clear of the bin.
const StationRow kMannequin{8300, {120, 462}};

ShopRow ShopOne() {
    ShopRow shop;
    shop.number = 1;
    shop.wall = "shop/shop1_wall";
    shop.floor = "shop/shop1_floor";
    shop.floorUpgrades = {{"10.0", "backgrounds/newyork_floor_mk2"}, {"10.1", "backgrounds/newyork_floor_mk3"}};
    shop.plantUpgrades = {{"11.0", "backgrounds/newyork_plants_mk2"}, {"11.1", "backgrounds/newyork_plants_mk3"}};
    // The first shop keeps its grandest rack and the music for later shops.
    shop.upgradeLocks = "12.1,13.1";
    shop.endlessUpgradeLocks = "13.1";
    shop.bag = "items/bag";
    shop.starAsset = "ui/star_on";
    // The stars run down the left edge of the wall, beside the scoreboard.
    shop.starStart = {20, 20};
    shop.starOffset = {0, 34};
    shop.playerStart = {400, 400};
    shop.speedId = 1;
    shop.chainMultiplier = 10;
    shop.rackName = "Rack";
    // Below the machines' buttons, and left of where tips land even when it is the long one.
    shop.rack = StationRow{8200, {103, 336}};
    // Right of where tips land.
    shop.accessoryStand = StationRow{8700, {700, 290}};
    shop.recyclePos = {60, 545};
    shop.recycleName = "RecyclingBin";
    shop.treatsPos = {700, 440};
    shop.treatsTimeMs = 30000;
    shop.clock = {1, {735, 70}};
    shop.scoreboard = {1, {400, 14}};
    shop.dockId = 8400;
    shop.colorMatchMultiplier = 5;
    shop.music = "audio/music/shop1.ogg";
    shop.small = {"tips/tip_small", 5, 8000};
    shop.medium = {"tips/tip_medium", 10, 7000};
    shop.large = {"tips/tip_large", 15, 6000};
    shop.tipSound = "audio/sfx/fashiontip_bronze.ogg";

    // A machine has three button places: a new garment takes the place of an older one. A
    // doodazzler does one job, its button's decoration: a day that offers two would need two.
    const std::vector<ButtonRow> twoDresses = {kRoseDress, kTealDress};
    const std::vector<ButtonRow> threeGarments = {kRoseDress, kTealDress, kRoseSkirt};
    const std::vector<ButtonRow> withTop = {kTealDress, kRoseSkirt, kButterTop};
    const std::vector<ButtonRow> withLilac = {kTealDress, kLilacSkirt, kButterTop};
    // Customers keep each heart longer than customers.xml says, more so as a day asks more clicks
    // of each: a slower player who cannot keep up with the line still serves it before it gives
    // up, and its happier customers tip her to a first upgrade within four days. The third
    // machine's first day also sends its line more slowly than the day before. Goals come from the
    // goal table (StoryGoals.cpp).
    const TimerAdjustRow oneMachine{0, kOneMachinePatienceMs, 0, 0};
    const TimerAdjustRow twoMachines{0, kTwoMachinesPatienceMs, 0, 0};
    const TimerAdjustRow threeMachines{0, kThreeMachinesPatienceMs, 0, 0};
    shop.levels = {
        {1, 0, 0, 150, oneMachine, {Fabricator(twoDresses)}, {kDock1, kDock2}, Client(4, 2, {1, 2, 1}, {9000, 8000}),
         {}},
        {2, 0, 0, 160, oneMachine, {Fabricator(threeGarments)}, {kDock1, kDock2}, Client(4, 2, {}, {8000, 7500}), {}},
        {3, 0, 0, 170, oneMachine, {Fabricator(withTop)}, {kDock1, kDock2, kDock3}, Client(5, 3, {}, {8000, 7000}),
         {}},
        {4, 0, 0, 180, twoMachines, {Fabricator(withTop), Patternizer({kStripes, kDots})}, {kDock1, kDock2, kDock3},
         Client(5, 3, {}, {7500, 7000}), {}},
        {5, 0, 0, 180, twoMachines, {Fabricator(withTop), Patternizer({kStripes, kDots})},
         {kDock1, kDock2, kDock3}, Client(5, 3, {}, {7500, 6500}), kMannequin},
        {6, 0, 0, 190, twoMachines, {Fabricator(withTop), Patternizer({kStripes, kDots})},
         {kDock1, kDock2, kDock3, kDock4}, Client(6, 3, {}, {7000, 6500}), kMannequin},
        {7, 0, 0, 200, threeMachines,
         {Fabricator(withTop), Patternizer({kStripes, kDots}), Doodazzler({kBow})},
         {kDock1, kDock2, kDock3, kDock4}, Client(6, 3, {}, {7500, 7000}), kMannequin},
        {8, 0, 0, 200, threeMachines,
         {Fabricator(withLilac), Patternizer({kStripes, kDots}),
          Doodazzler({kBow})},
         {kDock1, kDock2, kDock3, kDock4}, Client(6, 4, {}, {6500, 6000}), kMannequin},
        {9, 0, 0, 210, TimerAdjustRow{-500, kThreeMachinesPatienceMs, 0, 0},
         {Fabricator(withLilac), Patternizer({kStripes, kDots}),
          Doodazzler({kBelt})},
         {kDock1, kDock2, kDock3, kDock4}, Client(6, 4, {}, {6500, 6000}), kMannequin},
        {10, 0, 0, 220, TimerAdjustRow{-500, kThreeMachinesPatienceMs, 0, 0},
         {Fabricator(withLilac), Patternizer({kStripes, kDots}),
          Doodazzler({kBelt})},
         {kDock1, kDock2, kDock3, kDock4}, Client(6, 4, {}, {6000, 5500}), kMannequin},
    };

    shop.endlessFirstDay = {1, 300, 300, 600, {}, {Fabricator(twoDresses)}, {kDock1, kDock2},
                            Client(3, 2, {}, {9000, 8000}), {}};
    const std::vector<Point> nextPlace(kQueue.begin() + 3, kQueue.begin() + 4);
    shop.endlessDays = {
        {2, TimerAdjustRow{-300, 0, 0, 0}, 200, {}, {}, {}, ClientRow{nextPlace, {}, {}, {}}, {}},
        {3, {}, 250, {}, {{kSkirtButton, "RoseSkirt", kRose, "1000,Fabricator,2"}}, {kDock3}, {}, {}},
        {4, TimerAdjustRow{-300, 0, 0, 0}, 300, {Patternizer({kStripes})}, {}, {}, {}, {}},
        {5, {}, 350, {}, {}, {}, ClientRow{{kQueue[4]}, {{3, 0}}, {}, {}}, kMannequin},
        {6, TimerAdjustRow{-300, 5, 0, 0}, 400, {}, {{kDotsButton, "Dots", -1, "1100,Patternizer,1"}}, {}, {}, {}},
        {7, {}, 450, {Doodazzler({kBow})}, {}, {kDock4}, {}, {}},
        {8, TimerAdjustRow{-200, 5, 5, 5}, 500, {}, {}, {}, ClientRow{{kQueue[5]}, {{4, 0}}, {}, {}}, {}},
    };
    return shop;
}

}  // namespace

std::vector<ShopRow> ShopTable() {
    const ShopRow first = ShopOne();
    std::vector<ShopRow> shops = {first, LaterShop(2, first), LaterShop(3, first), LaterShop(4, first),
                                  LaterShop(5, first)};
    for (ShopRow& shop : shops) {
        for (LevelRow& level : shop.levels) {
            const GoalRow goals = StoryGoal(shop.number, level.number);
            level.goal = goals.goal;
            level.expert = goals.expert;
        }
    }
    return shops;
}

}  // namespace shopgen
