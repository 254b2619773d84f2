// The rules that make the content playable: every wish a day's customers make can be served with
// the day's machines, every upgrade sold is read by what it names, an upgrade of a machine names
// the machine, so that it is sold only where one stands, and every story goal asks what a good
// player earns and what a slower one can.
#include <map>
#include <set>
#include <utility>

#include "ContentCheck.h"
#include "framework/core/TXmlNode.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* kButtons = "data/buttons.xml";
constexpr const char* kCustomers = "data/customers.xml";
constexpr const char* kUpgrades = "data/upgrades.xml";
constexpr const char* kMachines = "data/machines.xml";

enum class Machine { kNone, kFabricator, kPatternizer, kDoodazzler };

// Machine types are told apart by the hundreds of their id: 1000-1099 fabricators, 1100-1199
// patternizers, 1200-1299 doodazzlers. An id of 1150 is a patternizer; any id outside these ranges
// is kNone, whose buttons CheckFloor ignores.
Machine MachineOf(long typeId) {
    if (typeId >= 1000 && typeId <= 1099) return Machine::kFabricator;
    if (typeId >= 1100 && typeId <= 1199) return Machine::kPatternizer;
    if (typeId >= 1200 && typeId <= 1299) return Machine::kDoodazzler;
    return Machine::kNone;
}

// What a button of buttons.xml does: "action" "type", "value" and the "valid_inputs" range.
struct ButtonAction {
    long value = 0;
    long lowest = 0;
    long highest = 0;
    // A range of 0 to 0 is the default when valid_inputs is missing or has no dash, and it stands
    // for no limit, so Accepts takes every id; otherwise both bounds are inclusive.
    bool AcceptsAny() const { return lowest == 0 && highest == 0; }
    bool Accepts(long id) const { return AcceptsAny() || (lowest <= id && id <= highest); }
};

// Maps each button id to its action; when two buttons share an id, emplace keeps the first and
// ignores the rest.
std::map<long, ButtonAction> ReadButtonActions(const fs::path& assets) {
    std::map<long, ButtonAction> actions;
    TXmlNode document;
    std::vector<TXmlNode*> buttons;
    FindElements(LoadXml(assets / kButtons, &document), "button", &buttons);
    for (TXmlNode* button : buttons) {
        TXmlNode* action = button->FindChild("action");
        ButtonAction read;
        read.value = Number(Attribute(action, "value"));
        const std::string inputs = Attribute(action, "valid_inputs");
        // The search starts at the second character, so a minus sign at the front of the lower
        // bound is not taken for the separator: "1000-1099" splits at index 4 into 1000 and 1099.
        const std::size_t dash = inputs.find('-', 1);
        if (!inputs.empty() && dash != std::string::npos) {
            read.lowest = Number(inputs.substr(0, dash));
            read.highest = Number(inputs.substr(dash + 1));
        }
        actions.emplace(Number(Attribute(button, "id")), read);
    }
    return actions;
}

// A customer's wish: request type 5 names it (base, tint, pattern, decoration); any other type
// draws it from the day's buttons.
struct Customer {
    std::string name;
    bool fixedWish = false;
    long base = -1, tint = -1, pattern = -1, decoration = -1;
};

// Maps each customer id to its name and fixed wish; as with buttons, the first customer with an id
// wins.
std::map<long, Customer> ReadCustomers(const fs::path& assets) {
    std::map<long, Customer> customers;
    TXmlNode document;
    std::vector<TXmlNode*> found;
    FindElements(LoadXml(assets / kCustomers, &document), "customer", &found);
    for (TXmlNode* element : found) {
        Customer customer;
        customer.name = Attribute(element, "name");
        TXmlNode* request = element->FindChild("request");
        if (Number(Attribute(request, "type")) == 5) {
            customer.fixedWish = true;
            long* parts[] = {&customer.base, &customer.tint, &customer.pattern, &customer.decoration};
            std::string text = Attribute(request, "item_request");
            // Each pass takes the text up to the next comma and keeps what follows: "2,3,-1,-1"
            // gives base 2, tint 3, pattern -1 and decoration -1. After the last comma the rest is
            // taken whole and the text becomes empty.
            for (long* part : parts) {
                const std::size_t comma = text.find(',');
                *part = Number(text.substr(0, comma));
                text = comma == std::string::npos ? "" : text.substr(comma + 1);
            }
        }
        customers.emplace(Number(Attribute(element, "id")), customer);
    }
    return customers;
}

