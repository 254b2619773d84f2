// The shop floor's own furniture in a frame: a story day's level with its board and clock, and 20
// fashion tips lying on the floor. The shop and definition files are held in memory.
#pragma once

#include <memory>

#include "engine/CObjectManager.h"
#include "framework/core/FileFunctions.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "game/shopfloor/CTipObject.h"

namespace floorbench {

constexpr int kTips = 20;

inline constexpr char kShop[] =
    "<shop><background image=\"floor/wall\" floor=\"floor/plain\"/><clock id=\"1\" pos=\"740,60\"/>"
    "<scoreboard id=\"1\" pos=\"400,14\"/>"
    "<fashion_tips><small asset=\"tips/bronze\" value=\"5\" life_span=\"100000000\"/></fashion_tips>"
    "<level number=\"1\"><goal amount=\"100\" expert=\"150\"/><clock time=\"100000\"/></level></shop>";
inline constexpr char kClocks[] =
    "<clocks><clock id=\"1\"><art face=\"shop/clock_face\" hand_pos=\"0,0\" hand=\"shop/clock_hand\"/></clock></clocks>";
inline constexpr char kBoards[] =
    "<scoreboards><scoreboard id=\"1\"><art backboard=\"shop/scoreboard\"/>"
    "<positions level=\"160,0\" goal=\"160,20\" dollar=\"400,20\" tips=\"560,20\"/>"
    "<text_size level=\"16\" goal=\"20\" dollar=\"20\" tips=\"20\"/></scoreboard></scoreboards>";

class Scene {
public:
    Scene() {
        RegisterMemoryFile("data/shop_1.xml", kShop, sizeof kShop - 1);
        RegisterMemoryFile("data/clocks.xml", kClocks, sizeof kClocks - 1);
        RegisterMemoryFile("data/scoreboard.xml", kBoards, sizeof kBoards - 1);
        level_ = std::make_unique<CLevel>(&builder_);
        level_->Load(PlayStateParams{});
        level_->Populate();
        for (int i = 0; i < kTips; ++i) {
            auto* tip = new CTipObject;
            tip->Init(level_->GetDefinition().fashionTips[0], TVec2(float(100 + 30 * i), float(350 + 7 * i)));
            objects.AddObject(tip);
        }
    }
    ~Scene() {
        level_.reset();
        for (const char* name : {"data/shop_1.xml", "data/clocks.xml", "data/scoreboard.xml"}) {
            RegisterMemoryFile(name, nullptr, 0);
        }
    }

    // One step, with the money and tips a busy day brings in.
    void Update() {
        level_->AddMoney(1);
        objects.Update();
    }

    Velox::CObjectManager objects;

private:
    CShopFloorBuilder builder_{&objects};
    std::unique_ptr<CLevel> level_;
};

}  // namespace floorbench
