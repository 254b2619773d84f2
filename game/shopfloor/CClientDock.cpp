/*
 * Builds a customer dock from "data/docks.xml": a tinted pad texture with a matching overlay, an
 * analyzer animation that owned upgrades may replace, and anchor points for the player, the
 * customer and floating texts. PlaceCustomer compares the seated customer's colour with the pad's
 * to grow or reset the chain, and on a match pays colorMatchMultiplier times the chain in money.
 * When the customer's leave message arrives, CustomerLeft idles the pad and builds a counter text
 * that Draw paints after the dock. The pad's picture is also its hit area, so a dock without
 * definition takes no drops.
 */
#include "game/shopfloor/CClientDock.h"

#include <set>

#include "engine/CCursorManager.h"
#include "framework/core/DebugLog.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TTexture.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorSprites.h"
#include "game/shopfloor/FloorStrings.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

// Indexed by PadState; ByPadState falls back to the idle entry for any other value.
constexpr const char* kPadTextures[] = {"pad_idle", "pad_over", "pad_down"};
constexpr const char* kOverlayTextures[] = {"overlay_idle", "overlay_over", "overlay_down"};
constexpr float kBonusTextLift = 14.0f;
constexpr int kCounterWidth = 48;
constexpr int kCounterHeight = 33;

// By colour: red, blue, green, none. Anything else is drawn as none.
TColor PadTint(int color) {
    switch (color) {
        case CClientDock::kRed: return TColor(1.0f, 0.0f, 0.0f, 1.0f);
        case CClientDock::kBlue: return TColor(0.2f, 0.45f, 1.0f, 1.0f);
        case CClientDock::kGreen: return TColor(0.0f, 1.0f, 0.0f, 1.0f);
        default: return TColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// Deep enough to read at 3:1 on the pale floors and rugs the counter stands on.
TColor CounterColor(int color) {
    switch (color) {
        case CClientDock::kRed: return TColor(0.86f, 0.0f, 0.25f, 1.0f);
        case CClientDock::kBlue: return TColor(0.14f, 0.13f, 0.76f, 1.0f);
        // Green, no colour and any other value all take this ink.
        default: return TColor(0.16f, 0.5f, 0.2f, 1.0f);
    }
}

const char* ByPadState(const char* const (&names)[3], int padState) {
    return names[padState >= 0 && padState < 3 ? padState : 0];
}

void PlayFloorSound(const char* name) {
    if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) floor->PlaySound(name);
}

uint32_t FloorRandom() {
    CCustomerFloor* floor = CCustomerFloor::GetInstance();
    // Without a floor every draw is 0, so every random pad colour comes out red.
    return floor ? floor->Random() : 0;
}

}  // namespace

void CClientDock::TextDeleter::operator()(TTextGraphic* text) const { TTextGraphic::Delete(text); }

CClientDock::CClientDock() = default;

CClientDock::~CClientDock() = default;

void CClientDock::Init(int id, float x, float y, int colorMatchMultiplier) {
    position = TVec2(x, y);
    // Customer and chain are reset before the definition loads, so a repeated Init starts an empty
    // dock with a fresh chain.
    colorMatchMultiplier_ = colorMatchMultiplier;
    customer_ = nullptr;
    color_ = kNoColor;
    chain_ = 0;
    LoadDefinition(id, false);
    flags = kUpdated | kVisible | kReceivesMessages | kDepthOnAdd;
    SetLayer(1);
}

bool CClientDock::LoadDefinition(int id, bool keepLook) {
    if (!keepLook) {
        color_ = kNoColor;
        padState_ = kPadIdle;
    }
    TXmlNode document;
    TXmlNode* dock = FindDefinition(document, kDefinitionFile, "docks", "dock", id);
    if (dock == nullptr) {
        // Each missing id is logged once; the set lives for the whole run.
        static std::set<int> logged;
        if (logged.insert(id).second) DebugLog("Client dock: %s defines no dock %d; it has no art", kDefinitionFile, id);
        hasDefinition_ = false;
        // An empty sprite replaces the old art, and hasDefinition_ false makes HitTest and SetPad
        // leave it alone.
        sprite = TSprite::Create(0, nullptr);
        overlaySprite_.reset();
        analyzer_.reset();
        return false;
    }
    ParseDefinition(*dock, keepLook);
    return true;
}

