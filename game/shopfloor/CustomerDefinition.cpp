// Reading a customer type from the customers' data file.
#include <cmath>
#include <limits>
#include <set>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/FloorSprites.h"

namespace {

// An absent attribute is read with ToInt like any other text.
int IntOf(const TXmlNode& node, const char* attribute) { return node.GetAttribute(attribute).ToInt(); }

// Truncated toward zero and kept inside the int range, so no file can make a timer wrap.
int ClampedTrunc(double value) {
    // NaN has no int value, so it becomes 0. Otherwise the value is truncated, then clamped: -3.7
    // gives -3, and 3e10 gives the int maximum.
    if (std::isnan(value)) return 0;
    return ClampToInt(int64_t(std::clamp(std::trunc(value), double(std::numeric_limits<int32_t>::min()),
                                         double(std::numeric_limits<int32_t>::max()))));
}

void LogOncePerType(int typeId, const char* what) {
    // The set is keyed by the type id and the message pointer, so each message is logged once per
    // customer type for the whole run.
    static std::set<std::pair<int, const char*>> logged;
    if (logged.insert({typeId, what}).second) DebugLog("Customer type %d: %s", typeId, what);
}

}  // namespace

bool CCustomer::LoadDefinition(int typeId) {
    TXmlNode document;
    // No matching customer element means the type is logged once and the customer keeps its
    // defaults. The return value is false.
    TXmlNode* customer = FindDefinition(document, kDefinitionFile, "customers", "customer", typeId);
    if (customer == nullptr) {
        LogOncePerType(typeId, "not defined in data/customers.xml; it comes without a body or hearts");
        return false;
    }
    // Everything after this point reads optional child elements; a missing one keeps the earlier
    // value of its fields.
    name = customer->GetAttribute("name");

    if (const TXmlNode* art = customer->FindChild("art")) {
        // Any previous body sprite is detached first, so loading again does not leave two bodies
        // on the customer's sprite.
        DetachSprite(animSprite_);
        animSprite_ = MakeFloorAnimation(art->GetAttribute("anim"));
        if (!animSprite_->GetAnimatedTexture()) LogOncePerType(typeId, "its animation does not load; moods end at once");
        // Measured by her first frame: an animation shows none until its script first runs, and
        // one shared with an earlier customer of her look shows the frame it stands at.
        const std::shared_ptr<TAnimatedTexture> texture = animSprite_->GetAnimatedTexture();
        const AnimationFrame* frame = texture ? texture->GetFrame(0) : nullptr;
        // With no texture or no first frame the size is 0 by 0.
        size = frame ? TVec2(float(frame->width), float(frame->height)) : TVec2(0.0f, 0.0f);
        // The body is drawn 15 pixels lower than the customer's own sprite.
        SetSpriteTranslation(*animSprite_, TVec2(0.0f, 15.0f));
        sprite->AddChild(animSprite_);
    }
    if (const TXmlNode* positions = customer->FindChild("positions")) {
        const TVec2 bubble = ParsePoint(positions->GetAttribute("bubble"));
        bubblePoint_ = GetCenteredOffset(bubble.x, bubble.y);
        // The item in the bubble is placed relative to the bubble point, not to the customer.
        bubbleItemPoint_ = bubblePoint_ + ParsePoint(positions->GetAttribute("bubble_item_offset"));
        const TString charOffset = positions->GetAttribute("char_offset");
        // An empty char_offset keeps the value charOffset_ already had.
        if (!charOffset.IsEmpty()) charOffset_ = ParsePoint(charOffset);
        const TVec2 check = ParsePoint(positions->GetAttribute("check"));
        checkPoint_ = GetCenteredOffset(check.x, check.y);
        checkSprite_ = CreateSprite("ui/checkmark", checkPoint_.x, checkPoint_.y);
        const TVec2 hearts = ParsePoint(positions->GetAttribute("hearts"));
        heartsPoint_ = GetCenteredOffset(hearts.x, hearts.y);
        const TVec2 bag = ParsePoint(positions->GetAttribute("bag"));
        bagPoint_ = GetCenteredOffset(bag.x, bag.y);
    }
    if (const TXmlNode* color = customer->FindChild("color")) {
        const TString id = color->GetAttribute("id");
        // Any other colour id leaves color_ unchanged.
        if (id == TString("red")) color_ = 0;
        else if (id == TString("blue")) color_ = 1;
        else if (id == TString("green")) color_ = 2;
    }
    if (const TXmlNode* sound = customer->FindChild("sound")) {
        checkoutSound_ = sound->GetAttribute("checkout");
        spawnSound_ = sound->GetAttribute("spawn");
        dropSound_ = sound->GetAttribute("drop");
        readySound_ = sound->GetAttribute("ready");
    }
    if (const TXmlNode* hearts = customer->FindChild("hearts")) {
        // An initial_num of 9 with a larger value than kMaxHearts is cut to kMaxHearts, and a
        // negative one becomes 0.
        heartCount_ = std::clamp(IntOf(*hearts, "initial_num"), 0, kMaxHearts);
    }
    if (const TXmlNode* request = customer->FindChild("request")) {
        requestType_ = IntOf(*request, "type");
        const TRect wish = ParseRect(request->GetAttribute("item_request"));
        // The wish's worth is the request item's to work out.
        requestDesc_ = CItemDesc{wish.left, wish.top, wish.right, wish.bottom, 0};
        quantity_ = IntOf(*request, "quantity");
    }
    // A customer who wants nothing could never be served: she wants one item.
    if (quantity_ < 1) {
        LogOncePerType(typeId, "asks for fewer than one item; she asks for one");
        quantity_ = 1;
    }
    if (const TXmlNode* timers = customer->FindChild("timers")) ReadTimers(*timers);
    if (const TXmlNode* accessory = customer->FindChild("accessory")) {
        const int percent = IntOf(*accessory, "request_percent");
        requestPercent_ = std::clamp(percent, 0, 100);
        // For example, 150 becomes 100 and is logged; the log compares the clamped value with the
        // value read.
        if (requestPercent_ != percent) LogOncePerType(typeId, "request_percent lies outside 0..100; clamped");
        // The accessory request time is read as given, without a clamp.
        accessoryRequestMs_ = IntOf(*accessory, "request_timer");
    }
    if (const TXmlNode* misc = customer->FindChild("miscellaneous")) {
        leavePenalty_ = IntOf(*misc, "leave_penalty");
        heartGroupBonus_ = IntOf(*misc, "heart_group_bonus");
        randomizeDockColor_ = IntOf(*misc, "randomize_dock_color") != 0;
    }
    return true;
}

