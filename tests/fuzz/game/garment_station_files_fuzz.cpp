// The data files of the mannequin, the racks and the recycling bin, of any content, read and used
// as the floor uses them. The first byte picks the file (its value modulo 3) and seeds the choices
// of the run; the rest is the file. Each station is built from it (with and without a definition
// of the id asked for), clicked on its garments and its body, and visited with garments, an
// accessory and empty hands; racks are set up again, and the bin tosses over a running clock.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TClock.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TRandom.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/RackHangers.h"

namespace {

enum FileKind { kMannequins, kRacks, kRecycle, kKinds };
constexpr const char* kFileNames[kKinds] = {"data/mannequins.xml", "data/racks.xml", "data/recycle.xml"};
constexpr int kVisits = 12;

// A garment of one of the item ids a mannequin takes or refuses, or an accessory.
CItemObject* SomeItem(Velox::CObjectManager& objects, TRandom& random) {
    static const int kItemIds[] = {-1, 50, 100, 101, 102, 799, 800};
    auto* item = new CItemObject();
    objects.AddObject(item);
    const uint32_t word = random.GenRandInt32();
    if (word % 9 == 0) {
        item->InitAccessory(nullptr, 8600, "accessories/hat", TVec2(5, 5), int(word));
        return item;
    }
    item->InitGarment(nullptr, 1, TVec2(5, 5), int(word % 4));
    const int itemId = kItemIds[(word >> 4) % 7];
    if (itemId != -1) item->InitStyled(nullptr, itemId, TVec2(5, 5));
    return item;
}

TPoint SomePoint(TRandom& random) {
    const uint32_t word = random.GenRandInt32();
    return TPoint{int(word % 800), int((word >> 10) % 600)};
}

// Clicks and visits with whatever the hands hold; the hands are never left holding a null.
void Visit(CPlayerInteractor& station, Velox::CObject& object, Velox::CObjectManager& objects, TRandom& random,
           std::vector<CItemObject*>& hands) {
    for (int i = 0; i < kVisits; ++i) {
        const uint32_t word = random.GenRandInt32();
        object.OnMouseDown(SomePoint(random));
        object.OnMouseUp(SomePoint(random));
        if (word % 3 == 0 && hands.empty()) hands.push_back(SomeItem(objects, random));
        station.OnPlayerArrived(hands);
        for (CItemObject* item : hands) {
            if (item == nullptr) __builtin_trap();
        }
        if (word % 5 == 0) hands.clear();
        objects.Update();
    }
}

void ExerciseMannequins(Velox::CObjectManager& objects, TRandom& random) {
    for (int id : {0, 8300, int(random.GenRandInt32())}) {
        auto* mannequin = new CMannequinObject();
        mannequin->Init(id, TVec2(200, 300));
        objects.AddObject(mannequin);
        std::vector<CItemObject*> hands;
        Visit(*mannequin, *mannequin, objects, random, hands);
        mannequin->OnMessage(CItemObject::kClickedMessage, nullptr, 0, 0, 0);
        (void)mannequin->GetRandomItem();
        (void)mannequin->HoldsItem(SomeItem(objects, random));
    }
}

void ExerciseRacks(Velox::CObjectManager& objects, TRandom& random, const std::uint8_t* data, std::size_t size) {
    // Every upgrade owned: the sum of hostile params.
    TXmlNode document;
    document.LoadFromString(reinterpret_cast<const char*>(data), size);
    if (TXmlNode* racks = document.FindChild("racks")) {
        (void)ChooseRackDefinitionId(*racks, int(random.GenRandInt32()), [](const TString&) { return true; });
    }
    for (int id : {0, 8200, 8201, int(random.GenRandInt32())}) {
        auto* rack = new CRackObject();
        rack->Init(id, TVec2(300, 200));
        objects.AddObject(rack);
        std::vector<CItemObject*> hands;
        Visit(*rack, *rack, objects, random, hands);
        // Set up again for another rack, with garments hanging.
        rack->Init(int(random.GenRandInt32() % 4) + 8199, TVec2(300, 200));
        Visit(*rack, *rack, objects, random, hands);
        (void)rack->FirstHungItem();
    }
}

void ExerciseBin(Velox::CObjectManager& objects, TRandom& random, TClock& clock) {
    auto* bin = new CRecyclingObject();
    bin->Init(TVec2(60, 540));
    objects.AddObject(bin);
    std::vector<CItemObject*> hands;
    for (int i = 0; i < kVisits; ++i) {
        hands.push_back(SomeItem(objects, random));
        bin->OnMouseUp(SomePoint(random));
        static_cast<CPlayerInteractor*>(bin)->OnPlayerArrived(hands);
        for (int step = 0; step < 4; ++step) {
            objects.Update();
            clock.SetTime(clock.GetTime() + 16);
            if (TPlatform* platform = TPlatform::GetInstance()) platform->GetTaskList()->RunTasks(0);
        }
        hands.clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool quiet = [] {
        InitDebugLog(nullptr);
        return true;
    }();
    (void)quiet;
    const FileKind kind = FileKind(data[0] % kKinds);
    TRandom random;
    random.InitGenRand(data[0]);
    RegisterMemoryFile(kFileNames[kind], data + 1, static_cast<unsigned>(size - 1));
    {
        TClock clock;
        Velox::CEffectManager effects(Velox::GeneratorRandom(random));
        Velox::CObjectManager objects;
        FloorContext& floor = GetFloorContext();
        floor.objects = &objects;
        floor.effects = &effects;
        floor.clock = &clock;
        floor.random = Velox::GeneratorRandom(random);
        int money = 100;
        floor.addMoney = [&money](int amount) { money = amount < 0 && -amount > money ? 0 : money + amount; };
        switch (kind) {
            case kMannequins: ExerciseMannequins(objects, random); break;
            case kRacks: ExerciseRacks(objects, random, data + 1, size - 1); break;
            case kRecycle: ExerciseBin(objects, random, clock); break;
            default: break;
        }
        objects.Update();
    }
    ResetFloorContext();
    RegisterMemoryFile(kFileNames[kind], nullptr, 0);
    return 0;
}
