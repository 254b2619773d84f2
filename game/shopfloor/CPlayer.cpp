/*
 * Drives the player on the shop floor. Walk requests come as messages from objects that are both
 * walk targets and interactors. They are queued and served one at a time by an idle, walking and
 * arrived state cycle. Walking follows routes from an owned CPathFinder, whose blocked cells
 * arrive through the collision receiver of the newest player. On arrival the carried items go to
 * the interactor, checkouts in a row earn a chain bonus, and the picture switches between empty
 * and carrying hands. The player observes the object manager, so a deleted object leaves the
 * queue, the current order and the hands.
 */
#include "game/shopfloor/CPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CSoundTable.h"
#include "engine/FloatToInt.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/script/TScript.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/StationCollision.h"

namespace {

// The newest constructed player. The static BlockRect and GetInstance go through it.
CPlayer* currentPlayer = nullptr;

constexpr const char* kWalkAnimations[] = {"WalkFront", "WalkBack", "WalkLeft", "WalkRight"};
constexpr const char* kAnchorNames[] = {"item_anchor_front", "item_anchor_back", "item_anchor_left",
                                        "item_anchor_right"};
constexpr uint32_t kPlayerFlags = Velox::CObject::kUpdated | Velox::CObject::kVisible |
                                  Velox::CObject::kReceivesMessages | Velox::CObject::kDepthOnAdd |
                                  Velox::CObject::kAutoDepth;

// Colours in 255ths.

bool IsWalkMessage(int id) { return (id >= 1 && id <= 7) || (id >= 10 && id <= 12); }

// Without a platform the label itself is shown as the text.
TString LookUpString(const TString& label) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetStringTable()->GetString(label) : label;
}

// Converts the effect angles, which are kept in degrees, to the radians DrawAt takes.
constexpr float kRadiansPerDegree = 0.0174533f;

// Rejects NaN, infinities, zero and negative speeds, which would stall the walk or make it run
// away.
bool UsableVelocity(float velocity) { return std::isfinite(velocity) && velocity > 0.0f; }

}  // namespace

// Station boxes reported to the collision receiver land in the newest player's path finder. The
// observed manager is remembered, so the destructor unregisters from that same one even if the
// floor context has changed since.
CPlayer::CPlayer(CPathFinder::Clock clock) : pathFinder_(std::make_unique<CPathFinder>(std::move(clock))) {
    currentPlayer = this;
    SetCollisionReceiver([](const TRect& box) { CPlayer::BlockRect(box); });
    watched_ = GetFloorContext().objects;
    if (watched_) watched_->AddObserver(this);
}

// Only the current player clears the receiver, so destroying an older player leaves the newer
// one's receiver in place.
CPlayer::~CPlayer() {
    if (watched_) watched_->RemoveObserver(this);
    if (currentPlayer == this) {
        currentPlayer = nullptr;
        SetCollisionReceiver({});
    }
}

CPlayer* CPlayer::GetInstance() { return currentPlayer; }

// holding_ is reset before LoadDefinition, because MakeHandsSprites picks the shown sprite by it.
// lastChainKey_ -1 means the first checkout after Init never counts as a chain.
void CPlayer::Init(TVec2 startPos, int speedId, int chainMultiplier) {
    wantedState = kIdle;
    holding_ = 0;
    direction_ = kFront;
    LoadDefinition(speedId);
    position = startPos;
    flags |= kPlayerFlags;
    chainCount_ = 0;
    chainMultiplier_ = chainMultiplier;
    lastChainKey_ = -1;
}

// The defaults are set first, so a missing speed entry or an unusable walk_velocity still leaves a
// usable walking speed.
void CPlayer::ApplySpeed(const TXmlNode* speed) {
    walkVelocity_ = kDefaultWalkVelocity;
    walkAnimDelay_ = kDefaultWalkAnimDelay;
    if (speed == nullptr) {
        DebugLog("Player: no speed %d in %s; walking at %g pixels a second", speedLevel_, kDefinitionFile,
                 double(kDefaultWalkVelocity));
        return;
    }
    const float velocity = speed->GetAttribute("walk_velocity").ToFloat();
    if (UsableVelocity(velocity)) {
        walkVelocity_ = velocity;
    } else {
        DebugLog("Player: walk_velocity of speed %d is not above 0; walking at %g pixels a second", speedLevel_,
                 double(kDefaultWalkVelocity));
    }
    walkAnimDelay_ = speed->GetAttribute("walk_anim_delay").ToInt();
}

