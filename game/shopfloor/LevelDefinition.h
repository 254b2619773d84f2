// Everything a shop file says about one day: the shop's furniture and places, the level's goals,
// timers, machines and customer spawning. The level reads it once and endless days grow it.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"

namespace Velox {
class CObject;
}

// One size of fashion tip: 0 small, 1 medium, 2 large; -1 while the file has not named it.
struct FashionTipDef {
    int size = -1;
    TString asset;
    int value = 0;
    int lifeSpan = 0;
    // Travels with the tip; the pickup plays fixed sounds by size.
    TString sound;
};

// The machine classes, chosen by ranges of type ids.
enum class MachineKind { kNone, kFabricator, kPatternizer, kDoodazzler };
MachineKind MachineKindOf(int typeId);

struct MachineButtonDef {
    int id = 0;
    // -1 unless "tint_active" is exactly "true".
    int tintId = -1;
    TString name;
    // Endless buttons only: "type id,machine name,button place".
    TString target;
};

struct MachineDef {
    int typeId = 0;
    TVec2 pos;
    std::vector<MachineButtonDef> buttons;
    TString name;
    // The station made for it; null until made, and for type ids outside the machine ranges.
    Velox::CObject* object = nullptr;
};

struct ClientDockDef {
    TVec2 pos;
    TString name;
};

struct ClientType {
    int id = 0;
    int itemId = 0;
};

// How customers come: the queue's places, the kinds that come and when.
struct ClientDef {
    static constexpr int kMaxQueuePoints = 6;

    int queueCount = 0;
    std::vector<int> spawnIntervals;
    std::array<TVec2, kMaxQueuePoints> queuePoints{};
    std::vector<ClientType> types;
    std::vector<int> spawnSequence;
};

// The ids the level's machine buttons make, which customers of the level may ask for.
struct LevelItemLists {
    std::vector<int> baseIds;
    // The tint of each fabricator button, in the order of baseIds.
    std::vector<int> tintIds;
    std::vector<int> itemIds;
    std::vector<int> doodadIds;

    // A button's product id under its machine's kind (a fabricator's with the button's tint).
    void Register(MachineKind kind, int value, int tintId);
};

// Where an endless "button" goes.
struct ButtonTarget {
    int typeId = 0;
    TString machineName;
    int place = 0;
};
// "type id,machine name,place"; empty unless all three pieces are there and the place is not
// negative.
std::optional<ButtonTarget> ParseButtonTarget(const TString& target);

struct LevelDefinition {
    // Small, medium, large.
    std::array<FashionTipDef, 3> fashionTips;
    TString backgroundImage;
    TString floorImage;
    TString plantsImage;
    TString bagAsset;
    TString musicName;

    // Goals, timers and ids the file may leave out start at 0, what an empty attribute reads as.
    int goal = 0;
    // Endless: the last increment, applied again when no further level is written.
    int goalIncrement = 0;
    int expertGoal = 0;
    float heartDecreaseFactor = 1.0f;
    // Seconds.
    int clockTime = 0;

    TVec2 playerStart;
    int speedId = 0;
    int chainMultiplier = 0;

    TVec2 recyclePos;
    TString recycleName;
    // -1: the shop has none.
    int mannequinId = -1;
    TVec2 mannequinPos;
    int rackId = -1;
    TString rackName;
    TVec2 rackPos;
    int accessoryStandId = -1;
    TVec2 accessoryStandPos;
    // 0 or less: no treat counter.
    int treatsTime = 0;
    TVec2 treatsPos;
    int clockId = -1;
    TVec2 clockPos;
    int scoreboardId = 0;
    TVec2 scoreboardPos;

    int dockId = 0;
    int colorMatchMultiplier = 0;
    std::vector<ClientDockDef> clientDockDefs;
    ClientDef clientDef;
    std::vector<MachineDef> machineDefs;

    // Customer timers, in the order the customers read them.
    int spawnTimerAdjust = 0;
    int heartDecreaseAdjust = 0;
    int browseCatalogAdjust = 0;
    int requestAccessoryAdjust = 0;

    // Endless stars.
    TString starAsset;
    TVec2 starStart;
    TVec2 starOffset;
};
