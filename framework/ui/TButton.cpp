/*
 * Drives the button's looks through mouse events: moving in gives rollover and takes the mouse
 * capture, pressing gives pressed, and releasing a press on the clickable area calls Press, which
 * posts messages and runs the action; a toggle or radio button then flips. The kind sits in the
 * low four bits of bits_ and the look in bits 4 to 6, and every SetState passes through
 * OnStateChanged, which picks the layer and sound. Init builds the looks from a style.
 */
#include "framework/ui/TButton.h"

#include <cstring>
#include <utility>

#include "framework/audio/TSound.h"
#include "framework/core/DebugLog.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TTexture.h"
#include "framework/script/TLuaObjectWrapper.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "framework/ui/TWindowSpider.h"
#include "framework/ui/TWindowStyle.h"

namespace {

// The darkest a mask pixel may be in every channel and still be clickable.
constexpr uint32_t kMaskBright = 20;

// Switches off the other buttons of a radio button's group. The group runs from the last group
// start at or before the button (in creation order) to the next group start.
class TRadioButtonSpider final : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* button) : button_(button) {}

    // The first pass records the last group start up to the button, and returning false at the
    // button ends that walk; the second switches off every button from groupStart to the next
    // start except this one. Example: children A(start), B, C(start), D, E(start) with D switched
    // on: pass 0 stops at D with groupStart C, pass 1 turns C off and stops at E.
    bool Process(TWindow* child) override {
        const bool startsGroup = (child->GetWindowFlags() & kWindowRadioFirst) != 0;
        if (pass == 0) {
            if (startsGroup) groupStart = child;
            return child != button_;
        }
        if (startsGroup && inGroup_) return false;
        if (child == groupStart) inGroup_ = true;
        if (inGroup_ && child != button_) {
            if (TButton* other = TButton::Cast(child)) other->SetToggleState(false);
        }
        return true;
    }

    int pass = 0;
    TWindow* groupStart = nullptr;

private:
    TButton* button_;
    bool inGroup_ = false;
};

}  // namespace

TButton::LuaAction::LuaAction(TLuaFunction* function) : function_(function) {}

TButton::LuaAction::~LuaAction() = default;

void TButton::LuaAction::Perform(TButton* button) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return;
    manager->DeliverUnclaimed(new TMessage(8, TString("LuaAction:") + button->GetName(), nullptr), function_.get());
}

// Four layers, the most any kind uses: toggle and radio buttons need off, on and both rollovers.
TButton::TButton() : TLayeredWindow(4) {}

TButton::~TButton() { OnMouseLeave(); }

bool TButton::OnActivate() {
    SetState(kNormal);
    return true;
}

void TButton::Init(TWindowStyle& style) {
    TWindow::Init(style);
    const TString sound = style.GetString("sound", "");
    const TString rolloverSound = style.GetString("rolloversound", "");
    const TString mask = style.GetString("mask", "");
    bits_ = (bits_ & ~0xFu) | (uint32_t(style.GetInt("type", kPush)) & 0xFu);
    const float scale = float(style.GetNumber("scale", 1.0));

    if (style.GetBool("beginGroup", false)) AddFlags(kWindowRadioFirst);
    if (style.GetBool("sendToParent", false)) buttonFlags_ |= kSendToParent;
    if (style.GetBool("close", false)) buttonFlags_ |= kCloseModal;
    if (style.GetBool("default", false)) buttonFlags_ |= kDefault;
    if (style.GetBool("on", false)) SetToggleState(true);

    if (!sound.IsEmpty()) SetSound(kPressed, sound);
    if (!rolloverSound.IsEmpty()) SetSound(kRollover, rolloverSound);
    if (!mask.IsEmpty()) SetMask(TTexture::Get(mask, 0));
    tooltip_ = style.GetString("tooltip", "");

    if (TLuaTable* graphics = style.GetTable("graphics")) {
        uint32_t drawFlags = 0;
        if (style.GetBool("hflip", false)) drawFlags |= TDrawSpec::kMirrorHorizontally;
        if (style.GetBool("vflip", false)) drawFlags |= TDrawSpec::kMirrorVertically;
        const bool rotated = style.GetBool("rotate", false);
        for (uint32_t layer = 0; layer < GetLayerCount(); ++layer) {
            // The graphics table is 1-based, so layer 0 takes entry 1; an empty entry leaves that
            // look without a picture.
            const TString name = graphics->GetString(layer + 1, "");
            if (name.IsEmpty()) continue;
            TImage* image = new TImage;
            image->SetWindowName(TString::Format("image%u", unsigned(layer)));
            image->SetDrawFlags(drawFlags);
            image->SetRotated(rotated);
            image->SetImage(TTexture::Get(name, 0), scale);
            // Selecting the layer before AddChild puts the image in that look only.
            SelectLayer(layer);
            AddChild(image, true);
        }
        // The table returned by GetTable is deleted here once read.
        delete graphics;
        FitToChildren();
    }
    if (TLuaFunction* command = style.GetFunction("command")) SetAction(new LuaAction(command));
    // The caption the script adds next shows in every look.
    SelectLayer(kAllLayers);
}

