// The stations' data files of any content, used as the floor uses them. The first byte picks the
// file (its value modulo 3: accessories, machines, treats) and, in its next bit, whether the
// player owns every upgrade the shipped files name or none; the rest is the file. Every kind of
// station is built from it (ids 0, 1000, 1100 and 1200) on the fake device, clicked, reached by
// the player with empty and with full hands, and updated 40 times.
//
// With bit 3 of the first byte set, the file is one of the garment stations' instead (its value
// modulo 3: mannequins, racks, the recycling bin): mannequins and racks are built for ids 0 and
// the shipped ones, clicked on garments and bodies and visited with garments of every kind, an
// accessory and empty hands (the hands never receive a null); racks are set up again with garments
// hanging; the bin tosses what it is brought.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CCursorManager.h"
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/CustomerFloor.h"
#include "tests/game/shopfloor/StandaloneCustomerFloor.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/RackHangers.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/fuzz/core/FuzzScratch.h"

namespace {

constexpr const char* kFiles[] = {"data/accessories.xml", "data/machines.xml", "data/treats.xml"};
constexpr const char* kGarmentFiles[] = {"data/mannequins.xml", "data/racks.xml", "data/recycle.xml"};
constexpr const char* kUpgrades[] = {"3.0", "3.1", "3.2", "4.0", "4.1", "4.2", "5.0", "5.1",
                                     "5.2", "7.0", "7.1", "7.2", "7.3", "9.0", "9.1", ""};
// Pictures the shipped files name, so that the picture paths run too.
constexpr const char* kPictures[] = {"stations/accessory_stand.png", "items/accessories/hat.png",
                                     "treats/counter.png", "treats/treat_shop1.png", "ui/checkmark.png",
                                     "machines/fabricator.png", "treats/timer.png", "stations/mannequin.png",
                                     "stations/rack.png", "stations/rack_large.png", "stations/recycle_bin.png"};
constexpr int kUpdates = 40;

// The renderer on the fake device, the pictures, the animations and the settings, made once.
struct StationStage {
    StationStage() {
        InitDebugLog(nullptr);
        TAssetManager::SetInstance(&assets);
        renderer = TRenderer::CreateInstance(std::make_unique<FakeGpuDevice>(), std::make_unique<FakeDisplayHost>());
        renderer->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        picture = EncodePng(RgbaPng(120, 110, [](int, int) { return std::array<uint8_t, 4>{200, 120, 60, 255}; }));
        for (const char* name : kPictures) RegisterMemoryFile(name, picture.data(), unsigned(picture.size()));
        machine = Text("<sequence><img name=\"fabricator.png\" w=\"120\" h=\"110\"/><framelist><frame x=\"0\" y=\"0\" "
                       "w=\"120\" h=\"110\" regx=\"60\" regy=\"55\"/></framelist><script luascript=\"function Idle() "
                       "while true do frames{1} pause(100) end end function Working() while true do frames{1} "
                       "pause(50) end end\"/></sequence>");
        RegisterMemoryFile("machines/fabricator.xml", machine.data(), unsigned(machine.size()));
        timer = Text("<sequence><img name=\"timer.png\" w=\"120\" h=\"110\"/><framelist><frame x=\"0\" y=\"0\" "
                     "w=\"20\" h=\"20\"/></framelist><script luascript=\"function Timer(n) delay(n) frames{1} die() "
                     "end\"/></sequence>");
        RegisterMemoryFile("treats/timer.xml", timer.data(), unsigned(timer.size()));
        bin = Text("<sequence><img name=\"recycle_bin.png\" w=\"120\" h=\"110\"/><framelist><frame x=\"0\" y=\"0\" "
                   "w=\"48\" h=\"60\"/><frame x=\"48\" y=\"0\" w=\"48\" h=\"60\"/></framelist><script luascript=\""
                   "function DoAnim() delay(90) frames({2, 1}) die() end\"/></sequence>");
        RegisterMemoryFile("stations/recycle_bin.xml", bin.data(), unsigned(bin.size()));
        ResetFileNames();
        SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
        TSettingsMap::Set("encryptionkey", "FuzzKey12345");
        CGameSettings::Create(nullptr);
        CGameSettings::GetInstance()->CreateNewUser("Fuzz");
    }
    static std::vector<uint8_t> Text(const char* text) { return {text, text + std::char_traits<char>::length(text)}; }

