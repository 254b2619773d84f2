#include "engine/CCursorManager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CBaseGame.h"
#include "engine/CBaseState.h"
#include "engine/CObject.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/graphics/RecordingPlatform.h"

namespace {

using Velox::CObject;

constexpr std::array<const char*, CCursorManager::kCursorCount> kNames = {"arrow", "hand_click_down", "hand_click_up",
                                                                          "hand_closed", "hand_open"};

// The game's five cursor images in a scratch asset folder, shown through a platform whose display
// records every cursor it is given. The test holds the images, so each is one texture throughout.
class CursorManagerTest : public ::testing::Test {
protected:
    CursorManagerTest() {
        std::filesystem::create_directories(files.Path("run/assets/cursors"));
        for (const char* name : kNames) {
            const std::string file = std::string("cursors/") + name + ".png";
            std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/assets/" + file,
                                       files.Path("run/assets/" + file));
        }
        BuildNameIndex();
        TRenderer::GetInstance()->GetDisplay().SetDisplay(800, 600, false, false);
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            images[i] = TTexture::GetSlow((std::string("cursors/") + kNames[i]).c_str());
            EXPECT_NE(images[i], nullptr) << kNames[i];
        }
    }

    // The cursors shown since the last call, as "name hotX,hotY" (flags other than 0 are noted).
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const RecordingDisplay::Cursor& cursor : rig.display.cursors) {
            std::string name = "unknown image";
            for (std::size_t i = 0; i < kNames.size(); ++i)
                if (cursor.image == images[i].get()) name = kNames[i];
            shown.push_back(name + " " + std::to_string(cursor.hotX) + "," + std::to_string(cursor.hotY) +
                            (cursor.flags ? " flags " + std::to_string(cursor.flags) : ""));
        }
        rig.display.cursors.clear();
        return shown;
    }

    ScratchFileSystem files;
    PlatformRig rig{files};
    std::array<std::shared_ptr<TTexture>, CCursorManager::kCursorCount> images;
};

TEST_F(CursorManagerTest, EachEntryShowsItsImageWithItsHotSpotOnce) {
    CCursorManager cursors;
    EXPECT_EQ(CCursorManager::GetInstance(), &cursors);
    cursors.Init();
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "the cursor set at start-up stays";
    for (int index : {4, 3, 2, 1, 0}) cursors.SetCursor(index);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hand_open 17,23", "hand_closed 11,10", "hand_click_up 4,2",
                                                 "hand_click_down 2,3", "arrow 3,4"}));

    // The index shown already is not loaded or set again.
    cursors.SetCursor(0);
    cursors.SetCursor(2);
    cursors.SetCursor(2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"hand_click_up 4,2"});
    EXPECT_EQ(cursors.GetCursorIndex(), 2);

    // Reset shows the arrow even when it was the last one shown.
    cursors.Reset();
    cursors.Reset();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"arrow 3,4", "arrow 3,4"}));
}

