// A floor for the mannequin, the rack and the recycling bin: the stations' floor with an item
// catalogue of garments for every slot of the mannequin, their pictures, a generator of scripted
// words, a level stand-in that holds money (never below 0), a sniffer that writes down messages
// posted to nobody (the tutorial's), and the play metrics.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/CMessageSniffer.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/StationTestSupport.h"

// Item ids of the fixture catalogue. Pictures are 10 x 10, centred on the item's position.
enum GarmentId {
    kPlainGarment = -1,
    kLowId = 50,
    kTop = 100,
    kBottom = 101,
    kOutfit = 102,
    kOddType = 103,
    // A bottom worn at the top's place, to overlap it.
    kHighBottom = 104,
    kHighId = 800,
};

inline constexpr const char* kGarmentCatalogue = R"(
  <items>
    <item id="1" asset="garments/dress" value="10"/>
    <item id="50" asset_root="styled" asset="low" mannequin_type="0" value="5"/>
    <item id="100" asset_root="styled" asset="top" mannequin_point="20,10" mannequin_type="0" value="30"/>
    <item id="101" asset_root="styled" asset="bottom" mannequin_point="20,60" mannequin_type="1" value="40"/>
    <item id="102" asset_root="styled" asset="outfit" mannequin_point="20,35" mannequin_type="2" value="50"/>
    <item id="103" asset_root="styled" asset="odd" mannequin_point="20,35" mannequin_type="5" value="60"/>
    <item id="104" asset_root="styled" asset="bottom" mannequin_point="20,10" mannequin_type="1" value="0"/>
    <item id="800" asset_root="styled" asset="high" mannequin_type="0" value="70"/>
  </items>)";

// Messages posted to nobody, by id.
class GarmentStationSniffer : public Velox::CMessageSniffer {
public:
    void OnMessage(Velox::CObject* target, int id, Velox::CObject*, uint32_t, uint32_t, uint32_t) override {
        if (target == nullptr) untargeted.push_back(id);
    }
    bool AllowMouseUp(Velox::CObject*) override { return true; }
    bool AllowMouseDown(Velox::CObject*) override { return true; }

    std::vector<int> untargeted;
};

class GarmentStationTest : public StationFloorTest {
protected:
    void SetUp() override {
        StationFloorTest::SetUp();
        Publish("data/items.xml", kGarmentCatalogue);
        PublishPicture("items/hanger.png", 10, 4);
        for (const char* name : {"garments/dress", "styled/low", "styled/top", "styled/bottom", "styled/outfit",
                                 "styled/odd", "styled/high", "accessories/hat"}) {
            PublishPicture(std::string(name) + ".png", 10, 10);
        }
        LevelItemLists lists;
        lists.baseIds = {1};
        lists.tintIds = {0};
        lists.itemIds = {kLowId, kTop, kBottom, kOutfit, kOddType, kHighBottom, kHighId};
        ASSERT_TRUE(LoadItemCatalogue(lists));
        floor->objects.SetSniffer(&sniffer);
        UseFloorWords();
        GetFloorContext().addMoney = [this](int amount) { money = std::max(0, money + amount); };
    }
    void TearDown() override {
        floor->objects.SetSniffer(nullptr);
        ClearItemCatalogue();
        StationFloorTest::TearDown();
    }
    // The floor context's generator gives the scripted words, then 0.
    void UseFloorWords() {
        GetFloorContext().random = [this]() -> uint32_t {
            ++drawsTaken;
            if (words.empty()) return 0;
            const uint32_t word = words.front();
            words.pop_front();
            return word;
        };
    }

    // A garment on the floor: plain (kPlainGarment) or styled with the item id, in the tint.
    CItemObject* Garment(int itemId, int tint = 0, TVec2 at = TVec2(600, 500)) {
        auto* item = Add(new CItemObject());
        item->InitGarment(nullptr, 1, at, tint);
        if (itemId != kPlainGarment) item->InitStyled(nullptr, itemId, at);
        return item;
    }
    CItemObject* Accessory() {
        auto* item = Add(new CItemObject());
        item->InitAccessory(nullptr, 8600, "accessories/hat", TVec2(600, 500), 15);
        return item;
    }
    static void Arrive(CPlayerInteractor& station, std::vector<CItemObject*>& hands) {
        station.OnPlayerArrived(hands);
    }
    static int Counter(int counter) { return CMetrics::GetInstance()->GetCounter(counter); }
    // The centre of the item's picture.
    static TPoint On(const CItemObject& item) { return TPoint{int(item.position.x), int(item.position.y)}; }

    GarmentStationSniffer sniffer;
    std::deque<uint32_t> words;
    int drawsTaken = 0;
    int money = 0;
};
