// The window tree, geometry, flags, identity and timers of a window.
#include "framework/ui/TWindow.h"

#include <algorithm>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowAnim.h"
#include "framework/ui/TWindowHoverHook.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowSpider.h"

namespace {

// Ids of all windows come from one counter, first 0.
uint32_t nextWindowId = 0;

void InvalidateWindows() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

}  // namespace

// Each window takes the next id from the counter; GetIdString shows it in hex.
TWindow::TWindow() : id_(nextWindowId++) {}

TWindow::~TWindow() {
    // The timer task stays in its modal window's task list and is left pointing at no window.
    if (anim_) anim_->window_ = nullptr;
    InvalidateWindows();
    // Leaving through the parent's own RemoveChild lets a layered parent forget the window too.
    if (parent_) parent_->RemoveChild(this);
    // Each child leaves this list as it goes.
    while (!children_.empty()) delete children_.front();
    // The manager hears of the deletion last, after all the children are gone.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->OnWindowDeleted(this);
}

bool TWindow::OnMouseHover(const TPoint& p) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowHoverHook* hook = manager ? manager->GetHoverHook() : nullptr;
    // Without a manager or a hook, the hover goes unhandled.
    return hook && hook->OnHover(this, p);
}

bool TWindow::IsInside(const TWindow* ancestor) const {
    // The walk starts at the window itself, so a window counts as inside itself.
    for (const TWindow* w = this; w; w = w->parent_)
        if (w == ancestor) return true;
    return false;
}

bool TWindow::AddChild(TWindow* child, bool activate) {
    if (!child) return false;
    // Holding itself or an ancestor would turn the tree into a loop.
    if (IsInside(child)) {
        DebugLog("AddChild: window %s cannot hold itself or a window that holds it", child->GetIdString().CStr());
        return false;
    }
    // A window held elsewhere moves here; one that is already here keeps its place in the list.
    if (child->parent_ && child->parent_ != this) child->parent_->RemoveChild(child);
    if (child->parent_ != this) {
        // New children go to the front of the list.
        children_.push_front(child);
        child->parent_ = this;
    }
    // When activation fails, the child is detached again and is not returned to any earlier
    // parent.
    if (activate && !child->OnActivate()) {
        children_.remove(child);
        child->parent_ = nullptr;
        child->SetSize(child->GetWidth(), child->GetHeight());
        return false;
    }
    return true;
}

void TWindow::RemoveChild(TWindow* child) {
    // For a window that is not a child, nothing happens and no redraw is asked for.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    InvalidateWindows();
    children_.erase(it);
    // Called while parent_ still links the child into the dialog, because GetParentModal walks up
    // from it.
    if (TModalWindow* modal = child->GetParentModal()) modal->SetCoveringChild(child, false);
    child->parent_ = nullptr;
}

void TWindow::DeleteChildren() {
    // A copy, because RemoveChild changes the list during the loop.
    const std::vector<TWindow*> children(children_.begin(), children_.end());
    TWindowManager* manager = TWindowManager::GetInstance();
    for (TWindow* child : children) {
        RemoveChild(child);
        // With a manager the window is closed through it; without one it is deleted directly.
        if (manager) manager->CloseWindow(child);
        else delete child;
    }
}

bool TWindow::ForEachChild(TWindowSpider& spider, bool reverse) {
    // A snapshot, so the spider may add or remove children while it runs.
    std::vector<TWindow*> children(children_.begin(), children_.end());
    if (reverse) std::reverse(children.begin(), children.end());
    for (TWindow* child : children)
        if (!spider.Process(child)) return false;
    return true;
}

TModalWindow* TWindow::GetParentModal() const {
    // Starts at the parent, so a modal window finds the one around it, not itself.
    for (TWindow* w = parent_; w; w = w->parent_)
        if (w->flags_ & kWindowModal) return TModalWindow::Cast(w);
    return nullptr;
}

TWindow* TWindow::FindChild(const TString& name, int depth) {
    // Depth 0 checks only this window, and 1 also checks its children; a negative depth never
    // reaches 0 and searches the whole subtree.
    if (name_ == name) return this;
    if (depth == 0) return nullptr;
    for (TWindow* child : children_)
        if (TWindow* found = child->FindChild(name, depth - 1)) return found;
    return nullptr;
}

// Subtracted in 64 bits and saturated, so an extreme rectangle gives the int maximum instead of
// wrapping.
int TWindow::GetWidth() const { return SaturateToInt(int64_t(rect_.right) - rect_.left); }

int TWindow::GetHeight() const { return SaturateToInt(int64_t(rect_.bottom) - rect_.top); }

void TWindow::SetPosition(int x, int y) {
    const int64_t width = int64_t(rect_.right) - rect_.left, height = int64_t(rect_.bottom) - rect_.top;
    // Keeps the size: a 100x50 window moved to (10, 20) spans (10, 20, 110, 70).
    rect_ = TRect(x, y, SaturateToInt(x + width), SaturateToInt(y + height));
    InvalidateWindows();
}