void TButton::PostCreate(TWindowStyle& style) {
    TWindow::PostCreate(style);
    SetState(kNormal);
}

void TButton::SetState(int state) {
    const int old = GetState();
    // Example: a radio button (bits_ 0x2) set to rollover gives 0x22; the state is masked to three
    // bits, so 3 still fits.
    bits_ = (bits_ & ~0x70u) | ((uint32_t(state) & 0x7u) << 4);
    OnStateChanged(state, old);
}

void TButton::OnStateChanged(int newState, int oldState) {
    // States outside 0 to 2, such as the release report 3, change neither sound nor layer.
    if (newState < kNormal || newState > kRollover) return;
    // Entering pressed plays nothing here; the press sound plays at release in OnMouseUp.
    if (newState != oldState && newState != kPressed && oldState != 3 && (GetWindowFlags() & kWindowVisible))
        PlaySound(newState);
    int layer = newState;
    // Toggle and radio looks follow the check: normal shows 0 or 1, pressed the opposite of the
    // check, rollover 2 or 3. Example: a checked radio button shows layer 3 in rollover and layer
    // 0 pressed.
    if (GetKind() != kPush) {
        const int checked = IsChecked() ? 1 : 0;
        layer = newState == kNormal ? checked : newState == kPressed ? 1 - checked : 2 + checked;
    }
    SelectLayer(uint32_t(layer));
}

void TButton::PlaySound(int state) {
    if (state >= 0 && state < int(sounds_.size()) && sounds_[state]) sounds_[state]->Play(false);
}

void TButton::SetAction(Action* action) { action_.reset(action); }

void TButton::SetToggleState(bool on) {
    // The second pass runs only when a group start was found, so a radio button among unmarked
    // siblings turns no others off.
    if (on && GetKind() == kRadio && GetParent()) {
        TRadioButtonSpider spider(this);
        GetParent()->ForEachChild(spider, true);
        if (spider.groupStart) {
            spider.pass = 1;
            GetParent()->ForEachChild(spider, true);
        }
    }
    if (on) buttonFlags_ |= kChecked;
    else buttonFlags_ &= uint8_t(~kChecked);
    // Re-applying the current state refreshes the layer for the new check.
    SetState(GetState());
}

void TButton::Toggle() { buttonFlags_ ^= kChecked; }

void TButton::SetSound(int state, const TString& name) {
    if (state < 0 || state >= int(sounds_.size())) return;
    sounds_[state] = name.IsEmpty() ? nullptr : TSound::Get(name, true, 0);
}

void TButton::SetMask(const std::shared_ptr<TTexture>& image) {
    mask_.clear();
    maskWidth_ = maskHeight_ = 0;
    if (!image) return;
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!image->Lock(&pixels, &pitch)) {
        DebugLog("Button %s: the mask's pixels cannot be read; the whole button is clickable", GetName().CStr());
        return;
    }
    const int width = image->GetWidth(), height = image->GetHeight();
    // Pitch is counted in pixels; rows are copied one by one so any padding past the width is
    // dropped. Otherwise the mask stays empty.
    if (width > 0 && height > 0 && pitch >= width) {
        mask_.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(&mask_[size_t(y) * size_t(width)], pixels + size_t(y) * size_t(pitch), size_t(width) * 4);
        maskWidth_ = width;
        maskHeight_ = height;
    }
    image->Unlock();
}

