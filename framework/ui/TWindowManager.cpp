// The window manager's life, the modal stack, focus, captures and the closing of windows.
#include "framework/ui/TWindowManager.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TRenderer.h"
#include "framework/script/ScriptMessage.h"
#include "framework/script/TMessage.h"
#include "framework/ui/PlatformWindowHost.h"
#include "framework/ui/TMessageListener.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TScreen.h"
#include "framework/ui/TWindowHoverHook.h"
#include "framework/ui/TWindowScript.h"
#include "framework/ui/TWindowSpider.h"
#include "framework/ui/TXSellWindow.h"

namespace {

TWindowManager* instance = nullptr;

std::unique_ptr<WindowSystem> MakeWindowSystem() {
    return std::make_unique<TWindowManager>(std::make_unique<PlatformWindowHost>());
}

// The application object makes the window manager at start-up and deletes it at shut-down.
[[maybe_unused]] const bool kWindowSystemHandedOver = (SetWindowSystemFactory(MakeWindowSystem), true);

// Every window of a tree, children before their parents.
class TModalPoppedSpider final : public TWindowSpider {
public:
    bool Process(TWindow* w) override {
        w->ForEachChild(*this, false);
        w->OnModalPopped();
        return true;
    }
};

template <typename List>
bool Holds(const List& list, const TWindow* w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

}  // namespace

TWindowManager* TWindowManager::GetInstance() { return instance; }

TWindowManager::TWindowManager(std::unique_ptr<WindowManagerHost> host) : host_(std::move(host)) { instance = this; }

TWindowManager::~TWindowManager() {
    listeners_.clear();
    captures_.clear();
    while (!modals_.empty()) PopModal();
    DeleteClosedWindows();
    // Deleting the windows posted their farewells; nobody is left to read them.
    while (!queue_.empty()) {
        delete queue_.front();
        queue_.pop_front();
    }
    if (instance == this) instance = nullptr;
}

TMessage* TWindowManager::MessageInside(TMessage* msg) {
    if (!msg || !msg->IsKindOf(TLuaMessageWrapper::TypeKey())) return msg;
    const TLuaMessage& value = static_cast<TLuaMessageWrapper*>(msg)->GetScriptMessage();
    lua_State* state = value.GetState();
    if (!state || !value.Push(state)) return msg;
    TMessage* inside = LuaToMessage(state, -1);
    lua_pop(state, 1);
    return inside ? inside : msg;
}

void TWindowManager::PostMessage(TMessage* msg) {
    if (msg) queue_.push_back(msg);
}

void TWindowManager::DeliverUnclaimed(TMessage* msg, const TLuaFunction* command) {
    if (script_) script_->PostMessage(msg, command);
    else delete msg;
}

void TWindowManager::SetScript(TWindowScript* script) {
    if (script == script_) return;
    bindings_.Clear();
    script_ = script;
    if (!script_) return;
    script_->SetLabelLookup(labelLookup_);
    script_->RegisterType("XSellWindow", TXSellWindow::GetCreateFunction());
    if (TWindow* top = GetTopModal()) script_->PushWindow(top);
    bindings_.Bind(script_->GetState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
    if (TTaskList* tasks = host_->GetMainTasks()) tasks->AddTask(script_);
}

void TWindowManager::MakeScript() {
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform || script_) return;
    SetScript(new TWindowScript(*platform->GetStringTable()));
}

bool TWindowManager::RegisterWindowType(const TString& typeName, TWindowCreateFunc create) {
    if (!script_) {
        DebugLog("RegisterWindowType: there is no UI script for %s", typeName.CStr());
        return false;
    }
    return script_->RegisterType(typeName, create);
}

bool TWindowManager::RunScript(TWindow* parent, const char* path) {
    if (!script_ || !path) return false;
    const size_t depth = script_->GetWindowStackDepth();
    script_->PushWindow(parent);
    const bool ran = script_->RunScript(path);
    script_->TrimWindowStack(depth);
    return ran;
}

TString TWindowManager::DoLuaString(TWindow* parent, const TString& code) {
    TString result;
    if (!script_) return result;
    const size_t depth = script_->GetWindowStackDepth();
    script_->PushWindow(parent);
    script_->DoLuaString(code, -1, &result);
    script_->TrimWindowStack(depth);
    return result;
}

void TWindowManager::SetScriptCurrentModal(TWindow* w) {
    if (script_) script_->SetCurrentModal(w);
}

TWindowManager* TWindowManager::PushModal(TWindow* w) {
    if (!w) {
        DebugLog("PushModal: no window given");
        return this;
    }
    if (Holds(modals_, w)) {
        DebugLog("PushModal: window %s (%s) is on the modal stack already", w->GetIdString().CStr(),
                 w->GetName().CStr());
        return this;
    }
    mouseWindow_ = nullptr;
    if (!captures_.empty()) {
        const std::vector<TWindow*> released = std::move(captures_);
        captures_.clear();
        for (TWindow* c : released) c->OnMouseLeave();
    }
    TWindow* previous = GetTopModal();
    modals_.push_front(w);
    if (previous) {
        previous->AddChild(w, false);
        if (TModalWindow* covered = TModalWindow::Cast(previous)) covered->GetClock().Pause();
    }
    SetFocusWindow(w);
    SetScriptCurrentModal(w);
    w->OnActivate();
    if (w->GetWidth() == 0 && w->GetParent()) w->SetSize(w->GetParent()->GetWidth(), w->GetParent()->GetHeight());
    Invalidate();
    return this;
}

void TWindowManager::PopModal() {
    if (modals_.empty()) return;
    TWindow* popped = modals_.front();
    if (TWindow* parent = popped->GetParent()) parent->RemoveChild(popped);
    CloseWindow(popped);
    modals_.pop_front();
    if (TModalWindow* modal = TModalWindow::Cast(popped)) modal->DeleteTasks();
    MakeTopCurrent();
    TModalPoppedSpider spider;
    spider.Process(popped);
    Invalidate();
    modalsChanged_ = true;
}

void TWindowManager::DoPopModal(const TString& name) {
    mouseWindow_ = nullptr;
    auto matches = [&name](const TWindow* w) { return w->GetName() == name || w->GetIdString() == name; };
    const TWindow* match = nullptr;
    for (const TWindow* w = GetTopModal(); w && !match; w = w->GetParent())
        if (matches(w)) match = w;
    if (match) {
        // The root screen is never popped: a name that only it answers to closes what lies on it.
        for (;;) {
            TWindow* top = GetTopModal();
            if (!top) break;
            if (top == root_) {
                DebugLog("DoPopModal: \"%s\" names the root screen, which stays; the windows on it are closed",
                         name.CStr());
                break;
            }
            PopModal();
            if (matches(top)) break;
        }
    }
    if (TModalWindow* top = TModalWindow::Cast(GetTopModal())) top->GetClock().Start();
}

// The top modal becomes the scripts' current window and takes the focus, which goes on to the
// window of it that had the keys last (its field, when a press on a button of it opened the dialog
// that has gone).
void TWindowManager::MakeTopCurrent() {
    TWindow* top = GetTopModal();
    SetScriptCurrentModal(top);
    if (!top) return;
    SetFocusWindow(top);
    const auto last = lastKeysWindow_.find(top);
    if (last != lastKeysWindow_.end() && focus_ == top && last->second->IsInside(top)) SetFocusWindow(last->second);
}

// A top modal deleted without a pop (its command destroyed it, or the modal under it went) leaves
// the one below frozen unless it is taken up as a pop would: current, focused, its clock running.
// Done once the deletions are over, since the window below may be on its way out too.
void TWindowManager::TakeUpTopAfterLoss() {
    if (!topLost_) return;
    topLost_ = false;
    MakeTopCurrent();
    if (TModalWindow* top = TModalWindow::Cast(GetTopModal())) top->GetClock().Start();
}

void TWindowManager::SetScreen(TWindow* screen) {
    if (!screen) return;
    root_ = screen;
    PushModal(screen);
    // Before the display mode opens the viewport is empty; the screen keeps its own size then.
    TRect viewport;
    TRenderer::GetInstance()->GetViewport(&viewport);
    if (viewport.right > viewport.left && viewport.bottom > viewport.top)
        screen->SetSize(viewport.Width(), viewport.Height());
    screen->OnActivate();
}

void TWindowManager::MakeRootScreen(int width, int height) {
    if (root_) return;
    TScreen* screen = new TScreen;
    screen->SetSize(width, height);
    SetScreen(screen);
}

void TWindowManager::ClearRootScreen() {
    if (!root_) return;
    TRect rect;
    root_->GetScreenRect(&rect);
    TRenderer::GetInstance()->FillRect(rect, TColor(0.0f, 0.0f, 0.0f, 0.0f));
}

bool TWindowManager::SetLabelLookup(bool on) {
    if (script_) return script_->SetLabelLookup(on);
    const bool previous = labelLookup_;
    labelLookup_ = on;
    return previous;
}

bool TWindowManager::IsLabelLookup() const { return script_ ? script_->IsLabelLookup() : labelLookup_; }

void TWindowManager::SetFocusWindow(TWindow* w) {
    TWindow* previous = focus_;
    focus_ = w;
    if (w && !(w->GetWindowFlags() & kWindowModal)) {
        if (TWindow* modal = w->GetParentModal()) lastKeysWindow_[modal] = w;
    }
    if (w) w->OnSetFocus(previous);
}

void TWindowManager::SetCapture(TWindow* w) {
    if (w && !Holds(captures_, w)) captures_.push_back(w);
}

void TWindowManager::ReleaseCapture(TWindow* w) {
    captures_.erase(std::remove(captures_.begin(), captures_.end(), w), captures_.end());
}

void TWindowManager::CloseWindow(TWindow* w) {
    if (!w || IsClosed(w)) return;
    mouseWindow_ = nullptr;
    closed_.push_back(w);
    for (TMessage* msg : queue_)
        if (msg->target && msg->target->IsInside(w)) msg->target = nullptr;
    ReleaseCapture(w);
}

bool TWindowManager::IsClosed(const TWindow* w) const { return Holds(closed_, w); }

void TWindowManager::DeleteClosedWindows() {
    if (closed_.empty()) return;
    mouseWindow_ = nullptr;
    // A window deleted with its parent leaves this list on the way (OnWindowDeleted).
    while (!closed_.empty()) {
        TWindow* w = closed_.front();
        closed_.pop_front();
        delete w;
    }
    Invalidate();
}

void TWindowManager::OnWindowDeleted(TWindow* w) {
    mouseWindow_ = nullptr;
    if (script_) script_->ForgetWindow(w);
    if (focus_ == w) focus_ = nullptr;
    std::erase_if(lastKeysWindow_, [w](const auto& entry) { return entry.first == w || entry.second == w; });
    ReleaseCapture(w);
    closed_.remove(w);
    for (TMessage* msg : queue_)
        if (msg->target == w) msg->target = nullptr;
    // A modal window deleted without being popped (its parent went) leaves the stack.
    if (Holds(modals_, w)) {
        DebugLog("Window %s (%s) was deleted while on the modal stack", w->GetIdString().CStr(), w->GetName().CStr());
        if (modals_.front() == w) topLost_ = true;
        modals_.erase(std::find(modals_.begin(), modals_.end(), w));
        modalsChanged_ = true;
        Invalidate();
    }
    if (root_ == w) root_ = nullptr;
    for (TWindow* stacked : modals_) {
        TModalWindow* modal = TModalWindow::Cast(stacked);
        if (modal && modal->GetFocusChild() == w) modal->SetFocusChild(nullptr);
    }
}

void TWindowManager::AddMessageListener(TMessageListener* listener) {
    if (listener) listeners_.emplace_back(listener);
}

void TWindowManager::SetHoverHook(TWindowHoverHook* hook) { hoverHook_.reset(hook); }

bool TWindowManager::SetTopModalOnly(bool on) {
    topModalOnly_ = on;
    Invalidate();
    return topModalOnly_;
}