struct FloorButton {
    long id = 0;
    long tint = -1;
};

struct FloorMachine {
    Machine kind = Machine::kNone;
    std::vector<FloorButton> buttons;
};

// The floor of a day: its machines by name with their buttons by place, and who comes.
struct Floor {
    std::map<std::string, FloorMachine> machines;
    std::set<long> customers;
};

// A button without tint_id gets tint -1, so an untinted garment matches a fixed wish whose tint
// part is -1.
FloorButton ReadFloorButton(TXmlNode* button) {
    const std::string tint = Attribute(button, "tint_id");
    return {Number(Attribute(button, "id")), tint.empty() ? -1 : Number(tint)};
}

// What a level element adds to the floor: machines, buttons put in place of others ("target" =
// "type id,machine name,place"), customer types and spawn sequences.
void AddLevel(TXmlNode* level, Floor& floor) {
    // A machine element replaces any machine of the same name whole, buttons included, so on an
    // endless day a redefined machine loses the buttons that earlier days put on it.
    for (const auto& [name, element] : Children(level)) {
        if (name == "machine") {
            FloorMachine machine{MachineOf(Number(Attribute(element, "id"))), {}};
            for (const auto& [childName, button] : Children(element)) {
                if (childName == "button") machine.buttons.push_back(ReadFloorButton(button));
            }
            floor.machines[Attribute(element, "name")] = machine;
        } else if (name == "button") {
            const std::string target = Attribute(element, "target");
            const std::size_t first = target.find(',');
            // Finds the two commas of "type id,machine name,place": "1101,left,2" has commas at 4
            // and 9, which give machine "left" and place 2. With no comma at all, the second
            // search starts at npos and finds nothing, so the element is skipped.
            const std::size_t second = target.find(',', first == std::string::npos ? first : first + 1);
            if (second == std::string::npos) continue;
            // operator[] creates a machine of kind kNone when no machine of that name is on the
            // floor yet; buttons put on it then count for no machine kind.
            FloorMachine& machine = floor.machines[target.substr(first + 1, second - first - 1)];
            const std::size_t place = static_cast<std::size_t>(Number(target.substr(second + 1)));
            // Places past the end are made by resize, and any gap is filled with default buttons
            // (id 0, tint -1), which find no action unless buttons.xml defines id 0.
            if (machine.buttons.size() <= place) machine.buttons.resize(place + 1);
            machine.buttons[place] = ReadFloorButton(element);
        } else if (name == "client") {
            std::vector<TXmlNode*> types;
            FindElements(element, "type", &types);
            for (TXmlNode* type : types) floor.customers.insert(Number(Attribute(type, "id")));
            std::string sequence = Attribute(element->FindChild("spawn"), "sequence");
            while (!sequence.empty()) {
                const std::size_t comma = sequence.find(',');
                floor.customers.insert(Number(sequence.substr(0, comma)));
                sequence = comma == std::string::npos ? "" : sequence.substr(comma + 1);
            }
        }
    }
}

std::string WishText(const Customer& customer) {
    return customer.name + "'s wish (garment " + std::to_string(customer.base) + ", tint " +
           std::to_string(customer.tint) + ", pattern " + std::to_string(customer.pattern) + ", decoration " +
           std::to_string(customer.decoration) + ")";
}

