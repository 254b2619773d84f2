// The stations of a busy day in a frame: three machines at work, a treat counter showing four
// treats, the accessory stand with four accessories and five endless stars, on a platform whose
// task list resumes the machines' animations on a floor clock. Data files, pictures and
// animations are held in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench/engine/BenchPlatform.h"
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TClock.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CArtObject.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/CustomerFloor.h"
#include "tests/game/shopfloor/StandaloneCustomerFloor.h"
#include "game/shopfloor/FloorContext.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace stationbench {

// Three machine types share one animation. Their work time of 100000000 keeps them working for the
// whole benchmark. Only type 1000 gives dock, check and button positions.
inline constexpr char kMachines[] =
    "<machines><machine id=\"1000\"><timing work=\"100000000\"/><art asset=\"bench/machine.xml\"/>"
    "<positions spawn=\"60,70\" player_dock=\"60,150\" check=\"60,-6\"/><button0 offset=\"14,122\"/></machine>"
    "<machine id=\"1100\"><timing work=\"100000000\"/><art asset=\"bench/machine.xml\"/></machine>"
    "<machine id=\"1200\"><timing work=\"100000000\"/><art asset=\"bench/machine.xml\"/></machine></machines>";
// Button id 1, which each machine's button is initialised with in Build.
inline constexpr char kButtons[] = "<buttons><button id=\"1\"><action type=\"1\" value=\"1\"/></button></buttons>";
// Four output spots, one for each treat the counter shows.
inline constexpr char kTreats[] =
    "<treats><treat><art counter=\"bench/picture\" output=\"bench/small\"/><positions timer=\"0,-30\"/>"
    "<output pos=\"24,42\"/><output pos=\"48,42\"/><output pos=\"72,42\"/><output pos=\"96,42\"/></treat></treats>";
// Four accessory spots, matching the four accessories Build adds.
inline constexpr char kStand[] =
    "<accessory_stands><accessory_stand id=\"1\"><art asset=\"bench/picture\"/><accessory pos=\"35,38\"/>"
    "<accessory pos=\"85,38\"/><accessory pos=\"35,86\"/><accessory pos=\"85,86\"/></accessory_stand>"
    "</accessory_stands>";
// Idle and Working both loop forever, so a working machine's sprite keeps playing, which is what
// AnimatingMachines counts.
inline constexpr char kMachineAnimation[] =
    "<sequence><img name=\"picture.png\" w=\"120\" h=\"110\"/><framelist>"
    "<frame x=\"0\" y=\"0\" w=\"60\" h=\"110\" regx=\"30\" regy=\"55\"/>"
    "<frame x=\"60\" y=\"0\" w=\"60\" h=\"110\" regx=\"30\" regy=\"55\"/></framelist>"
    "<script luascript=\"function Idle() while true do frames{1} pause(500) end end "
    "function Working() while true do frames{1} pause(32) frames{2} pause(32) end end\"/></sequence>";
// Registered as treats/timer.xml; its frame comes from small.png, which is registered under
// treats/small.png.
inline constexpr char kTimerAnimation[] =
    "<sequence><img name=\"small.png\" w=\"20\" h=\"20\"/><framelist><frame x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
    "</framelist><script luascript=\"function Timer(n) delay(n) frames{1} die() end\"/></sequence>";

// Needs a renderer to exist already (the pictures are made on it).
class Scene {
public:
    // Files, pictures, the floor clock and the floor context are all set before Build, because the
    // objects read them when they are initialised.
    Scene() {
        Publish("data/machines.xml", kMachines);
        Publish("data/buttons.xml", kButtons);
        Publish("data/treats.xml", kTreats);
        Publish("data/accessories.xml", kStand);
        Publish("bench/machine.xml", kMachineAnimation);
        Publish("treats/timer.xml", kTimerAnimation);
        const auto png = [](int w, int h) {
            return EncodePng(RgbaPng(w, h, [](int, int) { return std::array<uint8_t, 4>{180, 120, 200, 255}; }));
        };
        // Each PNG buffer is kept in pictures_ because the registration points into it.
        pictures_.push_back(png(120, 110));
        RegisterMemoryFile("bench/picture.png", pictures_.back().data(), unsigned(pictures_.back().size()));
        pictures_.push_back(png(20, 20));
        RegisterMemoryFile("bench/small.png", pictures_.back().data(), unsigned(pictures_.back().size()));
        // One 20 x 20 picture serves under two names.
        RegisterMemoryFile("treats/small.png", pictures_.back().data(), unsigned(pictures_.back().size()));
        // The clock starts at 1000, and each Step adds 16; the ten steps below bring it to 1160.
        floorClock_.SetTime(1000);
        floor_.animationClock = &floorClock_;
        GetFloorContext().objects = &floor_.objects;
        Build();
        // Past the counter's countdown: its four treats are on show.
        for (int step = 0; step < 10; ++step) Step();
    }
    ~Scene() {
        ResetFloorContext();
        // Everything registered through Publish is unregistered by name; the pictures are
        // registered directly, so they are unregistered one by one below.
        for (const std::string& name : published_) RegisterMemoryFile(name.c_str(), nullptr, 0);
        RegisterMemoryFile("bench/picture.png", nullptr, 0);
        RegisterMemoryFile("bench/small.png", nullptr, 0);
        RegisterMemoryFile("treats/small.png", nullptr, 0);
    }

