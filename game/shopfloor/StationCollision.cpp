/*
 * Turns a station's "collision" element into a floor rectangle around the foot of its picture and
 * passes it to the receiver installed in a function-local static, if any.
 */
#include "game/shopfloor/StationCollision.h"

#include <utility>

#include "engine/FloatToInt.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CommaLists.h"

namespace {

std::function<void(const TRect&)>& Receiver() {
    // Empty until SetCollisionReceiver installs one; an empty function is what ApplyCollision
    // tests for.
    static std::function<void(const TRect&)> receiver;
    return receiver;
}

}  // namespace

TRect CollisionRect(TVec2 pos, TVec2 size, const TXmlNode* collision) {
    using Velox::TruncateToInt32;
    const TVec2 offset = collision ? ParsePoint(collision->GetAttribute("offset")) : TVec2();
    const TVec2 box = collision ? ParsePoint(collision->GetAttribute("box")) : TVec2();
    // The height is halved as an integer, as the picture's own centre is.
    TVec2 foot = pos;
    // pos (100,200), size y 51, no offset and box (40,10): 51 / 2 is 25, the foot is at (100,225)
    // and the rect runs from (80,215) to (120,225).
    foot.y += static_cast<float>(TruncateToInt32(size.y) / 2);
    foot += offset;
    return {TruncateToInt32(foot.x - box.x * 0.5), TruncateToInt32(foot.y - box.y),
            TruncateToInt32(foot.x + box.x * 0.5), TruncateToInt32(foot.y)};
}

void ApplyCollision(TVec2 pos, TVec2 size, const TXmlNode* collision) {
    // No element means no box at all, unlike CollisionRect, which reads a null element as an empty
    // box.
    if (collision == nullptr || !Receiver()) return;
    Receiver()(CollisionRect(pos, size, collision));
}

void SetCollisionReceiver(std::function<void(const TRect&)> receiver) { Receiver() = std::move(receiver); }
