/*
 * Reads a shop file's elements into a LevelDefinition. Small helpers turn attributes into ints and
 * points and walk children in file order. ReadShop reads the furniture children of "shop",
 * FindLevel picks one "level" child and ReadLevel reads its timers, goal, clock, machines, docks,
 * customers and mannequin. Upgrade ownership is asked through the UpgradeTest callback only where
 * background images are chosen. Some absent elements are logged with the fields they leave at 0.
 */
#include "game/shopfloor/ShopFile.h"

#include <cstdint>

#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CommaLists.h"

namespace {

int IntOf(const TXmlNode& node, const char* attribute) { return node.GetAttribute(attribute).ToInt(); }
TVec2 PointOf(const TXmlNode& node, const char* attribute) { return ParsePoint(node.GetAttribute(attribute)); }

// Calls visit(name, child) for each child in file order.
template <class Visit>
void ForEachChild(TXmlNode& parent, Visit visit) {
    // Rewinds the iterator first, so each walk starts at the first child whatever walk came
    // before.
    parent.ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (parent.GetNextChild(name, child)) visit(name, *child);
}

// size is stored as 0, 1 or 2 for small, medium and large; a missing element leaves that def
// untouched, its size included.
void ReadFashionTip(const TXmlNode* tip, int size, FashionTipDef& def) {
    if (tip == nullptr) return;
    def.size = size;
    def.asset = tip->GetAttribute("asset");
    def.value = IntOf(*tip, "value");
    def.lifeSpan = IntOf(*tip, "life_span");
}

void ReadFashionTips(const TXmlNode* tips, LevelDefinition& def) {
    if (tips == nullptr) return;
    ReadFashionTip(tips->FindChild("small"), 0, def.fashionTips[0]);
    ReadFashionTip(tips->FindChild("medium"), 1, def.fashionTips[1]);
    ReadFashionTip(tips->FindChild("large"), 2, def.fashionTips[2]);
    // The one "pick_up" sound goes to all three sizes, also to a size whose element was missing.
    if (const TXmlNode* sound = tips->FindChild("sound")) {
        for (FashionTipDef& tip : def.fashionTips) tip.sound = sound->GetAttribute("pick_up");
    }
}

void ReadStars(TXmlNode* stars, LevelDefinition& def) {
    if (stars == nullptr) return;
    if (const TXmlNode* asset = stars->FindChild("asset")) def.starAsset = asset->GetAttribute("on");
    if (const TXmlNode* positions = stars->FindChild("positions")) {
        def.starStart = PointOf(*positions, "start");
        def.starOffset = PointOf(*positions, "offset");
    }
}

void ReadClient(TXmlNode& client, ClientDef& def) {
    // Only the queue count is reset: a second "client" element writes its queue points again from
    // place 0, but appends its types, spawn numbers and intervals to those of the first.
    def.queueCount = 0;
    ForEachChild(client, [&](const TString& name, TXmlNode& child) {
        if (name == TString("queue_layout")) {
            AddQueuePoint(child, def);
        } else if (name == TString("type")) {
            def.types.push_back(ReadClientType(child));
        } else if (name == TString("spawn")) {
            // Each number of the comma list is appended in list order.
            for (int n : ParseIntList(child.GetAttribute("sequence"))) def.spawnSequence.push_back(n);
        } else if (name == TString("timers")) {
            for (int n : ParseIntList(child.GetAttribute("spawn_interval"))) def.spawnIntervals.push_back(n);
        }
    });
}

void LogMissing(const char* element, const char* fields) {
    DebugLog("Shop file: no <%s>; %s stay 0", element, fields);
}

}  // namespace

TString ShopFileName(bool endless, int shopIndex) {
    // Shop index 0 gives "data/shop_1.xml", or "data/shop_1_endless.xml" in the endless modes.
    const int number = AddClamped(shopIndex, 1);
    return endless ? TString::Format("data/shop_%d_endless.xml", number) : TString::Format("data/shop_%d.xml", number);
}

