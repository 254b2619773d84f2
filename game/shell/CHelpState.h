// The help dialog: its content is its script; the window only measures how long it is read (the
// help play-metrics timer runs while it is open).
#pragma once

#include "framework/ui/TWindow.h"

class CHelpState : public TWindow {
public:
    static TWindow* Create() { return new CHelpState; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CHelpState* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CHelpState*>(w) : nullptr;
    }

    CHelpState();
    ~CHelpState() override;

    const char* GetClassName() const override { return "CHelpState"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
};
