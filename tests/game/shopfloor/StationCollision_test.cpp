/*
 * Tests for the station collision helpers. CollisionRect turns a position, a size and a
 * <collision> node's offset and box into an integer rectangle, and ApplyCollision passes that
 * rectangle to whatever receiver SetCollisionReceiver has installed. The tests check the placement
 * arithmetic, the saturation of huge and NaN inputs, and that a box is delivered only while a
 * receiver is set and a node is given.
 */
#include "game/shopfloor/StationCollision.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <vector>

#include "framework/core/TXmlNode.h"

namespace {

// The caller owns the detached node and passes it on with get(). Both attributes are stored
// exactly as the strings given.
std::unique_ptr<TXmlNode> Collision(const char* offset, const char* box) {
    auto node = std::make_unique<TXmlNode>("collision");
    node->SetAttribute("offset", offset);
    node->SetAttribute("box", box);
    return node;
}

TEST(StationCollision, TheBoxStandsCentredOnTheBottomEdgeMovedByTheOffset) {
    const auto plain = Collision("0,0", "20,10");
    // With this size the foot lies 30 below the position, at (100, 130). A 20 by 10 box then spans
    // 90..110 across and 120..130 up from the foot.
    EXPECT_EQ(CollisionRect({100.0f, 100.0f}, {40.0f, 61.0f}, plain.get()), TRect(90, 120, 110, 130));

    const auto moved = Collision("5,-4", "30,12");
    // Foot at (100 + 5, 100 + 30 - 4): 15 each side, 12 up.
    EXPECT_EQ(CollisionRect({100.0f, 100.0f}, {40.0f, 61.0f}, moved.get()), TRect(90, 114, 120, 126));
}

TEST(StationCollision, WildNumbersSaturateInsteadOfWrapping) {
    const auto huge = Collision("0,0", "99999999999,99999999999");
    // An x of 1e30 pushes both x edges to INT_MAX, and a y of -1e30 pushes both y edges to
    // INT_MIN.
    EXPECT_EQ(CollisionRect({1e30f, -1e30f}, {40.0f, 61.0f}, huge.get()), TRect(INT_MAX, INT_MIN, INT_MAX, INT_MIN));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN anywhere gives the empty rectangle at the origin.
    EXPECT_EQ(CollisionRect({nan, nan}, {nan, nan}, huge.get()), TRect(0, 0, 0, 0));
}

TEST(StationCollision, ApplyHandsTheBoxToTheInstalledReceiverOnly) {
    std::vector<TRect> received;
    const auto plain = Collision("0,0", "20,10");
    ApplyCollision({100.0f, 100.0f}, {40.0f, 61.0f}, plain.get());  // nobody listens yet
    // The lambda captures received by reference, so it is uninstalled below before received goes
    // out of scope.
    SetCollisionReceiver([&](const TRect& rect) { received.push_back(rect); });
    ApplyCollision({100.0f, 100.0f}, {40.0f, 61.0f}, plain.get());
    // A null node sends nothing, even with a receiver listening.
    ApplyCollision({100.0f, 100.0f}, {40.0f, 61.0f}, nullptr);
    SetCollisionReceiver(nullptr);
    ApplyCollision({100.0f, 100.0f}, {40.0f, 61.0f}, plain.get());
    EXPECT_EQ(received, std::vector<TRect>{TRect(90, 120, 110, 130)});
}

}  // namespace