    // One floor step: the objects, then the animations the floor clock has made due.
    void Step() {
        // The clock moves first, so that the object update and the tasks run afterwards see the
        // new time.
        floorClock_.SetTime(floorClock_.GetTime() + 16);
        floor_.objects.Update();
        // The platform's tasks resume the animations that the advanced floor clock has made due.
        platform_.RunTasks();
    }
    void Draw() { floor_.objects.Draw(); }
    // Machines at work whose animation runs, and treats on show: what the frame is made of.
    int AnimatingMachines() const {
        int count = 0;
        for (Velox::CObject* object : floor_.objects.GetObjects()) {
            // Objects that are not machines cast to null and are skipped.
            const auto* machine = dynamic_cast<const CMachineObject*>(object);
            if (machine && machine->currentState == CMachineObject::kWorking && machine->GetAnimSprite() &&
                machine->GetAnimSprite()->IsPlaying(-1)) {
                ++count;
            }
        }
        return count;
    }
    // Reports the first treat counter found, or 0 when there is none.
    size_t ShownTreats() const {
        for (Velox::CObject* object : floor_.objects.GetObjects()) {
            if (const auto* counter = dynamic_cast<const CTreatObject*>(object)) return counter->GetShownTreats().size();
        }
        return 0;
    }
    Velox::CObjectManager& Objects() { return floor_.objects; }

private:
    void Publish(const char* name, const char* text) {
        // The name is recorded so that the destructor can unregister it.
        published_.push_back(name);
        // The length is taken up to the null terminator, which is left out.
        RegisterMemoryFile(name, text, unsigned(std::char_traits<char>::length(text)));
    }
    void Build() {
        for (int i = 0; i < 3; ++i) {
            // Types 1000, 1100 and 1200 stand at x = 250, 420 and 590.
            const int typeId = 1000 + 100 * i;
            CMachineObject* machine = NewMachineObject(typeId);
            machine->Init(TVec2(250.0f + 170.0f * float(i), 175.0f), typeId);
            floor_.objects.AddObject(machine);
            auto* button = new CButtonObject();
            // The button sits at the machine's player dock and uses button definition 1.
            button->Init(machine, machine->GetPlayerDockPoint(), 1, -1);
            floor_.objects.AddObject(button);
            // Only a machine that is a doodazzler is told about its button.
            if (auto* doodazzler = dynamic_cast<CDoodazzlerObject*>(machine)) doodazzler->SetButton(button);
            // The click message is delivered straight to the machine, with no mouse input.
            machine->OnMessage(CButtonObject::kClickedMessage, button, 0, 0, 0);
            std::vector<CItemObject*> hands;
            static_cast<CPlayerInteractor*>(machine)->OnPlayerArrived(hands);
            // The patternizer and doodazzler take nothing from empty hands: put them to work as
            // the fabricator is.
            machine->wantedState = CMachineObject::kWorking;
        }
        auto* counter = new CTreatObject();
        counter->Init(TVec2(690, 470), 16);
        floor_.objects.AddObject(counter);
        auto* stand = new CAccessoryObject();
        stand->Init(1, TVec2(690, 290));
        // Builds four accessory definitions in memory, with ids 8600 to 8603, each with its art
        // and output set to bench/small.
        for (int id = 8600; id < 8604; ++id) {
            TXmlNode accessory("accessory");
            accessory.AddAttribute("id", TString::Format("%d", id), 1);
            TXmlNode* art = accessory.AddChild("art");
            art->AddAttribute("asset", "bench/small", 1);
            art->AddAttribute("output", "bench/small", 1);
            stand->AddAccessory(accessory);
        }
        // The stand joins the manager only once all four accessories are on it.
        floor_.objects.AddObject(stand);
        for (int i = 0; i < 5; ++i) {
            auto* star = new CArtObject();
            // Five stars in a row at y 20, from x 20 to x 156.
            star->Init("bench/small", TVec2(20.0f + 34.0f * float(i), 20.0f));
            floor_.objects.AddObject(star);
        }
    }

    BenchPlatform platform_;
    // Holds the floor's object manager and the animation clock pointer set in the constructor.
    StandaloneCustomerFloor floor_;
    TClock floorClock_;
    // The names Publish registered, for the destructor to unregister.
    std::vector<std::string> published_;
    std::vector<std::vector<uint8_t>> pictures_;
};

}  // namespace stationbench
