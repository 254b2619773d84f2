// The first shop's stations on a real play screen with the game's own content: the day's machines
// stand with their pictures and buttons, the counter counts down to its treats, and a click on a
// fabricator button sends the player, who starts the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/core/FileNames.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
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

    // A point near the object where it takes the click: shown, hit, and nothing shown in front.
    std::optional<TPoint> PointReaching(Velox::CObject& target) const {
        if (!(target.flags & Velox::CObject::kVisible)) return std::nullopt;
        const std::vector<Velox::CObject*>& objects = play->objects->GetObjects();
        const auto at = std::find(objects.begin(), objects.end(), &target);
        for (int dy = -40; dy <= 40; dy += 2) {
            for (int dx = -40; dx <= 40; dx += 2) {
                const TPoint p{int(target.position.x) + dx, int(target.position.y) + dy};
                if (!target.HitTest(p)) continue;
                const bool covered = std::any_of(at + 1, objects.end(), [&](Velox::CObject* other) {
                    return other && (other->flags & Velox::CObject::kVisible) && other->HitTest(p);
                });
                if (!covered) return p;
            }
        }
        return std::nullopt;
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

// On the last day of the first shop every machine has its buttons: a garment made, patterned and
// decorated comes out of each machine where it can be seen, and a click on it sends the player,
// who takes it.
TEST_F(ShippedStationsOnTheFloorTest, EveryButtonTypesProductIsSeenAndTakenByAClick) {
    IndexFolder(PROJECT_SOURCE_DIR "/assets/items", "items/");
    Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();
    play = Open(0, 9);
    ASSERT_NE(play, nullptr);
    CPlayer* player = play->GetPlayer();
    ASSERT_NE(player, nullptr);
    // The buttons show their pictures, which take the clicks, from their first step.
    Steps(1);
    auto untilPlayerIdle = [&] {
        Steps(3);
        for (int step = 0; step < 2000 && !player->IsIdle(); ++step) Steps(1);
        ASSERT_TRUE(player->IsIdle());
        Steps(2);
    };
    // A click at the object's place, as the screen hands it to the floor's objects.
    auto clickOn = [&](const Velox::CObject& object) {
        const TPoint at{int(object.position.x), int(object.position.y)};
        play->OnMouseDown(at);
        play->OnMouseUp(at);
        Steps(1);
    };
    struct Case {
        const char* machine;
        int buttonType;
    };
    for (const Case c : {Case{"Fabricator", CButtonObject::kMakeGarment}, Case{"Patternizer", CButtonObject::kStyleItem},
                         Case{"Doodazzler", CButtonObject::kAddDoodad}}) {
        CMachineObject* machine = nullptr;
        for (CMachineObject* each : All<CMachineObject>()) {
            if (each->name == TString(c.machine)) machine = each;
        }
        ASSERT_NE(machine, nullptr) << c.machine;
        CButtonObject* button = nullptr;
        for (CButtonObject* each : All<CButtonObject>()) {
            if (each->GetType() == c.buttonType && button == nullptr) button = each;
        }
        ASSERT_NE(button, nullptr) << c.machine;
        clickOn(*button);
        untilPlayerIdle();
        for (int step = 0; step < 1000 && machine->currentState != CMachineObject::kDone; ++step) Steps(1);
        ASSERT_EQ(machine->currentState, CMachineObject::kDone) << c.machine;
        Steps(1);
        CItemObject* product = machine->GetProduct();
        ASSERT_NE(product, nullptr) << c.machine;
        EXPECT_NE(product->flags & Velox::CObject::kVisible, 0u) << c.machine << "'s product is seen";
        const std::optional<TPoint> at = PointReaching(*product);
        ASSERT_TRUE(at.has_value()) << "no click reaches " << c.machine << "'s product";
        play->OnMouseDown(*at);
        play->OnMouseUp(*at);
        Steps(1);
        untilPlayerIdle();
        ASSERT_EQ(player->GetHands().size(), 1u) << c.machine;
        EXPECT_EQ(player->GetHands().back(), product) << c.machine << "'s product was taken by a click on it";
        EXPECT_NE(product->flags & Velox::CObject::kVisible, 0u) << c.machine << "'s product is seen in hand";
    }
    const CItemDesc made = player->GetHands().back()->GetDesc();
    EXPECT_NE(made.itemId, -1) << "patterned";
    EXPECT_NE(made.doodadId, -1) << "and decorated";
}
