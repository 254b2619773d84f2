// The push, toggle and radio button. It shows one picture per look on the layers of its layered
// base (push: normal, pressed, rollover; toggle and radio: off, on, off-rollover, on-rollover),
// plays a press and a rollover sound, may limit its clickable area to the bright pixels of a mask
// picture, and when pressed posts a message to its owner and runs its action (a script-made
// button hands its script function to the window script).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/TString.h"
#include "framework/ui/TLayeredWindow.h"

class TLuaFunction;
class TSound;
class TTexture;

class TButton : public TLayeredWindow {
public:
    // What a button does when pressed.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void Perform(TButton* button) = 0;
    };
    // Hands the script function to the window script, with a message of type 8 named
    // "LuaAction:" and the button's name.
    class LuaAction final : public Action {
    public:
        // Takes ownership.
        explicit LuaAction(TLuaFunction* function);
        ~LuaAction() override;
        void Perform(TButton* button) override;
        const TLuaFunction* GetFunction() const { return function_.get(); }

    private:
        std::unique_ptr<TLuaFunction> function_;
    };

    // The script constants kPush, kToggle, kRadio.
    enum Kind : uint32_t { kPush = 0, kToggle = 1, kRadio = 2 };
    enum State : int { kNormal = 0, kPressed = 1, kRollover = 2 };
    // Button flags.
    static constexpr uint8_t kSendToParent = 0x1;
    static constexpr uint8_t kChecked = 0x2;
    static constexpr uint8_t kCloseModal = 0x4;
    static constexpr uint8_t kDefault = 0x8;

    static TWindow* Create() { return new TButton; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TButton* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TButton*>(w) : nullptr;
    }

    // A push button in its normal look, showing layer 0.
    TButton();
    // Lets go of the mouse and its look first.
    ~TButton() override;

    const char* GetClassName() const override { return "TButton"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TLayeredWindow::IsKindOf(key);
    }
    bool OnActivate() override;
    // Sounds, mask, kind, flags, tooltip, the pictures of the looks ("graphics", one layer each)
    // and the script "command"; afterwards every child joins all layers (the caption).
    void Init(TWindowStyle& style) override;
    void PostCreate(TWindowStyle& style) override;
    bool OnMouseDown(const TPoint& p) override;
    bool OnMouseUp(const TPoint& p) override;
    bool OnMouseMove(const TPoint& p) override;
    bool OnMouseLeave() override;

    // Told of every change of look; plays the look's sound and shows its layer. Looks outside
    // normal, pressed and rollover (the release of a press is told as 3 after 1) only reach
    // derived buttons.
    virtual void OnStateChanged(int newState, int oldState);
    virtual void SetState(int state);
    int GetState() const { return int((bits_ >> 4) & 0x7); }
    uint32_t GetKind() const { return bits_ & 0xF; }

    // Deletes the previous action; takes ownership.
    void SetAction(Action* action);
    Action* GetAction() const { return action_.get(); }
    // Switching a radio button on switches the other buttons of its group off.
    void SetToggleState(bool on);
    void Toggle();
    bool IsChecked() const { return (buttonFlags_ & kChecked) != 0; }
    // Posts the close and press messages and runs the action; true when the action took the
    // button out of the window tree.
    bool Press();
    void AddButtonFlags(uint8_t bits) { buttonFlags_ |= bits; }
    uint8_t GetButtonFlags() const { return buttonFlags_; }
    // State 1 is the press sound, 2 the rollover sound; an empty name removes it.
    void SetSound(int state, const TString& name);
    // Only the mask's bright pixels are clickable; a mask that cannot be read leaves none.
    void SetMask(const std::shared_ptr<TTexture>& image);
    bool HasMask() const { return !mask_.empty(); }
    const TString& GetTooltip() const { return tooltip_; }
    // The caption, held by the child text window "label".
    void SetLabel(const TString& text);
    TString GetLabel() const;

private:
    // True (and the look reset) when the point lies outside the button or on a dark pixel of
    // its mask.
    bool LeaveIfOutside(const TPoint& p);
    bool IsInTopModal() const;
    void PlaySound(int state);

    uint32_t bits_ = kPush;
    uint8_t buttonFlags_ = 0;
    std::unique_ptr<Action> action_;
    std::array<std::shared_ptr<TSound>, 3> sounds_;
    TString tooltip_;
    std::vector<uint32_t> mask_;
    int maskWidth_ = 0;
    int maskHeight_ = 0;
};
