#include "framework/ui/TModalWindow.h"

#include "framework/script/TMessage.h"
#include "framework/ui/TWindowManager.h"

TModalWindow::TModalWindow() { AddFlags(kWindowModal | kWindowTakesFocus); }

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
    if (msg->type != 1) return false;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoPopModal(msg->name);
    return true;
}

bool TModalWindow::OnChar(uint8_t ch) {
    if (ch != 13) return false;
    // Until buttons exist there is no default button to press: Enter is the default action.
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* from = manager && manager->GetFocusWindow() ? manager->GetFocusWindow() : this;
    from->SendMessage(new TMessage(2, "", nullptr));
    return true;
}

void TModalWindow::OnSetFocus(TWindow*) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (focusChild_ && focusChild_ != this && manager) manager->SetFocusWindow(focusChild_);
}

void TModalWindow::SetFocusChild(TWindow* w) {
    focusChild_ = w;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && manager->GetFocusWindow() == this) manager->SetFocusWindow(w);
}

void TModalWindow::SetCoveringChild(TWindow* child, bool covers) {
    if (covers) covering_.insert(child);
    else covering_.erase(child);
    const uint32_t flags = GetWindowFlags() & 0xFF00u;
    SetWindowFlags(covering_.empty() ? (flags & ~kWindowCovers) : (flags | kWindowCovers));
}