// Reports, for one day's floor, each fixed wish that no chain of the day's machines can make, each
// doodazzler with more than one button, and each decoration a drawn wish could ask for on a
// pattern that no doodazzler job accepts. A button id missing from buttons.xml acts as a default
// action: value 0 and no input limit.
void CheckFloor(const Floor& floor, const std::string& where, const std::map<long, ButtonAction>& actions,
                const std::map<long, Customer>& customers, Problems& problems) {
    auto action = [&](const FloorButton& button) {
        const auto found = actions.find(button.id);
        return found != actions.end() ? found->second : ButtonAction{};
    };
    // What the day's machines make: garments with their tints, patterns and the decoration each
    // doodazzler's one job adds.
    std::set<std::pair<long, long>> garments;
    std::vector<ButtonAction> patterns;
    std::vector<ButtonAction> jobs;
    std::set<long> wishedDecorations;
    for (const auto& [name, machine] : floor.machines) {
        for (const FloorButton& button : machine.buttons) {
            // A fabricator button makes the garment its action's value names, in the floor
            // button's own tint, so one button id placed with two tints gives two garments.
            if (machine.kind == Machine::kFabricator) garments.insert({action(button).value, button.tint});
            if (machine.kind == Machine::kPatternizer) patterns.push_back(action(button));
            // Every doodazzler button, last or not, adds its decoration to those a drawn wish may
            // ask for, while only the last button becomes a job; a decoration on an earlier button
            // is then reported as one no job adds.
            if (machine.kind == Machine::kDoodazzler) wishedDecorations.insert(action(button).value);
        }
        if (machine.kind != Machine::kDoodazzler || machine.buttons.empty()) continue;
        jobs.push_back(action(machine.buttons.back()));
        if (machine.buttons.size() > 1) {
            problems.push_back(where + ": doodazzler " + name + " has " + std::to_string(machine.buttons.size()) +
                               " buttons; it does its last one's job only: one button per doodazzler");
        }
    }
    // A pattern can go on a garment if some patternizer button makes that pattern and its input
    // range takes the garment's base id.
    auto patterned = [&](long pattern, long base) {
        for (const ButtonAction& button : patterns)
            if (button.value == pattern && button.Accepts(base)) return true;
        return false;
    };
    // In the same way, a decoration needs a job that makes it and whose input range takes the
    // pattern's id.
    auto decorated = [&](long decoration, long pattern) {
        for (const ButtonAction& job : jobs)
            if (job.value == decoration && job.Accepts(pattern)) return true;
        return false;
    };
    for (long id : floor.customers) {
        const auto found = customers.find(id);
        if (found == customers.end()) continue;  // the id check reports it
        const Customer& customer = found->second;
        if (customer.fixedWish) {
            // A fixed wish needs its exact garment and tint, then its pattern and decoration
            // unless they are -1. For base 1001, tint 3 and pattern 1105, the floor needs a
            // fabricator button valued 1001 with tint 3 and a patternizer button valued 1105 whose
            // range takes 1001. A decoration is checked against the wished pattern even when that
            // pattern is -1.
            const bool made = garments.count({customer.base, customer.tint}) != 0 &&
                              (customer.pattern == -1 || patterned(customer.pattern, customer.base)) &&
                              (customer.decoration == -1 || decorated(customer.decoration, customer.pattern));
            if (!made) problems.push_back(where + ": no machine of the day makes " + WishText(customer));
            continue;
        }
        // A drawn wish takes any of the day's patterns and decorations, or none.
        for (long decoration : wishedDecorations) {
            for (const ButtonAction& pattern : patterns) {
                if (decorated(decoration, pattern.value)) continue;
                problems.push_back(where + ": " + customer.name + " may wish for decoration " + std::to_string(decoration) +
                                   " on pattern " + std::to_string(pattern.value) + ", which no doodazzler's job adds");
            }
            if (patterns.empty()) {
                problems.push_back(where + ": " + customer.name + " may wish for decoration " +
                                   std::to_string(decoration) + ", which needs a pattern the day does not make");
            }
        }
    }
}

}  // namespace

// Reads the buttons and customers once, then walks every story and endless file level by level. A
// story level gets a floor of its own, cleared before it; an endless level adds to the floor of
// the levels before it, so machines, buttons and customers carry over. Days are counted from 1
// among level elements only.
Problems CheckWishes(const fs::path& assets, const Rules& rules) {
    Problems problems;
    const std::map<long, ButtonAction> actions = ReadButtonActions(assets);
    const std::map<long, Customer> customers = ReadCustomers(assets);
    for (const bool endless : {false, true}) {
        for (const std::string& file : FilesOf(endless ? rules.shops.endlessFiles : rules.shops.storyFiles, rules)) {
            TXmlNode document;
            TXmlNode* shop = LoadXml(assets / file, &document)->FindChild("shop");
            if (shop == nullptr) continue;  // the shop check reports it
            // An endless day grows the floor of the day before it.
            Floor floor;
            int day = 0;
            for (const auto& [name, level] : Children(shop)) {
                if (name != "level") continue;
                if (!endless) floor = Floor{};
                AddLevel(level, floor);
                CheckFloor(floor, file + " level " + std::to_string(++day), actions, customers, problems);
            }
        }
    }
    return problems;
}

