// The first shop's stations on a real play screen with the game's own content: the day's machines
// stand with their pictures and buttons, the counter counts down to its treats, and a click on a
// fabricator button sends the player, who starts the machine.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/FileNames.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CTreatObject.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

class ShippedStationsOnTheFloorTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        for (const char* file : {"data/shop_1.xml", "data/machines.xml", "data/buttons.xml", "data/items.xml",
                                 "data/treats.xml", "data/accessories.xml"}) {
            WriteAsset(file, ProjectFile(std::string("assets/") + file));
        }
        // The pictures, animations and sounds as the game ships them.
        IndexFolder(PROJECT_SOURCE_DIR "/assets/machines", "machines/");
        IndexFolder(PROJECT_SOURCE_DIR "/assets/treats", "treats/");
        IndexFolder(PROJECT_SOURCE_DIR "/assets/buttons", "buttons/");
        IndexFolder(PROJECT_SOURCE_DIR "/assets/ui", "ui/");
        play = Open(0, 0);
        ASSERT_NE(play, nullptr);
    }
    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (Velox::CObject* object : play->objects->GetObjects()) {
            if (auto* typed = dynamic_cast<T*>(object)) found.push_back(typed);
        }
        return found;
    }
    void Steps(int count) {
        for (int step = 0; step < count; ++step) {
            play->Update();
            RunScriptTasks();
        }
    }

    CPlayState* play = nullptr;
};

TEST_F(ShippedStationsOnTheFloorTest, TheFirstDaysStationsWork) {
    const std::vector<CMachineObject*> machines = All<CMachineObject>();
    ASSERT_EQ(machines.size(), play->GetLevel()->GetDefinition().machineDefs.size());
    ASSERT_FALSE(machines.empty());
    for (CMachineObject* machine : machines) {
        EXPECT_NE(machine->GetAnimSprite(), nullptr) << machine->name.CStr();
        EXPECT_EQ(machine->size, TVec2(120, 110));
    }
    const std::vector<CTreatObject*> counters = All<CTreatObject>();
    ASSERT_EQ(counters.size(), 1u);
    Steps(3);
    EXPECT_EQ(counters[0]->currentState, CTreatObject::kWorking);

    const std::vector<CButtonObject*> buttons = All<CButtonObject>();
    ASSERT_FALSE(buttons.empty());
    CButtonObject* first = buttons.front();
    Steps(1);
    ASSERT_TRUE(first->OnMouseUp(TPoint{int(first->position.x), int(first->position.y)}));
    CPlayer* player = play->GetPlayer();
    ASSERT_NE(player, nullptr);
    int steps = 0;
    Steps(3);
    while (!player->IsIdle() && steps < 2000) {
        Steps(1);
        ++steps;
    }
    ASSERT_TRUE(player->IsIdle());
    Steps(2);
    EXPECT_EQ(machines.front()->currentState, CMachineObject::kWorking);
}

}  // namespace
