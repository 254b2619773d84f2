// How an endless day grows when its goal is reached: the next level element of the endless shop
// file adds to the running floor.
#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/ShopFile.h"

// Returns whether a level was read or the goal raised. Once growthEnded_ is set, every later call
// returns false without reading. The stop depends on the goal alone: a goal of 500 that stays 500
// ends growth, even if the level's other elements were applied.
bool CLevel::LoadNextEndlessLevel() {
    if (growthEnded_) return false;
    const int goalBefore = def_.goal;
    const bool read = ReadNextEndlessLevel();
    // This also catches a missing file or shop element, where nothing changes the goal.
    if (def_.goal <= goalBefore) {
        // Money stays at or above a goal that does not rise, so every further payment would load
        // another level.
        DebugLog("Level: endless level %d leaves the goal at %d; the day grows no further", levelIndex_ + 1, def_.goal);
        growthEnded_ = true;
    }
    return read;
}

// levelIndex_ follows the career even when the file is missing. Past the file's levels, the goal
// keeps rising by the last increment: a goal of 900 with an increment of 200 becomes 1100.
bool CLevel::ReadNextEndlessLevel() {
    const TString fileName = ShopFileName(true, career_->currentShop);
    levelIndex_ = career_->currentLevel;
    if (!FileExists(fileName)) return false;
    TXmlNode document;
    document.Load(fileName.CStr());
    TXmlNode* shop = document.FindChild("shop");
    if (shop == nullptr) return false;
    TXmlNode* level = FindLevel(*shop, levelIndex_);
    if (level == nullptr) {
        def_.goal = AddClamped(def_.goal, def_.goalIncrement);
        return true;
    }
    bool stationsChanged = false;
    level->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (level->GetNextChild(name, child)) ApplyEndlessElement(name, *child, stationsChanged);
    // The catalogue is rebuilt once, after all elements are applied, not once for each machine or
    // button.
    if (stationsChanged) builder_.ReloadCatalogue(*this);
    return true;
}

// Element names other than those below are ignored.
void CLevel::ApplyEndlessElement(const TString& name, TXmlNode& element, bool& stationsChanged) {
    if (name == TString("adjust_timers")) {
        // The spawn adjustment applies once to the intervals; the others add up day by day.
        def_.spawnTimerAdjust = element.GetAttribute("customer_spawn_timer").ToInt();
        def_.heartDecreaseAdjust =
            AddClamped(def_.heartDecreaseAdjust, element.GetAttribute("customer_heart_decrease").ToInt());
        def_.browseCatalogAdjust =
            AddClamped(def_.browseCatalogAdjust, element.GetAttribute("customer_browse_catalog").ToInt());
        def_.requestAccessoryAdjust =
            AddClamped(def_.requestAccessoryAdjust, element.GetAttribute("customer_request_accessory").ToInt());
        for (int& interval : def_.clientDef.spawnIntervals) {
            interval = std::max(0, AddClamped(interval, def_.spawnTimerAdjust));
        }
    } else if (name == TString("goal_increment")) {
        def_.goalIncrement = element.GetAttribute("amount").ToInt();
        def_.goal = AddClamped(def_.goal, def_.goalIncrement);
    } else if (name == TString("machine")) {
        MachineDef machine = ReadMachine(element);
        // The machine's object is made before its definition is stored, so the stored copy carries
        // it.
        machine.object = CreateMachine(machine);
        def_.machineDefs.push_back(machine);
        stationsChanged = true;
    } else if (name == TString("button")) {
        builder_.AddMachineButton(*this, ReadMachineButton(element, true));
        stationsChanged = true;
    } else if (name == TString("client_dock")) {
        def_.clientDockDefs.push_back(ReadClientDock(element));
        // The dock is built from the stored definition at the back, the one just added.
        builder_.MakeClientDock(*this, def_.clientDockDefs.back());
    } else if (name == TString("client")) {
        element.ResetChildIterator();
        TString childName;
        TXmlNode* child = nullptr;
        while (element.GetNextChild(childName, child)) {
            if (childName == TString("queue_layout")) {
                // A queue place opens only when AddQueuePoint reports that it added a point.
                if (AddQueuePoint(*child, def_.clientDef)) builder_.OpenQueuePlace(*this);
            } else if (childName == TString("type")) {
                def_.clientDef.types.push_back(ReadClientType(*child));
            }
        }
    } else if (name == TString("mannequin")) {
        ReadMannequin(element, def_);
        builder_.MakeMannequin(*this);
    }
}
