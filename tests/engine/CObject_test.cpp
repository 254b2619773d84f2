/*
 * Checks CObject's depth key, its point conversions and its starting field values, plus
 * CStateObject's state-change flag and timer. The depth cases fix the arithmetic. Depth is the
 * truncated height halved plus the truncated y. Layer is four times depth divided by 75, with both
 * divisions truncating toward zero, and non-finite or huge inputs saturate. The manager cases show
 * when the key is taken: on add with kDepthOnAdd, after each Update with kAutoDepth (where layer
 * sits two above the plain value), and never again after SetLayer.
 */
#include "engine/CObject.h"
#include "engine/CObjectManager.h"
#include "engine/CStateObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Velox::CObject;
using Velox::CObjectManager;
using Velox::CStateObject;

struct DepthCase {
    float height;
    float y;
    int depth;
    int layer;
};

// Lower edges in the same 75-pixel band share a layer; division and shifts truncate toward zero.
const DepthCase kDepthCases[] = {
    {30, 60, 75, 4},
    {0, -80, -80, -4},
    {0, -1, -1, 0},
    {31, 59, 74, 0},
    {30.9f, 59.9f, 74, 0},
    {0, 149, 149, 4},
    {0, 150, 150, 8},
    {3, -2, -1, 0},
};

// Worked case: height 30.9 and y 59.9 truncate to 30 and 59, so depth is 30 / 2 + 59 = 74, one
// short of the 75 band, and layer is 74 / 75 * 4 = 0. For y -80, -80 / 75 = -1, which gives layer
// -4.
TEST(DepthKey, ComesFromHalfTheHeightAndThePosition) {
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(testing::Message() << "h " << c.height << " y " << c.y);
        CObject obj;
        obj.size = {10, c.height};
        obj.position = {5, c.y};
        obj.ComputeDepthKey();
        EXPECT_EQ(obj.depth, c.depth);
        EXPECT_EQ(obj.layer, c.layer);
    }
}

TEST(DepthKey, IsTakenOnAddAndAfterEveryUpdateTwoLayersUp) {
    CObjectManager manager;
    auto* fixed = new CObject;
    fixed->flags = CObject::kDepthOnAdd;
    fixed->size = {0, 30};
    fixed->position = {0, 60};
    auto* moving = new CObject;
    moving->flags = CObject::kAutoDepth;
    moving->size = {0, 30};
    moving->position = {0, 60};
    // moving is added first, but with only kAutoDepth it has no key until an Update.
    manager.AddObject(moving);
    manager.AddObject(fixed);
    EXPECT_EQ(fixed->depth, 75);
    EXPECT_EQ(fixed->layer, 4);
    EXPECT_EQ(moving->layer, 0) << "automatic depth waits for the first update";

    manager.Update();
    EXPECT_EQ(moving->depth, 75);
    // Layer 6 is the band's 4 plus 2, which puts moving after fixed within the same band.
    EXPECT_EQ(moving->layer, 6);
    EXPECT_EQ(manager.GetObjects().front(), fixed) << "a moving object sorts after a fixed one of its band";

    // The fixed object keeps the key it had on add.
    fixed->position.y = 500;
    // y 140 plus half of 30 gives depth 155. That is band 155 / 75 = 2, so layer is 8 plus 2, or
    // 10.
    moving->position.y = 140;
    manager.Update();
    EXPECT_EQ(fixed->depth, 75);
    EXPECT_EQ(moving->depth, 155);
    EXPECT_EQ(moving->layer, 10);
}

TEST(DepthKey, SetLayerStopsAutomaticDepthAndKeepsDepth) {
    CObjectManager manager;
    auto* obj = new CObject;
    obj->flags = CObject::kAutoDepth | CObject::kUpdated;
    obj->size = {0, 30};
    obj->position = {0, 60};
    manager.AddObject(obj);
    manager.Update();
    ASSERT_EQ(obj->layer, 6);

    // SetLayer clears kAutoDepth but keeps the other flags and the depth. Later Updates leave
    // layer 31 and depth 75, even after y moves to 400.
    obj->SetLayer(31);
    EXPECT_FALSE(obj->flags & CObject::kAutoDepth);
    EXPECT_TRUE(obj->flags & CObject::kUpdated);
    EXPECT_EQ(obj->depth, 75);
    obj->position.y = 400;
    manager.Update();
    manager.Update();
    EXPECT_EQ(obj->layer, 31);
    EXPECT_EQ(obj->depth, 75);
}