void CClientDock::ParseDefinition(TXmlNode& dock, bool keepLook) {
    hasDefinition_ = true;
    if (const TXmlNode* art = dock.FindChild("art")) asset_ = art->GetAttribute("asset");
    sprite = TSprite::Create(0, nullptr);
    overlaySprite_.reset();
    // The sprite was just recreated, so SetPad must run to give it a texture and an overlay; the
    // stored colour and state are reused only when keepLook is set.
    SetPad(keepLook ? color_ : kNoColor, keepLook ? padState_ : kPadIdle);
    analyzer_ = MakeFloorAnimation(TString::Format("%s/analyzer_mk1.xml", asset_.CStr()));
    analyzer_->Play("Idle");
    // The analyzer is offset by (-20, -5) from the pad; the upgrade path below repeats this, so a
    // replacement sits in the same place.
    SetSpriteTranslation(*analyzer_, TVec2(-20.0f, -5.0f));
    sprite->AddChild(analyzer_);
    SetSizeFromSprite();
    if (const TXmlNode* positions = dock.FindChild("positions")) {
        playerDockPoint_ = ParsePoint(positions->GetAttribute("player_dock"));
        const TVec2 customer = ParsePoint(positions->GetAttribute("customer_dock"));
        // Customer and text points go through GetLocalPoint, while the player dock point is kept
        // as read.
        customerPoint_ = GetLocalPoint(customer.x, customer.y);
        const TVec2 counter = ParsePoint(positions->GetAttribute("color_counter_text"));
        colorCounterTextPoint_ = GetLocalPoint(counter.x, counter.y);
        const TVec2 match = ParsePoint(positions->GetAttribute("color_match_text"));
        colorMatchTextPoint_ = GetLocalPoint(match.x, match.y);
        const TVec2 items = ParsePoint(positions->GetAttribute("multi_item_text"));
        multiItemTextPoint_ = GetLocalPoint(items.x, items.y);
    }
    ForEachDefinitionChild(dock, [&](const TString& name, TXmlNode& upgrade) {
        if (name != TString("upgrade")) return;
        const CGameSettings* settings = CGameSettings::GetInstance();
        if (settings == nullptr || !settings->HasUpgrade(upgrade.GetAttribute("key"))) return;
        if (upgrade.GetAttribute("type") == TString("speed")) {
            // A param of 25 gives 0.75, so browsing here takes three quarters of the time. A later
            // speed upgrade overwrites an earlier one.
            speedFactor_ = 1.0f - float(upgrade.GetAttribute("param").ToInt()) / 100.0f;
        }
        // Every owned upgrade, whatever its type, replaces the analyzer, so the last owned one in
        // file order is shown.
        DetachSprite(analyzer_);
        analyzer_ = MakeFloorAnimation(upgrade.GetAttribute("asset"));
        analyzer_->Play("Idle");
        SetSpriteTranslation(*analyzer_, TVec2(-20.0f, -5.0f));
        sprite->AddChild(analyzer_);
    });
}

void CClientDock::SetPad(int color, int padState) {
    color_ = color;
    padState_ = padState;
    // Colour and state are stored even without art, so a later load with keepLook can apply them.
    if (!hasDefinition_ || !sprite) return;
    DetachSprite(overlaySprite_);
    sprite->SetTexture(TTexture::Get(TString::Format("%s/%s", asset_.CStr(), ByPadState(kPadTextures, padState)), 0));
    sprite->GetDrawSpec().colour = PadTint(color);
    overlaySprite_ = CreateSprite(TString::Format("%s/%s", asset_.CStr(), ByPadState(kOverlayTextures, padState)), 0, 0);
    sprite->AddChild(overlaySprite_);
}

void CClientDock::PlayAnalyzer(const char* sequence) {
    if (analyzer_) analyzer_->Play(sequence);
}