// Checks the keys both ways: every non-empty key a reader attribute holds must be an upgrade key
// of upgrades.xml, and every upgrade whose active is non-zero must be read somewhere. Inactive
// upgrades still count as existing keys but need no reader.
Problems CheckUpgradeKeys(const fs::path& assets, const Rules& rules) {
    Problems problems;
    TXmlNode document;
    std::vector<TXmlNode*> upgrades;
    FindElements(LoadXml(assets / kUpgrades, &document), "upgrade", &upgrades);
    std::set<std::string> keys;
    for (TXmlNode* upgrade : upgrades) keys.insert(Attribute(upgrade, "key"));
    std::set<std::string> read;
    for (const UpgradeReader& reader : rules.upgradeReaders) {
        for (const std::string& file : FilesOf(reader.file, rules)) {
            TXmlNode data;
            std::vector<TXmlNode*> elements;
            FindElements(LoadXml(assets / file, &data), reader.element, &elements);
            for (TXmlNode* element : elements) {
                const std::string key = Attribute(element, reader.attribute.c_str());
                if (key.empty()) continue;
                read.insert(key);
                if (keys.count(key) == 0) {
                    problems.push_back(file + ": <" + reader.element + " " + reader.attribute + "=\"" + key +
                                       "\"> names no upgrade of " + kUpgrades);
                }
            }
        }
    }
    for (TXmlNode* upgrade : upgrades) {
        const std::string key = Attribute(upgrade, "key");
        if (Number(Attribute(upgrade, "active")) != 0 && read.count(key) == 0) {
            problems.push_back(std::string(kUpgrades) + ": upgrade " + key + " is for sale, but no data file reads it");
        }
    }
    return problems;
}

Problems CheckStoryGoals(const fs::path& assets, const Rules& rules) {
    Problems problems;
    const GoalBand& band = rules.goalBand;
    const std::vector<std::string> files = FilesOf(rules.shops.storyFiles, rules);
    // Each table whose shop count differs from the number of story files is reported once, by
    // name.
    for (const auto& [table, size] : {std::pair{"the autopilot's", band.leastEarned.size()},
                                      {"the goals'", band.aimPercent.size()},
                                      {"the slower player's", band.slowerLeastEarned.size()},
                                      {"the slower player's paces", band.slowerPaceMs.size()}}) {
        if (size != files.size()) {
            problems.push_back(std::string(table) + " table holds " + std::to_string(size) + " shops, the story " +
                               std::to_string(files.size()));
        }
    }
    // Only the shops that the story file list and every table all have are checked, so no index
    // below runs past a table.
    const std::size_t shops = std::min({files.size(), band.leastEarned.size(), band.aimPercent.size(),
                                        band.slowerLeastEarned.size(), band.slowerPaceMs.size()});
    for (std::size_t shopIndex = 0; shopIndex < shops; ++shopIndex) {
        const std::string& file = files[shopIndex];
        const std::vector<int>& least = band.leastEarned[shopIndex];
        const std::vector<int>& aims = band.aimPercent[shopIndex];
        const std::vector<int>& slower = band.slowerLeastEarned[shopIndex];
        TXmlNode document;
        TXmlNode* shop = LoadXml(assets / file, &document)->FindChild("shop");
        if (shop == nullptr) continue;  // the shop check reports it
        std::size_t day = 0;
        long previous = 0, previousExpert = 0;
        for (const auto& [name, level] : Children(shop)) {
            if (name != "level") continue;
            const std::string where = file + " level " + std::to_string(++day);
            // A day with no entry, or with zero or negative money, is reported and skipped. This
            // also keeps the percents in the messages below from dividing by zero, and it leaves
            // previous at the last day that was checked.
            if (day > least.size() || day > aims.size() || least[day - 1] <= 0) {
                problems.push_back(where + ": the autopilot's table has no money for this day");
                continue;
            }
            if (day > slower.size() || slower[day - 1] <= 0) {
                problems.push_back(where + ": the slower player's table has no money for this day");
                continue;
            }
            TXmlNode* goals = level->FindChild("goal");
            const long goal = Number(Attribute(goals, "amount"));
            const long expert = Number(Attribute(goals, "expert"));
            const long earned = least[day - 1];
            // The band test stays in whole numbers by multiplying instead of dividing: with earned
            // 1000, aim 60 and spread 10 the band is 50-70 %, so goal * 100 must lie between 50000
            // and 70000, a goal from 500 to 700 inclusive.
            const long lowest = aims[day - 1] - band.spreadPercent, highest = aims[day - 1] + band.spreadPercent;
            if (goal * 100 < earned * lowest || goal * 100 > earned * highest) {
                problems.push_back(where + ": goal " + std::to_string(goal) + " is " +
                                   std::to_string(goal * 100 / earned) + " % of the least the autopilot earned ($" +
                                   std::to_string(earned) + "), outside " + std::to_string(lowest) + "-" +
                                   std::to_string(highest) + " %");
            }
            // Every day of a later shop must ask a third; in the first shop only days numbered
            // firstShopDayAskingAThird or above. With earned 900 a goal of 299 fails, since 299 *
            // 3 is 897.
            const bool asksAThird = shopIndex > 0 || int(day) >= band.firstShopDayAskingAThird;
            if (asksAThird && goal * 3 < earned) {
                problems.push_back(where + ": goal " + std::to_string(goal) +
                                   " asks less than a third of the least the autopilot earned ($" +
                                   std::to_string(earned) + ")");
            }
            const long slowerEarned = slower[day - 1];
            // The same cross-multiplied test against the slower player's least money: with 800
            // earned and slowerPercent 75, a goal above 600 is reported.
            if (goal * 100 > slowerEarned * band.slowerPercent) {
                problems.push_back(
                    where + ": goal " + std::to_string(goal) + " is " + std::to_string(goal * 100 / slowerEarned) +
                    " % of the least a slower player earned at her first try ($" + std::to_string(slowerEarned) +
                    " at " + std::to_string(band.slowerPaceMs[shopIndex]) + " ms a move), above " +
                    std::to_string(band.slowerPercent) + " %");
            }
            // Both goals must rise strictly. previous and previousExpert start afresh for each
            // shop, and the first day of a shop is not compared.
            if (day > 1 && goal <= previous) {
                problems.push_back(where + ": goal " + std::to_string(goal) + " does not rise above the day before's " +
                                   std::to_string(previous));
            }
            if (day > 1 && expert <= previousExpert) {
                problems.push_back(where + ": expert goal " + std::to_string(expert) +
                                   " does not rise above the day before's " + std::to_string(previousExpert));
            }
            previous = goal;
            previousExpert = expert;
        }
    }
    return problems;
}

