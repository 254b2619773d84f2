// The modal window at the root of the display. It always counts as opaque: every frame starts from
// a cleared picture (the window manager's frame pass), which is what it shows.
#pragma once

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
};
