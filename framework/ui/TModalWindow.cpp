/*
 * Gives a screen or dialog its modal behaviour: its own clock, started on activation, and its own
 * task list, cleared before destruction. It closes modals on a type 1 message and handles Enter
 * through a search for the default button. It also passes the focus to a remembered child and
 * derives its cover flag from the children that cover it.
 */
#include "framework/ui/TModalWindow.h"

#include "framework/script/TMessage.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowSpider.h"

namespace {

// The first shown default button of a tree, depth first in list order.
class FindDefault final : public TWindowSpider {
public:
    // Returning false stops the walk at the first match; otherwise the search goes on into this
    // window's children.
    bool Process(TWindow* w) override {
        const TButton* button = TButton::Cast(w);
        if (button && (button->GetButtonFlags() & TButton::kDefault) && button->IsVisible()) {
            found = TButton::Cast(w);
            return false;
        }
        return w->ForEachChild(*this, false);
    }

    TButton* found = nullptr;
};

}  // namespace

TModalWindow::TModalWindow() { AddFlags(kWindowModal | kWindowTakesFocus); }

// The body runs before any member is destroyed. clock_ is declared after tasks_ and would go
// first, so the tasks are deleted here explicitly.
TModalWindow::~TModalWindow() {
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostMessage(new TMessage(6, GetIdString(), nullptr));
    // The tasks go before the clock they run on.
    tasks_.DeleteAllTasks();
}

bool TModalWindow::OnActivate() {
    clock_.Start();
    return true;
}

bool TModalWindow::OnMessage(TMessage* msg) {
    // Only type 1 is consumed; every other message is left for others to handle.
    if (msg->type != 1) return false;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoPopModal(msg->name);
    return true;
}

void TModalWindow::PostCreate(TWindowStyle& style) {
    // The window is fitted to its children before the base PostCreate lays it out.
    FitToChildren();
    TWindow::PostCreate(style);
}

bool TModalWindow::OnChar(uint8_t ch) {
    // Only 13 (carriage return, the Enter key) is handled.
    if (ch != 13) return false;
    FindDefault spider;
    ForEachChild(spider, false);
    // When Press returns false, or no default button is shown, the focus window gets a type 2
    // message; without a focus window the modal itself gets it.
    if (spider.found && spider.found->Press()) return true;
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* from = manager && manager->GetFocusWindow() ? manager->GetFocusWindow() : this;
    from->SendMessage(new TMessage(2, "", nullptr));
    return true;
}

void TModalWindow::OnSetFocus(TWindow*) {
    TWindowManager* manager = TWindowManager::GetInstance();
    // Nothing happens with no focus child, or when the focus child is the modal itself.
    if (focusChild_ && focusChild_ != this && manager) manager->SetFocusWindow(focusChild_);
}

void TModalWindow::SetFocusChild(TWindow* w) {
    focusChild_ = w;
    TWindowManager* manager = TWindowManager::GetInstance();
    // The focus moves only when the modal itself holds it; otherwise the child is just remembered
    // for OnSetFocus.
    if (manager && manager->GetFocusWindow() == this) manager->SetFocusWindow(w);
}

void TModalWindow::SetCoveringChild(TWindow* child, bool covers) {
    // The set counts each child once, so repeated calls for one child do not add up.
    if (covers) covering_.insert(child);
    else covering_.erase(child);
    const uint32_t flags = GetWindowFlags() & 0xFF00u;
    SetWindowFlags(covering_.empty() ? (flags & ~kWindowCovers) : (flags | kWindowCovers));
}