// Checks that each active upgrade of a machine names, as its station, a name that the shop files
// give some machine of that type, so the upgrade is offered only where such a machine stands.
Problems CheckUpgradeStations(const fs::path& assets, const Rules& rules) {
    Problems problems;
    // The names the shop files give each machine type.
    std::map<long, std::set<std::string>> names;
    // Names are gathered from story and endless files alike, so a name found in either kind of
    // file is accepted.
    for (const char* pattern : {"data/shop_%d.xml", "data/shop_%d_endless.xml"}) {
        for (const std::string& file : FilesOf(pattern, rules)) {
            TXmlNode document;
            std::vector<TXmlNode*> machines;
            FindElements(LoadXml(assets / file, &document), "machine", &machines);
            for (TXmlNode* machine : machines) names[Number(Attribute(machine, "id"))].insert(Attribute(machine, "name"));
        }
    }
    // The machine type each upgrade key improves.
    std::map<std::string, long> improves;
    TXmlNode machinesDocument;
    std::vector<TXmlNode*> machines;
    FindElements(LoadXml(assets / kMachines, &machinesDocument), "machine", &machines);
    for (TXmlNode* machine : machines) {
        std::vector<TXmlNode*> upgrades;
        FindElements(machine, "upgrade", &upgrades);
        // A key listed under several machines ends up mapped to the last machine that lists it.
        for (TXmlNode* upgrade : upgrades) improves[Attribute(upgrade, "key")] = Number(Attribute(machine, "id"));
    }
    TXmlNode document;
    std::vector<TXmlNode*> upgrades;
    FindElements(LoadXml(assets / kUpgrades, &document), "upgrade", &upgrades);
    for (TXmlNode* upgrade : upgrades) {
        const std::string key = Attribute(upgrade, "key"), station = Attribute(upgrade, "station");
        if (Number(Attribute(upgrade, "active")) == 0) continue;
        const auto machine = improves.find(key);
        // A key that improves no machine is reported only when it names a station anyway.
        if (machine == improves.end()) {
            if (!station.empty())
                problems.push_back(std::string(kUpgrades) + ": upgrade " + key + " names the station \"" + station +
                                   "\", but no machine of " + kMachines + " reads it");
            continue;
        }
        // operator[] gives an empty set for a machine type that no shop file places, so the
        // station of each of that type's upgrades is reported.
        const std::set<std::string>& named = names[machine->second];
        if (named.count(station) == 0) {
            problems.push_back(std::string(kUpgrades) + ": upgrade " + key + " improves machine " +
                               std::to_string(machine->second) + " but names the station \"" + station +
                               "\", which no shop file gives such a machine: it would be sold where none stands");
        }
    }
    return problems;
}

}  // namespace content