void TWindow::SetSize(int width, int height) {
    rect_.right = SaturateToInt(int64_t(rect_.left) + width);
    rect_.bottom = SaturateToInt(int64_t(rect_.top) + height);
    InvalidateWindows();
    TWindowManager* manager = TWindowManager::GetInstance();
    // After a resize, the window covers its dialog when it matches the screen's size.
    UpdateCovering(manager ? manager->GetScreen() : nullptr);
}

void TWindow::SetWindowFlags(uint32_t flags) {
    // Only the high byte is replaced: flags_ 0x0305 set with 0x0A07 becomes 0x0A05.
    flags_ = (flags_ & 0xFFu) | (flags & 0xFF00u);
    InvalidateWindows();
    UpdateCovering(GetParentModal());
}

void TWindow::UpdateCovering(const TWindow* reference) {
    TModalWindow* modal = GetParentModal();
    if (!modal) return;
    // Covering needs the covers flag and exactly the reference's width and height; a null
    // reference clears it.
    const bool covers = reference && (flags_ & kWindowCovers) && GetWidth() == reference->GetWidth() &&
                        GetHeight() == reference->GetHeight();
    modal->SetCoveringChild(this, covers);
}

void TWindow::GetScreenRect(TRect* out) const {
    if (!out) return;
    if (!parent_) {
        *out = rect_;
        return;
    }
    TRect parentRect;
    // Offsets add up through every ancestor; the root's rectangle is taken as already in screen
    // coordinates.
    parent_->GetScreenRect(&parentRect);
    const int left = SaturateToInt(int64_t(parentRect.left) + rect_.left);
    const int top = SaturateToInt(int64_t(parentRect.top) + rect_.top);
    *out = TRect(left, top, SaturateToInt(int64_t(left) + GetWidth()), SaturateToInt(int64_t(top) + GetHeight()));
}

void TWindow::GetClientRect(TRect* out) const {
    if (out) *out = TRect(0, 0, GetWidth(), GetHeight());
}

TPoint TWindow::LocalToScreen(const TPoint& p) const {
    TRect screen;
    GetScreenRect(&screen);
    return {p.x + screen.left, p.y + screen.top};
}

TPoint TWindow::ScreenToLocal(const TPoint& p) const {
    TRect screen;
    GetScreenRect(&screen);
    return {p.x - screen.left, p.y - screen.top};
}

void TWindow::FitToChildren() {
    int width = GetWidth(), height = GetHeight();
    for (const TWindow* child : children_) {
        // Grows the window only; the children's right and bottom edges are in this window's
        // coordinates.
        width = std::max(width, child->rect_.right);
        height = std::max(height, child->rect_.bottom);
    }
    SetSize(width, height);
}

bool TWindow::IsShownToBoundary() const {
    for (const TWindow* w = this; w; w = w->parent_) {
        if (!(w->flags_ & kWindowVisible)) return false;
        // The nearest modal window ends the walk; a tree without one counts as shown.
        if (w->flags_ & kWindowModal) return true;
    }
    return true;
}

bool TWindow::IsVisible() const {
    // A modal window depends only on its own visible flag.
    if (flags_ & kWindowModal) return (flags_ & kWindowVisible) != 0;
    for (const TWindow* w = this; w; w = w->parent_) {
        if (!(w->flags_ & kWindowVisible)) return false;
        if (w->flags_ & kWindowModal) return true;
    }
    // A window in no modal window is not on screen.
    return false;
}

void TWindow::SetWindowName(const TString& name) {
    name_ = name;
    InvalidateWindows();
}

// Eight hex digits, padded with spaces: id 26 gives "      1a".
TString TWindow::GetIdString() const { return TString::Format("%8x", id_); }

TWindowAnim* TWindow::GetWindowAnim() {
    // Made once and then kept; a modal window uses its own clock, and other windows use their
    // dialog's clock.
    if (anim_) return anim_;
    TModalWindow* modal = TModalWindow::Cast(this);
    if (!modal) modal = GetParentModal();
    if (!modal) {
        DebugLog("GetWindowAnim: window %s (%s) lies in no modal window; it has no timer", GetIdString().CStr(),
                 name_.CStr());
        return nullptr;
    }
    anim_ = new TWindowAnim(this, &modal->GetClock());
    // The dialog runs the task, and this window keeps a pointer to it.
    modal->AddTask(anim_);
    return anim_;
}

void TWindow::StartWindowAnimation(uint32_t delay, bool repeat, bool fromNow, bool catchUp) {
    // Without a timer, nothing is scheduled.
    if (TWindowAnim* anim = GetWindowAnim()) anim->Schedule(delay, repeat, fromNow, catchUp);
}