void ReadBackground(TXmlNode* background, const UpgradeTest& owns, LevelDefinition& def) {
    if (background == nullptr) return;
    // The plain images are set first, so an owned upgrade below can replace them; plantsImage has
    // no plain value here and changes only through an owned plants upgrade.
    def.backgroundImage = background->GetAttribute("image");
    def.floorImage = background->GetAttribute("floor");
    // A later owned upgrade wins.
    ForEachChild(*background, [&](const TString& name, TXmlNode& child) {
        const bool floor = name == TString("floor_upgrade");
        // Any child other than the two upgrade kinds is skipped.
        if (!floor && name != TString("plants_upgrade")) return;
        // Without an owns function no upgrade is applied.
        if (!owns || !owns(child.GetAttribute("key"))) return;
        (floor ? def.floorImage : def.plantsImage) = child.GetAttribute("asset");
    });
}

void ReadShop(const TXmlNode& shop, bool endless, const UpgradeTest& owns, LevelDefinition& def) {
    ReadBackground(shop.FindChild("background"), owns, def);
    if (const TXmlNode* bag = shop.FindChild("bag")) def.bagAsset = bag->GetAttribute("asset");
    if (endless) ReadStars(shop.FindChild("stars"), def);
    if (const TXmlNode* player = shop.FindChild("player")) {
        def.playerStart = PointOf(*player, "start_pos");
        def.speedId = IntOf(*player, "speed_id");
        def.chainMultiplier = IntOf(*player, "chain_multiplier");
    } else {
        LogMissing("player", "speed_id and chain_multiplier");
    }
    if (const TXmlNode* rack = shop.FindChild("rack")) {
        def.rackName = rack->GetAttribute("name");
        def.rackId = IntOf(*rack, "id");
        def.rackPos = PointOf(*rack, "pos");
    }
    if (const TXmlNode* stand = shop.FindChild("accessory_stand")) {
        def.accessoryStandId = IntOf(*stand, "id");
        def.accessoryStandPos = PointOf(*stand, "pos");
    }
    if (const TXmlNode* recycle = shop.FindChild("recycle")) {
        def.recyclePos = PointOf(*recycle, "pos");
        def.recycleName = recycle->GetAttribute("name");
    }
    if (const TXmlNode* modifier = shop.FindChild("heart_decrease_modifier")) {
        // Divided by 100.0 so the integer percent isn't truncated: value 20 gives 0.8, 100 gives
        // 0, and above 100 the factor goes negative.
        def.heartDecreaseFactor = static_cast<float>(1.0 - IntOf(*modifier, "value") / 100.0);
    }
    if (const TXmlNode* treats = shop.FindChild("treats")) {
        def.treatsPos = PointOf(*treats, "pos");
        def.treatsTime = IntOf(*treats, "time");
    }
    if (const TXmlNode* clock = shop.FindChild("clock")) {
        def.clockId = IntOf(*clock, "id");
        def.clockPos = PointOf(*clock, "pos");
    }
    if (const TXmlNode* scoreboard = shop.FindChild("scoreboard")) {
        def.scoreboardId = IntOf(*scoreboard, "id");
        def.scoreboardPos = PointOf(*scoreboard, "pos");
    } else {
        LogMissing("scoreboard", "its id");
    }
    if (const TXmlNode* dock = shop.FindChild("dock")) {
        def.dockId = IntOf(*dock, "id");
        def.colorMatchMultiplier = IntOf(*dock, "color_match_multiplier");
    } else {
        LogMissing("dock", "the dock id and color_match_multiplier");
    }
    if (const TXmlNode* sounds = shop.FindChild("sounds")) def.musicName = sounds->GetAttribute("background");
    ReadFashionTips(shop.FindChild("fashion_tips"), def);
}