void CCustomer::ReadTimers(const TXmlNode& timers) {
    int spawnAdjust = 0, heartAdjust = 0, browseAdjust = 0, accessoryAdjust = 0;
    double heartFactor = 1.0;
    // Without a level the adjustments stay 0 and the factor stays 1, so the file values are used
    // as they are.
    if (const CLevel* level = CLevel::GetInstance()) {
        level->GetCustomerTimers(spawnAdjust, heartAdjust, browseAdjust, accessoryAdjust);
        heartFactor = level->GetDefinition().heartDecreaseFactor;
    }
    // Worked in double so a large file value and adjustment cannot overflow. With 6000 from the
    // file, an adjustment of 500 and a factor of 0.8, the result is 5200.
    const double heart = (double(IntOf(timers, "heart_decrease")) + heartAdjust) * heartFactor;
    // A heart never drops faster than kMinHeartDecreaseMs, whatever the file and level say.
    heartDecreaseMs_ = std::max(ClampedTrunc(heart), kMinHeartDecreaseMs);
    browseCatalogMs_ = std::max(ClampedTrunc(double(IntOf(timers, "browse_catalog")) + browseAdjust), 0);
    // The level's accessory adjustment shortens the browsing, and the result never goes below 0.
    browseAccessoriesMs_ = std::max(ClampedTrunc(double(IntOf(timers, "browse_accessories")) - accessoryAdjust), 0);
}