TEST(DepthKey, WildPositionsSaturateInsteadOfOverflowing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float height, y;
        int depth;
    } cases[] = {
        {nan, nan, 0},
        {0, inf, std::numeric_limits<int32_t>::max()},
        {inf, inf, std::numeric_limits<int32_t>::max()},
        {0, -inf, std::numeric_limits<int32_t>::min()},
        {1e30f, 10, std::numeric_limits<int32_t>::max() / 2 + 10},
    };
    // NaN becomes 0 and infinities clamp to the int32 ends. A huge height saturates before it is
    // halved: 1e30 clamps to INT32_MAX, is halved, and then 10 is added.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.height << " y " << c.y);
        CObject obj;
        obj.size = {0, c.height};
        obj.position = {0, c.y};
        obj.ComputeDepthKey();
        EXPECT_EQ(obj.depth, c.depth);
        // Layer follows the usual rule even at these extremes.
        EXPECT_EQ(obj.layer, (c.depth / 75) * 4);
    }
}

TEST(ObjectPoints, LocalPointsCountFromTheTopLeftOfTheBox) {
    struct Case {
        TVec2 size, position, given, local, centered;
    } cases[] = {
        {{100, 50}, {400, 300}, {0, 0}, {350, 275}, {-50, -25}},
        // Odd and fractional sizes halve their truncated integer.
        {{31, 17.9f}, {100, 100}, {10, 10}, {95, 102}, {-5, 2}},
        {{1, 1}, {0, 0}, {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}},
        // Points left of and above the box.
        {{20, 40}, {-10, 5}, {-6, -3}, {-26, -18}, {-16, -23}},
    };
    // From the cases, GetLocalPoint is position plus the given point minus half the size, and
    // GetCenteredOffset is the given point minus half the size. Half the size halves the truncated
    // integer: size 31 by 17.9 gives 15 and 8, so local is 100 + 10 - 15 = 95 and 100 + 10 - 8 =
    // 102.
    for (const Case& c : cases) {
        CObject obj;
        obj.size = c.size;
        obj.position = c.position;
        EXPECT_EQ(obj.GetLocalPoint(c.given.x, c.given.y), c.local);
        EXPECT_EQ(obj.GetCenteredOffset(c.given.x, c.given.y), c.centered);
        EXPECT_EQ(obj.GetOffsetFrom(c.given.x, c.given.y), c.given - c.position);
    }
}

TEST(ObjectFields, StartAtSetValues) {
    // One CStateObject covers both the fields every object has and the state fields.
    CStateObject obj;
    EXPECT_EQ(obj.kind, -1);
    EXPECT_TRUE(obj.name.IsEmpty());
    EXPECT_EQ(obj.flags, 0u);
    EXPECT_EQ(obj.position, TVec2());
    EXPECT_EQ(obj.size, TVec2());
    EXPECT_EQ(obj.depth, 0);
    EXPECT_EQ(obj.layer, 0);
    EXPECT_TRUE(obj.queue.empty());
    EXPECT_EQ(obj.sprite, nullptr);
    EXPECT_FALSE(obj.mouseOver);
    EXPECT_FALSE(obj.stateChanged);
    EXPECT_EQ(obj.GetState(), -1);
    EXPECT_EQ(obj.wantedState, -1);
    EXPECT_EQ(obj.timerMs, 0);
}

TEST(StateObject, StateChangedHoldsForExactlyOneUpdate) {
    CStateObject obj;
    obj.Update();
    EXPECT_FALSE(obj.stateChanged) << "nothing wanted, nothing changes";

    obj.wantedState = 3;
    // Update moves wantedState into the state and raises stateChanged for that one Update only.
    obj.Update();
    EXPECT_TRUE(obj.stateChanged);
    EXPECT_EQ(obj.GetState(), 3);
    for (int i = 0; i < 3; ++i) {
        obj.Update();
        EXPECT_FALSE(obj.stateChanged);
        EXPECT_EQ(obj.GetState(), 3);
    }

    // Asking for the state in force is no change.
    obj.wantedState = 3;
    obj.Update();
    EXPECT_FALSE(obj.stateChanged);
}

TEST(StateObject, TimerCountsDownInStepsAndStopsBelowZero) {
    struct Case {
        int start;
        std::vector<int> readings;
    } cases[] = {
        {20, {4, -12, -12, -12}},
        {16, {0, 0}},
        {32, {16, 0, 0}},
        {0, {0, 0}},
        {-5, {-5, -5}},
    };
    // Each Update subtracts 16 while the timer is positive. 20 goes to 4, then to -12, and stays
    // there; 16 reaches 0 and stays; zero and negative timers never move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CStateObject obj;
        obj.timerMs = c.start;
        for (int expected : c.readings) {
            obj.Update();
            EXPECT_EQ(obj.timerMs, expected);
        }
    }
}

}  // namespace