void CClientDock::PlaceCustomer(CCustomer* c) {
    PlayAnalyzer("Working");
    customer_ = c;
    // A null customer never matches: it resets the chain and gets a random colour.
    if (c != nullptr && c->GetColor() == color_) {
        ++chain_;
        c->AddHearts(1);
        ShowColorBonus();
        // A customer that randomizes still earns the bonus, but leaves a random colour for the
        // next one.
        if (c->RandomizesDockColor()) color_ = int(FloorRandom() % 3);
    } else {
        // On a miss the pad adopts the customer's colour, so the next customer of that colour
        // starts a chain at 1.
        color_ = c != nullptr && !c->RandomizesDockColor() ? c->GetColor() : int(FloorRandom() % 3);
        chain_ = 0;
    }
    SetPad(color_, kPadDown);
    // The counter from the last departure is removed while someone sits.
    counterText_.reset();
    PlayFloorSound("audio/sfx/analyzer_place.ogg");
}

void CClientDock::ShowColorBonus() {
    // With a multiplier of 5 and a chain of 3 the bonus is $15; the 64-bit product keeps a large
    // multiplier from overflowing before the clamp.
    const int bonus = ClampToInt(int64_t(colorMatchMultiplier_) * chain_);
    const TString label = LookUpFloorString("color_bonus");
    // The chain label and the money text are offset by kBonusTextLift on opposite sides of the
    // dock's position.
    ShowChainBonusText(TString::Format("%s%d", label.CStr(), chain_), position - TVec2(0.0f, kBonusTextLift), color_);
    ShowBonusText(TString::Format("+$%d", bonus), position + TVec2(0.0f, kBonusTextLift), floating_ink::kMoney,
                  floating_ink::kOutline);
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(kMetricsColorMatches, 1);
    if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) floor->AddMoney(bonus);
}

void CClientDock::CustomerLeft() {
    PlayAnalyzer("DoAnim");
    SetPad(color_, kPadIdle);
    // The counter shows chain + 1, the step the next match would reach: after a chain of 2 it
    // reads x3.
    const TString text = TString::Format("<outline size='1' color='111111'>x%d</outline>", chain_ + 1);
    counterText_.reset(TTextGraphic::Create(text, kCounterWidth, kCounterHeight,
                                            TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter,
                                            "fonts/ui_font.mvec", 25, CounterColor(color_)));
    // The box is 48 by 33, centred horizontally on the counter point, with its top 16 above it.
    const int left = int(colorCounterTextPoint_.x - float(kCounterWidth) / 2);
    const int top = int(colorCounterTextPoint_.y - 16.0f);
    counterBox_ = TRect{left, top, left + kCounterWidth, top + kCounterHeight};
    customer_ = nullptr;
}

void CClientDock::SetPaused(bool paused) {
    // With nobody seated the analyzer is left as it is, whatever the pause.
    if (customer_ == nullptr || !analyzer_) return;
    if (paused) {
        analyzer_->Stop();
    } else {
        analyzer_->Play("Working");
    }
}

// An occupied dock refuses drops, even over its pad.
bool CClientDock::AcceptsDrop(const TPoint& point) { return customer_ == nullptr && HitTest(point); }

void CClientDock::PutSpriteAtPosition() {
    if (sprite) SetSpriteTranslation(*sprite, position);
}

bool CClientDock::HitTest(const TPoint& point) {
    if (!hasDefinition_ || !sprite) return false;
    // The sprite is moved to the dock's position before each test, because the test passes a draw
    // spec at the origin.
    PutSpriteAtPosition();
    return sprite->HitTest(point, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1, 0);
}

void CClientDock::OnMouseEnter(const TPoint&) {
    const CCursorManager* cursors = CCursorManager::GetInstance();
    // The pad lights up only while something is dragged over a free dock.
    if (customer_ == nullptr && cursors != nullptr && cursors->GetDragged() != nullptr) SetPad(color_, kPadOver);
}

void CClientDock::OnMouseLeave() {
    if (customer_ == nullptr) SetPad(color_, kPadIdle);
}

void CClientDock::OnMessage(int id, Velox::CObject*, uint32_t, uint32_t, uint32_t) {
    // Any other message id is ignored, and the sender and parameters are not read.
    if (id == kCustomerGone) CustomerLeft();
}

void CClientDock::Draw() {
    CObject::Draw();
    // The counter is drawn after the dock's own picture.
    if (counterText_) counterText_->Draw(counterBox_, 1.0f, 0);
}
