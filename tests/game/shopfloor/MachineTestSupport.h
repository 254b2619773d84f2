// A floor for the machines' tests: three machine definitions with upgrades, buttons that make,
// style and decorate, items, animations whose sequences run for ever, and the notices posted to
// nobody written down.
#pragma once

#include <string>
#include <vector>

#include "engine/CMessageSniffer.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "tests/game/shopfloor/StationTestSupport.h"

// Machines 1000 (fabricator), 1100 (patternizer) and 1200 (doodazzler), each 120 x 100.
inline const char* MachineFixtureFile() {
    // Machine 1000's speed upgrades take params of 1000, 600, 999 and 1001. fab_quality points at
    // machines/nowhere, an animation SetUp never publishes. Machine 1001 has only a zero work
    // time.
    return R"(<machines>
  <machine id="1000">
    <timing work="1000"/>
    <art asset="machines/fab"/>
    <upgrade key="fab_fast" type="speed" param="1000" asset="machines/fab_big"/>
    <upgrade key="fab_faster" type="speed" param="600" asset="machines/fab"/>
    <upgrade key="fab_quality" type="quality" param="50" asset="machines/nowhere"/>
    <upgrade key="fab_sleek" type="looks" param="7" asset="machines/fab_big"/>
    <upgrade key="fab_999" type="speed" param="999" asset="machines/fab"/>
    <upgrade key="fab_1001" type="speed" param="1001" asset="machines/fab"/>
    <positions spawn="60,100" player_dock="60,140" check="60,0"/>
    <sound working="audio/sfx/fab_working.ogg" working_complete="audio/sfx/fab_done.ogg"/>
    <button0 offset="0,120"/><button1 offset="40,120"/><button2 offset="80,120"/>
  </machine>
  <machine id="1001"><timing work="0"/></machine>
  <machine id="1100">
    <timing work="160"/>
    <art asset="machines/fab"/>
    <upgrade key="pat_shine" type="quality" param="20" asset="machines/fab"/>
    <positions spawn="10,90" player_dock="60,140" check="60,0"/>
    <sound working="audio/sfx/pat_working.ogg" working_complete="audio/sfx/pat_done.ogg"/>
    <button0 offset="0,120"/>
  </machine>
  <machine id="1200">
    <timing work="160"/>
    <art asset="machines/fab"/>
    <upgrade key="dood_fast" type="speed" param="1000" asset="machines/fab"/>
    <positions spawn="10,90" player_dock="60,140" check="60,0"/>
    <sound working="audio/sfx/dood_working.ogg" working_complete="audio/sfx/dood_done.ogg"/>
    <button0 offset="0,120"/>
  </machine>
</machines>)";
}

// Notices posted to nobody, by id.
class MachineNoticeRecorder : public Velox::CMessageSniffer {
public:
    // Only notices with a null target are kept, by id. Both mouse filters allow everything, so
    // installing the sniffer does not change input handling.
    void OnMessage(Velox::CObject* target, int id, Velox::CObject*, uint32_t, uint32_t, uint32_t) override {
        if (target == nullptr) ids.push_back(id);
    }
    // Both mouse filters return true, so the sniffer never blocks a click.
    bool AllowMouseUp(Velox::CObject*) override { return true; }
    bool AllowMouseDown(Velox::CObject*) override { return true; }
    std::vector<int> ids;
};