TEST_F(CursorManagerTest, IndexesOutsideTheTableAreRefused) {
    CCursorManager cursors;
    CObject customer;
    for (int index : {-1, 5, 1000}) {
        cursors.SetCursor(index);
        EXPECT_FALSE(cursors.BeginDrag(&customer, index));
        EXPECT_NE(files.Log().find("SetCursor: there is no cursor " + std::to_string(index)), std::string::npos);
    }
    EXPECT_FALSE(cursors.BeginDrag(nullptr, 3));
    EXPECT_EQ(cursors.GetDragged(), nullptr);
    EXPECT_EQ(cursors.GetCursorIndex(), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(CursorManagerTest, ADragHoldsItsCursorUntilItEnds) {
    CCursorManager cursors;
    CObject customer;
    CObject other;
    ASSERT_TRUE(cursors.BeginDrag(&customer, CCursorManager::kHandClosed));
    EXPECT_EQ(cursors.GetDragged(), &customer);
    // Stations the mouse passes want their own cursors; the drag keeps its one.
    cursors.SetCursor(CCursorManager::kHandOpen);
    cursors.SetCursor(CCursorManager::kArrow);
    EXPECT_FALSE(cursors.BeginDrag(&other, CCursorManager::kHandOpen)) << "one drag at a time";
    EXPECT_EQ(cursors.GetDragged(), &customer);
    EXPECT_EQ(other.layer, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"hand_closed 11,10"});

    // The drag's cursor stays after it ends, until another is asked for.
    cursors.EndDrag();
    EXPECT_EQ(cursors.GetDragged(), nullptr);
    cursors.SetCursor(CCursorManager::kHandClosed);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    cursors.SetCursor(CCursorManager::kHandOpen);
    EXPECT_EQ(Shown(), std::vector<std::string>{"hand_open 17,23"});

    // A drag shows its cursor even when it is the one shown, and a reset drops it.
    ASSERT_TRUE(cursors.BeginDrag(&other, CCursorManager::kHandOpen));
    cursors.Reset();
    EXPECT_EQ(cursors.GetDragged(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hand_open 17,23", "arrow 3,4"}));
}

TEST_F(CursorManagerTest, TheDraggedObjectIsLiftedAndGetsItsDepthBack) {
    struct Case {
        const char* name;
        uint32_t flags;
        int layerAfterUpdate;
    };
    // The object sits at y 200 with height 40: its own layer is (20 + 200) / 75 * 4 = 8.
    const Case cases[] = {
        {"automatic depth", CObject::kAutoDepth | CObject::kVisible, 8},
        {"fixed layer", CObject::kVisible, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCursorManager cursors;
        CObject customer;
        customer.flags = c.flags;
        customer.position = TVec2(100, 200);
        customer.size = TVec2(30, 40);
        customer.layer = 3;
        ASSERT_TRUE(cursors.BeginDrag(&customer, CCursorManager::kHandClosed));
        EXPECT_EQ(customer.layer, CCursorManager::kDragLayer);
        EXPECT_FALSE(customer.HasFlags(CObject::kAutoDepth)) << "the drag layer holds while it is dragged";
        cursors.EndDrag();
        EXPECT_TRUE(customer.HasFlags(CObject::kVisible));
        EXPECT_EQ(customer.HasFlags(CObject::kAutoDepth), (c.flags & CObject::kAutoDepth) != 0);
        // What the object manager does after each update of an object with automatic depth.
        if (customer.HasFlags(CObject::kAutoDepth)) customer.ComputeDepthKey();
        EXPECT_EQ(customer.layer, c.layerAfterUpdate);
        cursors.EndDrag();
        EXPECT_EQ(customer.HasFlags(CObject::kAutoDepth), (c.flags & CObject::kAutoDepth) != 0)
            << "a second end finds no drag";
    }
}

class CursorScreen : public Velox::CBaseState {
public:
    void Update() override { CBaseState::Update(); }
};

// The base game owns the manager; every new screen resets it and the screen's mouse moves keep its
// position.
TEST_F(CursorManagerTest, TheGameMakesItAndEachScreenResetsIt) {
    {
        Velox::CBaseGame game;
        CCursorManager* cursors = game.GetCursorManager();
        ASSERT_NE(cursors, nullptr);
        EXPECT_EQ(CCursorManager::GetInstance(), cursors);
        EXPECT_EQ(Shown(), std::vector<std::string>{});

        CObject customer;
        ASSERT_TRUE(cursors->BeginDrag(&customer, CCursorManager::kHandClosed));
        CursorScreen* screen = new CursorScreen;
        EXPECT_EQ(cursors->GetDragged(), nullptr);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"hand_closed 11,10", "arrow 3,4"}));

        EXPECT_TRUE(screen->OnMouseMove({120, 340}));
        EXPECT_EQ(cursors->mouse.x, 120);
        EXPECT_EQ(cursors->mouse.y, 340);
        screen->inputBlocked = true;
        screen->OnMouseMove({5, 6});
        EXPECT_EQ(cursors->mouse.x, 120) << "blocked input does not move it";
        delete screen;
    }
    EXPECT_EQ(CCursorManager::GetInstance(), nullptr);
    // Screens made without a game have no cursor to reset.
    CursorScreen screen;
    EXPECT_TRUE(screen.OnMouseMove({1, 1}));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

}  // namespace
