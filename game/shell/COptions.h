// The options dialog: a full-screen box, a sound mute box and two volume sliders, one for the
// sound effects and one for the music. The script makes the children; this window sets them from
// the current player's settings when it is made, applies a slider's volume at once while it
// moves, and stores both levels for the current player when the script calls SaveVolumes. Escape
// leaves as a cancel would: the stored levels sound again and the dialog closes.
#pragma once

#include "framework/script/LuaBinding.h"
#include "framework/ui/TWindow.h"

class COptions : public TWindow {
public:
    static TWindow* Create() { return new COptions; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static COptions* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<COptions*>(w) : nullptr;
    }

    // Binds SaveVolumes in the UI script.
    COptions();

    const char* GetClassName() const override { return "COptions"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // Sets "fullscreen", "mutebox" and the two sliders from the display and the current player,
    // and takes the keyboard of its dialog.
    void PostCreate(TWindowStyle& style) override;
    // Escape: the sliders go back to the stored levels and the dialog closes, nothing saved.
    bool OnKeyDown(uint8_t key, uint32_t data) override;
    // A slider's "moved" message: its volume applies at once; nothing is stored.
    bool OnMessage(TMessage* msg) override;

    // Stores each slider's level (0..1000) for the current player, saved at once.
    void SaveVolumes();

private:
    // Each slider at the level stored for the current player, its volume applied.
    void SetStoredLevels();

    // Last: the script's globals are cleared before the window is gone.
    TLuaBindingSet bindings_;
};
