// How events travel through the window tree, how messages climb it, hit testing and drawing.
#include <algorithm>
#include <vector>

#include "framework/graphics/TRenderer.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"

namespace {

bool IsMouseEvent(uint32_t type) {
    return type == kEventLeftDown || type == kEventOtherButton || type == kEventLeftUp || type == kEventMouseMove ||
           type == kEventHover;
}

bool IsKeyEvent(uint32_t type) { return type == kEventKeyDown || type == kEventKeyUp || type == kEventCharacter; }

}  // namespace

void TWindow::HandleEvent(const TPlatformEvent& ev, bool focusSet) {
    const TPoint p{ev.x, ev.y};
    bool handled = false;
    switch (ev.type) {
        case kEventLeftDown: handled = OnMouseDown(p); break;
        case kEventOtherButton: handled = OnMouseButton(p, ev.data); break;
        case kEventLeftUp: handled = OnMouseUp(p); break;
        case kEventMouseMove: handled = OnMouseMove(p); break;
        case kEventHover: handled = OnMouseHover(p); break;
        case kEventKeyDown: handled = OnKeyDown(uint8_t(ev.data), ev.data2); break;
        case kEventKeyUp: handled = OnKeyUp(uint8_t(ev.data)); break;
        case kEventCharacter: handled = OnChar(uint8_t(ev.data)); break;
        default: break;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    // A press focuses the nearest window that takes the focus, whoever handles it.
    if (ev.type == kEventLeftDown && !focusSet && manager) {
        for (TWindow* w = this; w; w = w->parent_) {
            if (w->flags_ & kWindowTakesFocus) {
                manager->SetFocusWindow(w);
                focusSet = true;
                break;
            }
        }
    }
    if (handled) return;
    if (flags_ & kWindowModal) {
        // What no window of the modal took is left to the scripts.
        TString text;
        if (ev.type == kEventLeftUp) text = "mouse:up";
        else if (ev.type == kEventKeyDown) text = TString("raw:") + char(ev.data & 0xFF);
        if (!text.IsEmpty() && manager) manager->PostMessage(new TMessage(4, text, nullptr));
        return;
    }
    RouteOnward(ev, focusSet);
}

// An unhandled event goes to the older sibling beneath the point, when there is one, else to the
// parent. Keys climb straight to the parent: they belong to the focus window, not to a place, and
// the pump sends them at (0, 0), where a sibling at the corner would take keys it was never given.
void TWindow::RouteOnward(const TPlatformEvent& ev, bool focusSet) {
    if (!parent_) return;
    if (IsKeyEvent(ev.type)) {
        parent_->HandleEvent(ev, focusSet);
        return;
    }
    TPlatformEvent onward = ev;
    const bool mouse = IsMouseEvent(ev.type);
    if (mouse) {
        onward.x += rect_.left;
        onward.y += rect_.top;
    }
    const TPoint p{onward.x, onward.y};
    const std::list<TWindow*>& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) {
        for (++it; it != siblings.end(); ++it) {
            TWindow* sibling = *it;
            if (!sibling->IsShownToBoundary() || !sibling->rect_.Contains(p)) continue;
            TPoint local = sibling->ParentToLocal(p);
            TWindow* target = sibling->FindDeepestChildAt(local, -1);
            if (!target) target = sibling;
            if (mouse) {
                onward.x = local.x;
                onward.y = local.y;
            }
            target->HandleEvent(onward, focusSet);
            return;
        }
    }
    parent_->HandleEvent(onward, focusSet);
}

void TWindow::SendMessage(TMessage* msg) {
    if (!msg) return;
    for (TWindow* w = this; w; w = w->parent_) {
        if (w->OnMessage(msg)) {
            delete msg;
            return;
        }
        if (!(w->flags_ & kWindowModal)) continue;
        const TModalWindow* modal = TModalWindow::Cast(w);
        TWindow* focusChild = modal ? modal->GetFocusChild() : nullptr;
        if (focusChild && focusChild->OnMessage(TWindowManager::MessageInside(msg))) {
            delete msg;
            return;
        }
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DeliverUnclaimed(msg);
        else delete msg;
        return;
    }
    // No modal window above: nobody can take it.
    delete msg;
}

TWindow* TWindow::FindChildAt(const TPoint& p) {
    // Shown children count only while this window is shown up to its modal boundary; a modal child
    // is its own boundary.
    const bool shownHere = IsShownToBoundary();
    for (TWindow* child : children_) {
        if (!(child->flags_ & kWindowVisible)) continue;
        if (!shownHere && !(child->flags_ & kWindowModal)) continue;
        if (child->rect_.Contains(p)) return child;
    }
    return this;
}

TWindow* TWindow::FindDeepestChildAt(TPoint& p, int depth) {
    TWindow* w = this;
    for (;;) {
        if (depth == 0) return nullptr;
        TWindow* child = w->FindChildAt(p);
        if (child == w) return w;
        p = child->ParentToLocal(p);
        w = child;
        --depth;
    }
}

void TWindow::DrawTree() {
    if (!(flags_ & kWindowVisible)) return;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect screen;
    GetScreenRect(&screen);
    const TRect clip = renderer->GetClipRect().Intersect(screen);
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    // The window draws in its own coordinates.
    const bool ownViewport = screen.right != 0;
    if (ownViewport) renderer->PushViewport(screen);
    renderer->PushClipRect(clip);
    Draw();
    // Oldest first, so the newest lies on top. Modal children are drawn by the window manager's
    // pass over the modal windows.
    const std::vector<TWindow*> children(children_.rbegin(), children_.rend());
    for (TWindow* child : children)
        if (!(child->flags_ & kWindowModal)) child->DrawTree();
    PostDraw();
    if (ownViewport) renderer->PopViewport();
    renderer->PopClipRect();
}
