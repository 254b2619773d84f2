// The window script's functions that reach widgets by name: captions, pictures, button commands,
// showing and hiding, toggle states, and filling a rectangle.
#include <memory>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TRenderer.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaObjectWrapper.h"
#include "framework/script/TLuaTable.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"

namespace {

TWindow* TopModal() {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetTopModal() : nullptr;
}

// The window of that name in the top modal window.
TWindow* FindInTopModal(const TString& name) {
    TWindow* top = TopModal();
    return top ? top->FindChild(name) : nullptr;
}

// The window of that name in the top modal window, else in the nearest of its ancestors that
// holds one.
TWindow* FindFromTopModalUp(const TString& name) {
    for (TWindow* w = TopModal(); w; w = w->GetParent())
        if (TWindow* found = w->FindChild(name)) return found;
    return nullptr;
}

}  // namespace

TString TWindowScript::GetLabel(TString name) {
    if (!TopModal()) return TString();
    TWindow* found = FindInTopModal(name);
    if (!found) return name + "_is_not_found";
    if (const TText* text = TText::Cast(found)) return text->GetText();
    if (const TButton* button = TButton::Cast(found)) return button->GetLabel();
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::SetLabel(TString name, TString text) {
    TWindow* found = FindInTopModal(name);
    if (TText* window = TText::Cast(found)) window->SetText(text);
    else if (TButton* button = TButton::Cast(found)) button->SetLabel(text);
}

void TWindowScript::SetBitmap(TString name, TString image, float scale) {
    if (TImage* window = TImage::Cast(FindInTopModal(name))) window->SetImage(image, scale);
}

bool TWindowScript::ImageLoaded(TString name) {
    const TImage* window = TImage::Cast(FindInTopModal(name));
    return window && window->GetTexture();
}

// (name, function): the function becomes the action of the top modal window's button of that
// name; without such a button it is let go.
int TWindowScript::SetCommand(lua_State* state) {
    const TString name = GetLuaString(state, 1);
    lua_settop(state, 2);
    if (!lua_isfunction(state, 2)) {
        DebugLog("SetCommand: the command for %s is not a function", name.CStr());
        return 0;
    }
    auto function = std::make_unique<TLuaFunction>(state);
    TButton* button = TButton::Cast(FindInTopModal(name));
    if (!button) {
        DebugLog("SetCommand: there is no button named %s; its command is dropped", name.CStr());
        return 0;
    }
    button->SetAction(new TButton::LuaAction(function.release()));
    return 0;
}

void TWindowScript::EnableWindow(TString name, bool on) {
    TWindow* found = FindFromTopModalUp(name);
    if (!found) return;
    const uint32_t flags = found->GetWindowFlags();
    if (on) {
        found->SetWindowFlags(flags | kWindowVisible);
    } else {
        found->SetWindowFlags(flags & ~kWindowVisible);
        // A hidden button must not keep its hover look (nor the mouse).
        if (TButton* button = TButton::Cast(found)) button->OnMouseLeave();
    }
    UpdateWindow();
}

bool TWindowScript::GetButtonToggleState(TString name) {
    const TButton* button = TButton::Cast(FindFromTopModalUp(name));
    return button && button->IsChecked();
}

void TWindowScript::SetButtonToggleState(TString name, bool on) {
    for (TWindow* w = TopModal(); w; w = w->GetParent())
        if (TButton* button = TButton::Cast(w->FindChild(name))) button->SetToggleState(on);
}

// ({left, top, right, bottom}, {r, g, b, a}): drawn at once, clipped to the rectangle.
void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* colour) {
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer || !rect || !colour) return;
    const TRect area(LuaNumberToInt(rect->GetNumber(1, 0)), LuaNumberToInt(rect->GetNumber(2, 0)),
                     LuaNumberToInt(rect->GetNumber(3, 0)), LuaNumberToInt(rect->GetNumber(4, 0)));
    const TColor fill(LuaNumberToFloat(colour->GetNumber(1, 0)), LuaNumberToFloat(colour->GetNumber(2, 0)),
                      LuaNumberToFloat(colour->GetNumber(3, 0)), LuaNumberToFloat(colour->GetNumber(4, 0)));
    renderer->PushClipRect(area);
    renderer->FillRect(area, fill);
    renderer->PopClipRect();
}