// Two passes are needed because the speed to use depends on owned upgrades, which may come after
// the speed entries. Among owned upgrades the last one in the file wins. Of the speed entries with
// that id, only the first is used. Only a missing file returns false.
bool CPlayer::LoadDefinition(int speedId) {
    speedLevel_ = speedId;
    if (!FileExists(kDefinitionFile)) {
        DebugLog("Player: %s is missing; walking at %g pixels a second, no pictures", kDefinitionFile,
                 double(kDefaultWalkVelocity));
        ApplySpeed(nullptr);
        MakeHandsSprites("", "");
        return false;
    }
    TXmlNode document;
    document.Load(kDefinitionFile);
    TXmlNode* root = document.FindChild("player");
    TString name;
    TXmlNode* child = nullptr;
    if (root) {
        root->ResetChildIterator();
        while (root->GetNextChild(name, child)) {
            if (name == TString("upgrade") && CLevel::OwnsUpgrade(child->GetAttribute("key"))) {
                speedLevel_ = child->GetAttribute("speed_id").ToInt();
            }
        }
    }
    TXmlNode* speed = nullptr;
    if (root) {
        root->ResetChildIterator();
        while (root->GetNextChild(name, child)) {
            if (name == TString("speed") && speed == nullptr && child->GetAttribute("id").ToInt() == speedLevel_) {
                speed = child;
            } else if (name == TString("positions")) {
                // Anchors are indexed by direction in the same order as kWalkAnimations: front,
                // back, left, right.
                for (int i = 0; i < 4; ++i) anchors_[i] = ParsePoint(child->GetAttribute(kAnchorNames[i]));
            }
        }
    }
    ApplySpeed(speed);
    MakeHandsSprites(speed ? speed->GetAttribute("hands_empty") : TString(),
                     speed ? speed->GetAttribute("hands_hanger") : TString());
    return true;
}

// Index 0 holds the empty hands and index 1 the carrying hands. Both sprites are made even without
// a texture, and both run on the floor clock so they stop while the day is paused.
void CPlayer::MakeHandsSprites(const TString& emptyName, const TString& carryingName) {
    const TString names[] = {emptyName, carryingName};
    for (int i = 0; i < 2; ++i) {
        handsSprites_[i] = TAnimatedSprite::Create(0);
        std::shared_ptr<TAnimatedTexture> texture;
        if (!names[i].IsEmpty()) texture = TAnimatedTexture::Get(names[i], "", "");
        if (!texture) DebugLog("Player: no hands animation \"%s\"; the player shows no picture", names[i].CStr());
        handsSprites_[i]->SetTexture(texture);
        handsSprites_[i]->SetClock(GetFloorContext().clock);
    }
    sprite = handsSprites_[holding_];
    SetSizeFromTexture(sprite->GetTexture());
}

// A request from the same interactor as the last queued order, or the current one when the queue
// is empty, is dropped. Repeated clicks queue once, but A, B, A still queues three orders.
void CPlayer::OnMessage(int id, Velox::CObject* sender, uint32_t, uint32_t, uint32_t) {
    if (!IsWalkMessage(id) || sender == nullptr) return;
    auto* target = dynamic_cast<CWalkTarget*>(sender);
    auto* interactor = dynamic_cast<CPlayerInteractor*>(sender);
    if (target == nullptr || interactor == nullptr || target->GetWalkMessageId() != id) {
        DebugLog("Player: walk message %d from an object of another kind is ignored", id);
        return;
    }
    const CPlayerInteractor* last = queue_.empty() ? current_.interactor : queue_.back().interactor;
    if (last != nullptr && last == interactor) return;

    CPlayerTarget order;
    const TVec2 dock = target->GetPlayerDockPoint();
    // The dock point is truncated toward zero. A dock at 120.7 gives 120, and arrival snaps to
    // that.
    order.x = Velox::TruncateToInt32(dock.x);
    order.y = Velox::TruncateToInt32(dock.y);
    order.interactor = interactor;
    order.object = sender;
    if (id == kServeCustomerMessage) {
        auto* customer = dynamic_cast<Velox::CStateObject*>(sender);
        // Only a customer in checkout state gets chain key 0, which can chain. Other customers get
        // -1, and other messages keep the order's default key.
        order.chainKey = customer && customer->GetState() == kCustomerCheckoutState ? 0 : -1;
    }
    queue_.push_back(order);
}

// Hand entries are set to null rather than erased. EnterArrived compacts the list later.
void CPlayer::OnDeletingObject(Velox::CObject* obj) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [obj](const CPlayerTarget& order) { return order.object == obj; }),
                 queue_.end());
    if (current_.object == obj) {
        current_.object = nullptr;
        current_.interactor = nullptr;
    }
    for (CItemObject*& item : hands_) {
        if (item != nullptr && static_cast<Velox::CObject*>(item) == obj) item = nullptr;
    }
}

// Trail handles are pruned on every update, even when nothing is drawn.
void CPlayer::Update() {
    Velox::CStateObject::Update();
    PruneTrail();
    switch (currentState) {
        case kIdle: UpdateIdle(); break;
        case kWalking: UpdateWalking(); break;
        case kArrived:
            if (stateChanged) EnterArrived();
            break;
        default: break;
    }
}

