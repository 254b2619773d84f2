/*
 * Turns a ShopRow into XML text for a story shop file or an endless shop file. XmlText collects
 * lines indented by its nesting depth, and each Open must be paired with a Close of the same name.
 * Each Write function emits its elements in a fixed order and skips parts that are absent, empty
 * or zero. Both entry points emit the generated-file comment, then a shop element holding the
 * furniture followed by the levels.
 */
#include "tools/shopgen/ShopFileWriter.h"

#include <utility>
#include <vector>

namespace shopgen {

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

std::string Text(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string Text(const std::vector<int>& numbers) {
    std::string text;
    // Comma-separated with no trailing comma, and empty for an empty list. Callers leave out
    // elements whose lists are empty.
    for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

// Builds the file line by line, two blanks per level of nesting.
class XmlText {
public:
    XmlText() { text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

    void Comment(const std::string& comment) { Line("<!-- " + comment + " -->"); }
    // An element without children.
    void Empty(const std::string& name, const Attributes& attributes) { Line("<" + name + Join(attributes) + "/>"); }
    void Open(const std::string& name, const Attributes& attributes = {}) {
        Line("<" + name + Join(attributes) + ">");
        // The depth rises after the opening line, so children are indented one step further.
        ++depth_;
    }
    void Close(const std::string& name) {
        // The depth falls before the closing line, so it lines up with its opening tag.
        --depth_;
        Line("</" + name + ">");
    }
    const std::string& Result() const { return text_; }

private:
    static std::string Join(const Attributes& attributes) {
        std::string joined;
        for (const auto& [name, value] : attributes) joined += " " + name + "=\"" + value + "\"";
        return joined;
    }
    // Two blanks per level: depth 2 gives four spaces.
    void Line(const std::string& line) { text_ += std::string(2 * depth_, ' ') + line + "\n"; }

    std::string text_;
    int depth_ = 0;
};

void WriteButton(XmlText& xml, const ButtonRow& button) {
    Attributes attributes = {{"id", std::to_string(button.id)}, {"name", button.name}};
    // The target attribute appears only when set.
    if (!button.target.empty()) attributes.push_back({"target", button.target});
    // A button with a negative tint id, such as Stripes, gets no tint attributes.
    if (button.tintId >= 0) {
        attributes.push_back({"tint_active", "true"});
        attributes.push_back({"tint_id", std::to_string(button.tintId)});
    }
    xml.Empty("button", attributes);
}

void WriteMachine(XmlText& xml, const MachineRow& machine) {
    xml.Open("machine", {{"name", machine.name}, {"id", std::to_string(machine.typeId)}, {"pos", Text(machine.pos)}});
    for (const ButtonRow& button : machine.buttons) WriteButton(xml, button);
    xml.Close("machine");
}

// A level without timer adjustments writes nothing here.
void WriteTimers(XmlText& xml, const std::optional<TimerAdjustRow>& timers) {
    if (!timers) return;
    xml.Empty("adjust_timers", {{"customer_spawn_timer", std::to_string(timers->spawn)},
                                {"customer_heart_decrease", std::to_string(timers->heartDecrease)},
                                {"customer_browse_catalog", std::to_string(timers->browseCatalog)},
                                {"customer_request_accessory", std::to_string(timers->requestAccessory)}});
}

void WriteDocks(XmlText& xml, const std::vector<DockRow>& docks) {
    for (const DockRow& dock : docks) xml.Empty("client_dock", {{"pos", Text(dock.pos)}, {"name", dock.name}});
}

void WriteClient(XmlText& xml, const std::optional<ClientRow>& client) {
    if (!client) return;
    xml.Open("client");
    for (const Point& place : client->queue) xml.Empty("queue_layout", {{"pos", Text(place)}});
    for (const CustomerTypeRow& type : client->types) {
        xml.Empty("type", {{"id", std::to_string(type.id)}, {"item_id", std::to_string(type.itemId)}});
    }
    // An empty sequence or an empty interval list leaves out its element.
    if (!client->sequence.empty()) xml.Empty("spawn", {{"sequence", Text(client->sequence)}});
    if (!client->spawnIntervals.empty()) xml.Empty("timers", {{"spawn_interval", Text(client->spawnIntervals)}});
    xml.Close("client");
}

void WriteMannequin(XmlText& xml, const std::optional<StationRow>& mannequin) {
    if (mannequin) xml.Empty("mannequin", {{"id", std::to_string(mannequin->id)}, {"pos", Text(mannequin->pos)}});
}

void WriteLevel(XmlText& xml, const LevelRow& level) {
    // Child order: timers, goal, clock, machines, docks, client, mannequin.
    xml.Open("level", {{"number", std::to_string(level.number)}});
    WriteTimers(xml, level.timers);
    xml.Empty("goal", {{"amount", std::to_string(level.goal)}, {"expert", std::to_string(level.expert)}});
    xml.Empty("clock", {{"time", std::to_string(level.clockSeconds)}});
    for (const MachineRow& machine : level.machines) WriteMachine(xml, machine);
    WriteDocks(xml, level.docks);
    WriteClient(xml, level.client);
    WriteMannequin(xml, level.mannequin);
    xml.Close("level");
}

// Endless days are also written as "level" elements. They carry goal_increment instead of goal and
// clock, and list their own buttons after the machines.
void WriteEndlessDay(XmlText& xml, const EndlessDayRow& day) {
    xml.Open("level", {{"number", std::to_string(day.number)}});
    WriteTimers(xml, day.timers);
    xml.Empty("goal_increment", {{"amount", std::to_string(day.goalIncrement)}});
    for (const MachineRow& machine : day.machines) WriteMachine(xml, machine);
    for (const ButtonRow& button : day.buttons) WriteButton(xml, button);
    WriteDocks(xml, day.docks);
    WriteClient(xml, day.client);
    WriteMannequin(xml, day.mannequin);
    xml.Close("level");
}

void WriteUpgrades(XmlText& xml, const char* element, const std::vector<UpgradeRow>& upgrades) {
    for (const UpgradeRow& upgrade : upgrades) xml.Empty(element, {{"key", upgrade.key}, {"asset", upgrade.asset}});
}

void WriteFurniture(XmlText& xml, const ShopRow& shop, bool endless) {
    const Attributes background = {{"image", shop.wall}, {"floor", shop.floor}};
    // Without upgrades, the background is written as a single empty element.
    if (shop.floorUpgrades.empty() && shop.plantUpgrades.empty()) {
        xml.Empty("background", background);
    } else {
        xml.Open("background", background);
        WriteUpgrades(xml, "floor_upgrade", shop.floorUpgrades);
        WriteUpgrades(xml, "plants_upgrade", shop.plantUpgrades);
        xml.Close("background");
    }
    // The endless file uses its own lock list.
    const std::string& locks = endless ? shop.endlessUpgradeLocks : shop.upgradeLocks;
    if (!locks.empty()) xml.Empty("upgrade_locks", {{"keys", locks}});
    xml.Empty("bag", {{"asset", shop.bag}});
    if (endless) {
        xml.Open("stars");
        xml.Empty("asset", {{"on", shop.starAsset}});
        xml.Empty("positions", {{"start", Text(shop.starStart)}, {"offset", Text(shop.starOffset)}});
        xml.Close("stars");
    }
    xml.Empty("player", {{"start_pos", Text(shop.playerStart)},
                         {"speed_id", std::to_string(shop.speedId)},
                         {"chain_multiplier", std::to_string(shop.chainMultiplier)}});
    if (shop.rack) {
        xml.Empty("rack", {{"name", shop.rackName}, {"id", std::to_string(shop.rack->id)}, {"pos", Text(shop.rack->pos)}});
    }
    if (shop.accessoryStand) {
        xml.Empty("accessory_stand",
                  {{"id", std::to_string(shop.accessoryStand->id)}, {"pos", Text(shop.accessoryStand->pos)}});
    }
    xml.Empty("recycle", {{"pos", Text(shop.recyclePos)}, {"name", shop.recycleName}});
    // A zero modifier and a treats time that is not positive are both left out.
    if (shop.heartDecreaseModifier != 0) {
        xml.Empty("heart_decrease_modifier", {{"value", std::to_string(shop.heartDecreaseModifier)}});
    }
    if (shop.treatsTimeMs > 0) {
        xml.Empty("treats", {{"pos", Text(shop.treatsPos)}, {"time", std::to_string(shop.treatsTimeMs)}});
    }
    xml.Empty("clock", {{"id", std::to_string(shop.clock.id)}, {"pos", Text(shop.clock.pos)}});
    xml.Empty("scoreboard", {{"id", std::to_string(shop.scoreboard.id)}, {"pos", Text(shop.scoreboard.pos)}});
    xml.Empty("dock", {{"id", std::to_string(shop.dockId)},
                       {"color_match_multiplier", std::to_string(shop.colorMatchMultiplier)}});
    xml.Empty("sounds", {{"background", shop.music}});
    xml.Open("fashion_tips");
    // Always written in the order small, medium, large.
    for (const auto& [element, tip] : {std::pair{"small", &shop.small}, std::pair{"medium", &shop.medium},
                                       std::pair{"large", &shop.large}}) {
        xml.Empty(element, {{"asset", tip->asset},
                            {"value", std::to_string(tip->value)},
                            {"life_span", std::to_string(tip->lifeSpanMs)}});
    }
    xml.Empty("sound", {{"pick_up", shop.tipSound}});
    xml.Close("fashion_tips");
}

const char* kMadeBy = "Made by tools/shopgen from its shop table: change the table and run `make content`.";

}  // namespace

std::string StoryShopFile(const ShopRow& shop) {
    XmlText xml;
    xml.Comment(kMadeBy);
    xml.Open("shop");
    WriteFurniture(xml, shop, false);
    for (const LevelRow& level : shop.levels) WriteLevel(xml, level);
    xml.Close("shop");
    return xml.Result();
}

std::string EndlessShopFile(const ShopRow& shop) {
    XmlText xml;
    xml.Comment(kMadeBy);
    xml.Open("shop");
    WriteFurniture(xml, shop, true);
    // The endless first day is written as a full level, ahead of the days that follow.
    WriteLevel(xml, shop.endlessFirstDay);
    for (const EndlessDayRow& day : shop.endlessDays) WriteEndlessDay(xml, day);
    xml.Close("shop");
    return xml.Result();
}

}  // namespace shopgen
