// The name-entry dialog: its script makes the text field "nameedit", the button "enterok" and the
// note "entername_inuse" inside it; the button is shown only while the field holds text (a hint
// not yet cleared is no text), and the note that a name is taken is emptied when the name changes.
#pragma once

#include "framework/ui/TWindow.h"

class CEnterName : public TWindow {
public:
    static TWindow* Create() { return new CEnterName; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static CEnterName* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<CEnterName*>(w) : nullptr;
    }

    const char* GetClassName() const override { return "CEnterName"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // Hides "enterok" while there is no name.
    void PostCreate(TWindowStyle& style) override;
    // A field's "text changed" message: "enterok" follows the name, the taken note goes.
    bool OnMessage(TMessage* msg) override;

private:
    bool HasName();
};