void CPlayer::PlayIdleAnimation() {
    if (holding_ == 0) {
        // Takes the low two bits of a floor draw, so one of Idle1 to Idle4 plays.
        const uint32_t pick = (FloorRandom() & 3) + 1;
        if (handsSprites_[0]) handsSprites_[0]->Play(TString::Format("Idle%u", pick));
    } else if (handsSprites_[1]) {
        handsSprites_[1]->Play("Idle");
    }
}

// The next order starts only once the player is idle. When the player already stands exactly on
// the dock point, no search starts and the state goes straight to arrived.
void CPlayer::UpdateIdle() {
    if (stateChanged) PlayIdleAnimation();
    if (queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    wantedState = kWalking;
    if (float(current_.x) != position.x || float(current_.y) != position.y) {
        pathFinder_->FindPath(position.x, position.y, float(current_.x), float(current_.y));
    } else {
        wantedState = kArrived;
    }
}

void CPlayer::PlayWalkAnimation() {
    for (const auto& hands : handsSprites_) {
        if (hands) hands->Stop();
    }
    const std::shared_ptr<TAnimatedSprite>& hands = handsSprites_[holding_];
    if (!hands) return;
    // Only a fixed name and a number enter the text.
    lastWalkScript_ = TString::Format("DoAnimDyn = function() %s(%d) end", kWalkAnimations[direction_], walkAnimDelay_);
    if (!hands->GetAnimatedTexture()) return;
    if (TScript* script = hands->GetScript()) script->DoLuaString(lastWalkScript_);
    hands->Play("DoAnimDyn");
}

// The direction comes from the step just taken, with vertical movement winning. For example, going
// from (100,200) to (100,195) gives d.y = 5 > 0, so the direction is back. A step with no movement
// keeps the old direction.
void CPlayer::UpdateWalking() {
    if (stateChanged) CSoundTable::PlaySound(kWalkingSound, 0);
    TVec2 next;
    const bool arrived = pathFinder_->FollowPath(position.x, position.y, next, kStepSeconds, walkVelocity_);
    const TVec2 d = position - next;
    int direction = direction_;
    if (d.y > 0.0f) {
        direction = kBack;
    } else if (d.y < 0.0f) {
        direction = kFront;
    } else if (d.x > 0.0f) {
        direction = kLeft;
    } else if (d.x < 0.0f) {
        direction = kRight;
    }
    // The walk animation restarts only on entering the walk or on a turn. The final step does not
    // restart it, since arrival faces front anyway.
    if ((stateChanged || direction != direction_) && !arrived) {
        direction_ = direction;
        PlayWalkAnimation();
    }
    position = next;
    // Speed levels 2 and 3 leave star trails, with a 50 and 90 percent chance per step.
    if (speedLevel_ == 2) EmitTrail("particles/star_mk2", 10, 50);
    if (speedLevel_ == 3) EmitTrail("particles/star_mk3", 10, 90);
    PlaceCarriedItems(direction_);
    if (arrived) wantedState = kArrived;
}

// Items take the player's layer and depth + 1, so they are drawn just above the player at the
// anchor for the direction faced.
void CPlayer::PlaceCarriedItems(int direction) {
    const TVec2 anchor = GetLocalPoint(anchors_[direction].x, anchors_[direction].y);
    for (CItemObject* item : hands_) {
        if (item == nullptr) continue;
        item->SetPosition(anchor);
        item->layer = layer;
        item->depth = depth + 1;
    }
}

// The position snaps to the truncated dock point. Only orders whose interactor still exists hand
// over the items and can earn a bonus. The interactor may change hands_, so nulls are compacted
// afterwards and holding_ is worked out again.
void CPlayer::EnterArrived() {
    CSoundTable::StopSound(kWalkingSound);
    wantedState = kIdle;
    direction_ = kFront;
    position = TVec2(float(current_.x), float(current_.y));
    if (current_.interactor != nullptr) {
        current_.interactor->OnPlayerArrived(hands_);
        AwardCheckoutBonus(current_);
        current_.interactor = nullptr;
        current_.object = nullptr;
    }
    hands_.erase(std::remove(hands_.begin(), hands_.end(), nullptr), hands_.end());
    for (CItemObject* item : hands_) item->SetNoClick(true);
    holding_ = hands_.empty() ? 0 : 1;
    PlaceCarriedItems(kFront);
    if (handsSprites_[holding_]) sprite = handsSprites_[holding_];
}

// A chain grows only when two reached orders in a row share a key other than -1. With multiplier 5
// and keys 0, 0, 0, the bonuses are none, then 5 (count 1), then 10 (count 2). Any other key
// resets the count to 0.
void CPlayer::AwardCheckoutBonus(const CPlayerTarget& reached) {
    if (reached.chainKey == lastChainKey_ && reached.chainKey != -1) {
        ++chainCount_;
        const int amount = ClampToInt(int64_t(chainMultiplier_) * chainCount_);
        const TString label = TString::Format("%s%d", LookUpString("checkout_bonus").CStr(), chainCount_);
        ShowBonusText(label, TVec2(position.x, position.y - 14.0f), floating_ink::kBonus, floating_ink::kOutline);
        ShowMediumText(TString::Format("+$%d", amount), TVec2(position.x, position.y + 14.0f), floating_ink::kMoney,
                       floating_ink::kOutline);
        if (GetFloorContext().addMoney) GetFloorContext().addMoney(amount);
    } else {
        chainCount_ = 0;
    }
    lastChainKey_ = reached.chainKey;
}

void CPlayer::EmitTrail(const char* textureName, int spread, int chance) {
    // The effect goes ahead when the draw mod 100 is below chance, so 50 passes 50 of 100 values.
    // These draws count even when no effect manager exists.
    if (FloorRandom() % 100 >= uint32_t(chance)) return;
    Velox::CEffectManager* effects = GetFloorContext().effects;
    Velox::CEffectDesc desc;
    desc.drawable = TTexture::Get(textureName, 0);
    // Run by the manager, drawn by the player among the floor objects.
    desc.hidden = 1;
    // The offset is draw mod 2*spread minus spread. With spread 10 this gives -10 to 9 pixels.
    const uint32_t span = uint32_t(2 * spread);
    desc.x = Velox::TruncateToInt32(position.x) + int32_t(FloorRandom() % span) - spread;
    // Subtracting the truncated -size.y/2 adds half the height. A height of 40 moves the effect 20
    // pixels down.
    desc.y = Velox::TruncateToInt32(position.y) - Velox::TruncateToInt32(size.y * -0.5f) +
             int32_t(FloorRandom() % span) - spread;
    desc.alpha = 0;
    desc.angle = float(FloorRandom() % 360);
    desc.scale = 0.5f + float(FloorRandom() % 50) / 100.0f;
    desc.counter = 4000;
    desc.preset = 9;
    if (effects == nullptr) return;
    Velox::CEffectHandle handle;
    effects->AddEffect(desc, &handle);
    trail_.push_back(handle);
}

// Compacts trail_ in place. It keeps only handles whose effect is still running with a counter at
// or above kTrailDrawLimit, and returns those effects for drawing. With no effect manager, every
// handle is dropped.
std::vector<const Velox::CEffect*> CPlayer::PruneTrail() {
    std::vector<const Velox::CEffect*> kept;
    Velox::CEffectManager* effects = GetFloorContext().effects;
    if (effects == nullptr) {
        trail_.clear();
        return kept;
    }
    // Both lists are in starting order, and effects are numbered as they start: one walk through
    // both finds every trail effect still running.
    const auto& running = effects->GetEffects();
    auto next = running.begin();
    size_t count = 0;
    for (const Velox::CEffectHandle handle : trail_) {
        while (next != running.end() && (!*next || (*next)->id < handle.id)) ++next;
        if (next == running.end() || (*next)->id != handle.id) continue;
        const Velox::CEffect* effect = next->get();
        if (uint32_t(effect->counter) < kTrailDrawLimit) continue;
        trail_[count++] = handle;
        kept.push_back(effect);
    }
    trail_.resize(count);
    return kept;
}

void CPlayer::Draw() {
    // The trail is drawn before the player, so it lies under the player's sprite.
    for (const Velox::CEffect* effect : PruneTrail()) {
        // Drawn here although the manager keeps it hidden from its own pass.
        if (effect->drawable) {
            effect->drawable->DrawAt(effect->x, effect->y, effect->alpha / 255.0f, effect->scale,
                                     effect->angle * kRadiansPerDegree, 0);
        }
    }
    Velox::CObject::Draw();
}

// The player counts as idle only with no queued order and no unfinished current order, not merely
// when standing still.
bool CPlayer::IsIdle() const {
    return currentState == kIdle && queue_.empty() && current_.interactor == nullptr;
}

// Does nothing without a current player. The left and right edges move out by half the player's
// width and the top moves up by half its height, with AddClamped guarding against overflow.
// Blocking also clears the path finder's cached routes.
void CPlayer::BlockRect(TRect box) {
    CPlayer* player = currentPlayer;
    if (player == nullptr) return;
    const int32_t w = Velox::TruncateToInt32(player->size.x) / 2;
    const int32_t h = Velox::TruncateToInt32(player->size.y) / 2;
    box.left = AddClamped(box.left, -w);
    box.right = AddClamped(box.right, w);
    box.top = AddClamped(box.top, -h);
    box.bottom = AddClamped(box.bottom, -h);
    player->pathFinder_->BlockRect(box, 0);
}