    void Own(bool all) {
        CGameSettings& settings = *CGameSettings::GetInstance();
        for (const char* key : kUpgrades) {
            const TString name = TString::Format("Upgrade_%d_%d_%s", settings.GetCurrentGameMode(),
                                                 settings.GetCareer().currentShop, key);
            settings.GetPrefs()->SetInt(name, all ? 1 : 0, settings.GetCurrentUser(), true);
        }
    }

    TAssetManager assets;
    TRenderer* renderer = nullptr;
    std::vector<uint8_t> picture;
    std::vector<uint8_t> machine;
    std::vector<uint8_t> timer;
    std::vector<uint8_t> bin;
};

CItemObject* HeldItem(Velox::CObjectManager& objects) {
    auto* item = new CItemObject();
    item->InitGarment(nullptr, 1, TVec2(10, 10), -1);
    objects.AddObject(item);
    return item;
}

void Visit(StandaloneCustomerFloor& floor, CStation* station, bool fullHands) {
    std::vector<CItemObject*> hands;
    if (fullHands) hands.push_back(HeldItem(floor.objects));
    static_cast<CPlayerInteractor*>(station)->OnPlayerArrived(hands);
}

void Run(StandaloneCustomerFloor& floor) {
    std::vector<CStation*> stations;
    auto* stand = new CAccessoryObject();
    stand->Init(0, TVec2(400, 300));
    for (int id : CAccessoryObject::kOfferedAccessories) stand->OfferAccessory(id);
    floor.objects.AddObject(stand);
    stations.push_back(stand);
    for (int typeId : {1000, 1100, 1200}) {
        CMachineObject* machine = NewMachineObject(typeId);
        machine->Init(TVec2(300, 200), typeId);
        floor.objects.AddObject(machine);
        machine->LoadDefinition(typeId);
        auto* button = new CButtonObject();
        TVec2 point;
        machine->GetButtonPoint(0, point);
        button->Init(machine, point, 1, -1);
        floor.objects.AddObject(button);
        if (auto* doodazzler = dynamic_cast<CDoodazzlerObject*>(machine)) doodazzler->SetButton(button);
        machine->OnMessage(CButtonObject::kClickedMessage, button, 0, 0, 0);
        stations.push_back(machine);
    }
    auto* counter = new CTreatObject();
    if (counter->Init(TVec2(500, 400), 48)) {
        floor.objects.AddObject(counter);
        stations.push_back(counter);
    } else {
        delete counter;
    }
    for (int update = 0; update < kUpdates; ++update) {
        CStation* station = stations[size_t(update) % stations.size()];
        const TPoint point{int(station->position.x) + update, int(station->position.y) - update};
        station->OnMouseEnter(point);
        (void)station->OnMouseDown(point);
        (void)station->HitTest(point);
        station->OnMouseUp(point);
        Visit(floor, station, update % 3 == 0);
        if (auto* machine = dynamic_cast<CMachineObject*>(station)) machine->SetPaused(update % 5 == 0);
        floor.objects.Update();
        floor.particles.Update();
        floor.player->queue.clear();
    }
}

// A garment of an item id a mannequin takes or refuses (a plain one for -1), or an accessory.
CItemObject* SomeGarment(Velox::CObjectManager& objects, uint32_t word) {
    static const int kItemIds[] = {-1, 50, 100, 101, 102, 799, 800};
    auto* item = new CItemObject();
    objects.AddObject(item);
    if (word % 9 == 0) {
        item->InitAccessory(nullptr, 8600, "items/accessories/hat", TVec2(5, 5), int(word));
        return item;
    }
    item->InitGarment(nullptr, 1, TVec2(5, 5), int(word % 4));
    const int itemId = kItemIds[(word >> 4) % 7];
    if (itemId != -1) item->InitStyled(nullptr, itemId, TVec2(5, 5));
    return item;
}

// Clicks, then visits with what the hands hold; a station never hands over a null.
void VisitGarmentStation(StandaloneCustomerFloor& floor, CStation* station, std::vector<CItemObject*>& hands) {
    for (int update = 0; update < kUpdates; ++update) {
        const uint32_t word = floor.Random();
        const TPoint point{int(station->position.x) + int(word % 61) - 30, int(station->position.y) + int((word >> 8) % 81) - 40};
        (void)station->OnMouseDown(point);
        station->OnMouseUp(point);
        if (word % 3 == 0 && hands.empty()) hands.push_back(SomeGarment(floor.objects, word >> 12));
        static_cast<CPlayerInteractor*>(station)->OnPlayerArrived(hands);
        for (const CItemObject* item : hands) {
            if (item == nullptr) __builtin_trap();
        }
        if (word % 5 == 0) hands.clear();
        floor.objects.Update();
        floor.player->queue.clear();
    }
}

void RunGarmentStations(StandaloneCustomerFloor& floor, int kind, const std::uint8_t* data, std::size_t size) {
    std::vector<CItemObject*> hands;
    if (kind == 0) {
        for (int id : {0, 8300}) {
            auto* mannequin = new CMannequinObject();
            mannequin->Init(id, TVec2(200, 300));
            floor.objects.AddObject(mannequin);
            VisitGarmentStation(floor, mannequin, hands);
            mannequin->OnMessage(CItemObject::kClickedMessage, nullptr, 0, 0, 0);
            (void)mannequin->GetRandomItem();
            (void)mannequin->HoldsItem(SomeGarment(floor.objects, floor.Random()));
        }
    } else if (kind == 1) {
        // Every upgrade of the file owned, however large the sum of its params.
        TXmlNode document;
        document.LoadFromString(reinterpret_cast<const char*>(data), size);
        if (TXmlNode* racks = document.FindChild("racks")) {
            (void)ChooseRackDefinitionId(*racks, int(floor.Random()), [](const TString&) { return true; });
        }
        for (int id : {0, 8200}) {
            auto* rack = new CRackObject();
            rack->Init(id, TVec2(300, 200));
            floor.objects.AddObject(rack);
            VisitGarmentStation(floor, rack, hands);
            rack->Init(8199 + int(floor.Random() % 4), TVec2(300, 200));
            VisitGarmentStation(floor, rack, hands);
            (void)rack->FirstHungItem();
        }
    } else {
        auto* bin = new CRecyclingObject();
        bin->Init(TVec2(60, 540));
        floor.objects.AddObject(bin);
        VisitGarmentStation(floor, bin, hands);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static StationStage stage;
    const bool garments = (data[0] & 8) != 0;
    const char* file = garments ? kGarmentFiles[data[0] % 3] : kFiles[data[0] % 3];
    stage.Own((data[0] & 4) != 0);
    RegisterMemoryFile(file, data + 1, static_cast<unsigned>(size - 1));
    {
        StandaloneCustomerFloor floor;
        CCursorManager cursors;
        GetFloorContext().objects = &floor.objects;
        auto* player = new Velox::CObject();
        floor.objects.AddObject(player);
        floor.player = player;
        if (garments) {
            RunGarmentStations(floor, data[0] % 3, data + 1, size - 1);
        } else {
            Run(floor);
        }
        ResetFloorContext();
    }
    RegisterMemoryFile(file, nullptr, 0);
    return 0;
}
