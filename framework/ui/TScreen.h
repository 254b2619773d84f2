// The modal window at the root of the display. It always counts as opaque and clears the whole
// picture while nothing is pushed on it.
#pragma once

#include "framework/core/TColor.h"
#include "framework/ui/TModalWindow.h"

class TScreen : public TModalWindow {
public:
    static TWindow* Identity() { return nullptr; }
    static TWindowCreateFunc GetCreateFunction() { return &Identity; }
    static TScreen* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TScreen*>(w) : nullptr;
    }

    TScreen();

    const char* GetClassName() const override { return "TScreen"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TModalWindow::IsKindOf(key);
    }
    void Draw() override;

private:
    TColor background_;
};