TXmlNode* FindLevel(TXmlNode& shop, int levelIndex) {
    TXmlNode* found = nullptr;
    ForEachChild(shop, [&](const TString& name, TXmlNode& child) {
        // Widened to 64 bits, so a "number" of the int minimum doesn't overflow when 1 is taken
        // off; the found test keeps the first match though the walk goes on over every child.
        if (found == nullptr && name == TString("level") && int64_t(IntOf(child, "number")) - 1 == levelIndex) {
            found = &child;
        }
    });
    return found;
}

MachineButtonDef ReadMachineButton(const TXmlNode& button, bool withTarget) {
    MachineButtonDef def;
    def.id = IntOf(button, "id");
    def.name = button.GetAttribute("name");
    // tint_id is read only when tint_active is exactly "true"; otherwise tintId keeps its default.
    if (button.GetAttribute("tint_active") == TString("true")) def.tintId = IntOf(button, "tint_id");
    if (withTarget) def.target = button.GetAttribute("target");
    return def;
}

MachineDef ReadMachine(TXmlNode& machine) {
    MachineDef def;
    def.name = machine.GetAttribute("name");
    def.typeId = IntOf(machine, "id");
    def.pos = PointOf(machine, "pos");
    ForEachChild(machine, [&](const TString& name, TXmlNode& child) {
        // Buttons read here carry no target: their place on the machine is their order in this
        // list.
        if (name == TString("button")) def.buttons.push_back(ReadMachineButton(child, false));
    });
    return def;
}

ClientDockDef ReadClientDock(const TXmlNode& dock) { return {PointOf(dock, "pos"), dock.GetAttribute("name")}; }

ClientType ReadClientType(const TXmlNode& type) { return {IntOf(type, "id"), IntOf(type, "item_id")}; }

void ReadMannequin(const TXmlNode& mannequin, LevelDefinition& def) {
    def.mannequinId = IntOf(mannequin, "id");
    def.mannequinPos = PointOf(mannequin, "pos");
}

bool AddQueuePoint(const TXmlNode& layout, ClientDef& client) {
    // Checked before the write, so queuePoints is never indexed past its end; the first
    // kMaxQueuePoints layouts are the ones kept.
    if (client.queueCount >= ClientDef::kMaxQueuePoints) {
        DebugLog("Shop file: the customer queue has its %d places; a further queue_layout is left out",
                 ClientDef::kMaxQueuePoints);
        return false;
    }
    client.queuePoints[client.queueCount++] = PointOf(layout, "pos");
    return true;
}

void ReadLevel(TXmlNode& level, LevelDefinition& def) {
    // Noted during the walk so that each absence is logged once, after it.
    bool sawGoal = false;
    bool sawClock = false;
    ForEachChild(level, [&](const TString& name, TXmlNode& child) {
        // A later "adjust_timers", "goal", "clock" or "mannequin" overwrites what an earlier one
        // set.
        if (name == TString("adjust_timers")) {
            def.spawnTimerAdjust = IntOf(child, "customer_spawn_timer");
            def.heartDecreaseAdjust = IntOf(child, "customer_heart_decrease");
            def.browseCatalogAdjust = IntOf(child, "customer_browse_catalog");
            def.requestAccessoryAdjust = IntOf(child, "customer_request_accessory");
        } else if (name == TString("goal")) {
            sawGoal = true;
            def.goal = IntOf(child, "amount");
            def.expertGoal = IntOf(child, "expert");
        } else if (name == TString("clock")) {
            sawClock = true;
            def.clockTime = IntOf(child, "time");
        } else if (name == TString("machine")) {
            // Machines and client docks are appended in file order.
            def.machineDefs.push_back(ReadMachine(child));
        } else if (name == TString("client_dock")) {
            def.clientDockDefs.push_back(ReadClientDock(child));
        } else if (name == TString("client")) {
            ReadClient(child, def.clientDef);
        } else if (name == TString("mannequin")) {
            ReadMannequin(child, def);
        }
    });
    if (!sawGoal) LogMissing("goal", "the goal and the expert goal");
    if (!sawClock) LogMissing("clock", "the day's seconds");
}