class MachineFloorTest : public StationFloorTest {
protected:
    // Button 1 makes garment 1, button 2 styles garment 1 into item 20, button 3 adds doodad 40
    // to item 20.
    void SetUp() override {
        // The base floor is set up first, since Publish and the sniffer below rely on it.
        StationFloorTest::SetUp();
        Publish("data/machines.xml", MachineFixtureFile());
        Publish("data/buttons.xml",
                "<buttons><button id=\"1\"><action type=\"1\" value=\"1\"/></button>"
                "<button id=\"2\"><action type=\"2\" value=\"20\" valid_inputs=\"1-1\"/></button>"
                "<button id=\"3\"><action type=\"3\" value=\"40\" valid_inputs=\"20-20\"/></button></buttons>");
        Publish("data/items.xml", "<items><item id=\"1\" asset=\"g/dress\" value=\"100\"/>"
                                  "<item id=\"20\" asset_root=\"s/flowers\" asset=\"dress\" value=\"25\"/></items>"
                                  "<doodads><doodad id=\"40\" asset=\"sparkles\" value=\"7\"/></doodads>");
        LevelItemLists lists;
        lists.baseIds = {1};
        lists.itemIds = {20};
        lists.doodadIds = {40};
        // The catalogue knows garment 1, styled item 20 and doodad 40, the ids the three buttons
        // make, style and decorate.
        LoadItemCatalogue(lists);
        PublishPicture("machines/fab.png", 120, 100);
        PublishPicture("machines/big.png", 160, 120);
        Publish("machines/fab.xml", MachineAnimation("fab.png", 120, 100));
        Publish("machines/fab_big.xml", MachineAnimation("big.png", 160, 120));
        // Every message on the floor's objects now passes through notices.
        floor->objects.SetSniffer(&notices);
    }
    void TearDown() override {
        // TearDown undoes SetUp in reverse order: the sniffer is removed before the catalogue is
        // cleared and before the base floor is torn down.
        floor->objects.SetSniffer(nullptr);
        ClearItemCatalogue();
        StationFloorTest::TearDown();
    }

    // One frame of the whole picture, its origin at the centre; "Idle" and "Working" loop for
    // ever over it.
    static std::string MachineAnimation(const char* image, int w, int h) {
        // For example, ("fab.png", 120, 100) gives one 120 by 100 frame at 0,0 with regx 60 and
        // regy 50. Idle loops every 100 and Working every 50.
        const std::string size = "w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\"";
        return std::string("<sequence><img name=\"") + image + "\" " + size + "/><framelist><frame x=\"0\" y=\"0\" " +
               size + " regx=\"" + std::to_string(w / 2) + "\" regy=\"" + std::to_string(h / 2) +
               "\"/></framelist><script luascript=\"function Idle() while true do SetCurrentFrame(0) "
               "WaitLuaNextFrame(100) end end function Working() while true do SetCurrentFrame(0) "
               "WaitLuaNextFrame(50) end end\"/></sequence>";
    }

    CMachineObject* Machine(int typeId, TVec2 pos = TVec2(300, 200)) {
        // The machine's class is picked from typeId, and the same id is passed to Init before the
        // machine joins the floor.
        CMachineObject* machine = NewMachineObject(typeId);
        machine->Init(pos, typeId);
        return Add(machine);
    }
    CButtonObject* Button(CMachineObject* machine, int id) {
        auto* button = Add(new CButtonObject());
        TVec2 at;
        // Every button is placed at the machine's button point 0, whatever its id.
        machine->GetButtonPoint(0, at);
        button->Init(machine, at, id, -1);
        // A doodazzler is also given its button.
        if (auto* doodazzler = dynamic_cast<CDoodazzlerObject*>(machine)) doodazzler->SetButton(button);
        return button;
    }
    // The user clicks the button: the machine takes the click at its next update.
    void Choose(CMachineObject* machine, CButtonObject* button) {
        // The click message goes straight to the machine, not through the button.
        machine->OnMessage(CButtonObject::kClickedMessage, button, 0, 0, 0);
    }
    CItemObject* Garment(int baseId = 1) {
        auto* item = Add(new CItemObject());
        item->InitGarment(nullptr, baseId, TVec2(), -1);
        return item;
    }
    CItemObject* Styled() {
        CItemObject* item = Garment();
        // A styled item starts as garment 1 and is styled into item 20, the input that button 3
        // accepts.
        item->InitStyled(nullptr, 20, TVec2());
        return item;
    }
    static void Arrive(CMachineObject* machine, std::vector<CItemObject*>& hands) {
        // OnPlayerArrived is reached through the CPlayerInteractor interface. hands holds the
        // items the player carries.
        static_cast<CPlayerInteractor*>(machine)->OnPlayerArrived(hands);
    }
    // Updates until the machine is in the state (at most limit updates); the updates it took.
    int StepUntil(CMachineObject* machine, int state, int limit = 200) {
        // Counting starts at 1, so the result is the number of Step calls made. The state is
        // checked only after a step, so a machine already in it still takes one. The result is -1
        // if the state is not reached within limit.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (machine->currentState == state) return i;
        }
        return -1;
    }

    MachineNoticeRecorder notices;
};
