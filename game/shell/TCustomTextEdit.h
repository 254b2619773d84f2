// The game's typing field: a text field that plays one of four typewriter sounds for every
// character it takes, can treat its starting text as a hint that the first click or key removes
// ("clearinitial"), and shows a named window of its dialog (its OK button, "enablewindow") only
// while it holds text. Scripts get it as the type "TextEdit".
#pragma once

#include "framework/core/TAssetMap.h"
#include "framework/core/TRandom.h"
#include "framework/core/TString.h"
#include "framework/ui/TTextEdit.h"

class TCustomTextEdit : public TTextEdit {
public:
    static constexpr int kTypingSoundCount = 4;

    static TWindow* Create() { return new TCustomTextEdit; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TCustomTextEdit* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TCustomTextEdit*>(w) : nullptr;
    }
    // "audio/sfx/sfx_typing_0N.ogg?group=1000" for N in 1..4.
    static TString TypingSoundName(int number);

    // Loads the four typing sounds.
    TCustomTextEdit();

    const char* GetClassName() const override { return "TCustomTextEdit"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TTextEdit::IsKindOf(key);
    }
    // "clearinitial" and "enablewindow", then the text field's own keys.
    void Init(TWindowStyle& style) override;
    // The first click only removes the hint.
    bool OnMouseUp(const TPoint& p) override;
    bool OnEdit(int kind, int character) override;

    bool IsCleared() const { return cleared_; }
    const TString& GetEnableWindowName() const { return enableWindow_; }

protected:
    // Plays the sound held under that name; quiet when it did not load.
    virtual void PlayTypingSound(const TString& name);

private:
    // Removes the hint; the enable window follows the now empty text.
    void ClearHint();
    // Shows the enable window when the text, changed by `change` characters, is not empty.
    void UpdateEnableWindow(int change);

    TAssetMap sounds_;
    TRandom random_;
    TString enableWindow_;
    bool cleared_ = true;
};