bool TButton::LeaveIfOutside(const TPoint& p) {
    const int width = GetWidth(), height = GetHeight();
    if (!TRect(0, 0, width, height).Contains(p)) {
        OnMouseLeave();
        return true;
    }
    if (maskWidth_ <= 0 || maskHeight_ <= 0) return false;
    // The point is scaled into the mask, so its size may differ from the button's: a 100x50 button
    // with a 200x100 mask maps (30,20) to (60,40). The 64-bit products cannot overflow.
    const int64_t mx = int64_t(p.x) * maskWidth_ / width;
    const int64_t my = int64_t(p.y) * maskHeight_ / height;
    if (mx >= 0 && mx < maskWidth_ && my >= 0 && my < maskHeight_) {
        const uint32_t pixel = mask_[size_t(my) * size_t(maskWidth_) + size_t(mx)];
        // A pixel is clickable when any of its red, green or blue bytes reaches kMaskBright; dark
        // pixels and points mapped outside the mask count as outside.
        if (((pixel >> 16) & 0xFF) >= kMaskBright || ((pixel >> 8) & 0xFF) >= kMaskBright ||
            (pixel & 0xFF) >= kMaskBright)
            return false;
    }
    OnMouseLeave();
    return true;
}

bool TButton::IsInTopModal() const {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager && GetParentModal() == manager->GetTopModal();
}

bool TButton::OnMouseDown(const TPoint& p) {
    // Capture is taken only from normal, since rollover already holds it.
    if (GetState() == kNormal) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetCapture(this);
    }
    SetState(kPressed);
    // A press on a dark mask pixel falls back to normal at once.
    LeaveIfOutside(p);
    return true;
}

bool TButton::OnMouseMove(const TPoint& p) {
    if (LeaveIfOutside(p)) return true;
    if (GetState() == kNormal) {
        SetState(kRollover);
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetCapture(this);
    }
    return true;
}

bool TButton::OnMouseLeave() {
    if (GetState() != kNormal) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->ReleaseCapture(this);
        SetState(kNormal);
    }
    return true;
}

bool TButton::OnMouseUp(const TPoint& p) {
    // A release with no press or rollover begun here is ignored.
    if (GetState() == kNormal) return true;
    if (LeaveIfOutside(p)) return true;
    if (GetState() == kPressed) {
        // Derived buttons hear the release as state 3; the stored state stays pressed.
        OnStateChanged(3, kPressed);
        if (IsVisible()) PlaySound(kPressed);
        // Press runs before the check flips, so the action sees the old IsChecked; when Press
        // reports the button gone from the tree, only look and capture are reset.
        if (Press()) {
            OnMouseLeave();
            return true;
        }
        if (IsInTopModal()) {
            if (GetKind() == kRadio) SetToggleState(true);
            else if (GetKind() == kToggle) Toggle();
        }
    }
    if (IsVisible() && IsInTopModal()) SetState(kRollover);
    else OnMouseLeave();
    return true;
}

bool TButton::Press() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return false;
    if (buttonFlags_ & kCloseModal) {
        if (TModalWindow* modal = GetParentModal()) {
            manager->PostMessage(new TMessage(1, modal->GetIdString(), nullptr));
        } else {
            DebugLog("Button %s closes no dialog: it lies in no modal window", GetName().CStr());
        }
        if (TWindowScript* script = manager->GetScript()) script->SetGlobal("gReturnValue", GetName());
    }
    TWindow* target = GetParent();
    // The message goes to the top modal's parent instead, or to no window when there is no top
    // modal.
    if (buttonFlags_ & kSendToParent) {
        TWindow* top = manager->GetTopModal();
        target = top ? top->GetParent() : nullptr;
    }
    TMessage* pressed = new TMessage(3, GetName(), target);
    if (!action_) {
        manager->PostMessage(pressed);
        return false;
    }
    // The action may give the button another action meanwhile: the running one stays alive.
    std::unique_ptr<Action> running = std::move(action_);
    running->Perform(this);
    // An action set during Perform is kept and the running one is destroyed on return; otherwise
    // the running one goes back.
    if (!action_) action_ = std::move(running);
    // A button still inside the screen's tree posts its message; one taken out posts it only with
    // kSendToParent and otherwise deletes the unposted message.
    if (IsInside(manager->GetScreen())) {
        manager->PostMessage(pressed);
        return false;
    }
    if (buttonFlags_ & kSendToParent) manager->PostMessage(pressed);
    else delete pressed;
    return true;
}
