// Routing platform events into the window tree and delivering the messages they cause.
#include <algorithm>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TMessageListener.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"

// Events that come while a task pass runs are dropped, so a task never re-enters routing.
// Otherwise windows closed by the previous event's handlers are deleted before this event reaches
// anyone, and a top that was deleted without a pop is taken up. With no top modal nothing is
// routed, and queued messages are left waiting.
void TWindowManager::HandleEvent(const TPlatformEvent& ev) {
    if (ev.type == kEventNothing) return;
    if (inTaskPass_) {
        DebugLog("TWindowManager::HandleEvent: event %u from inside a task pass ignored", unsigned(ev.type));
        return;
    }
    DeleteClosedWindows();
    TakeUpTopAfterLoss();
    TWindow* top = GetTopModal();
    if (!top) return;

    switch (ev.type) {
        // Messages are drained between the tasks and the frame, so the frame shows what they
        // changed. They are drained again afterwards, because the drawing phase's tasks may post
        // more.
        case kEventTick:
            RunTopModalTasks(top, 0);
            DrainMessages();
            Draw();
            DrainMessages();
            break;
        case kEventLeftDown:
        case kEventOtherButton:
        case kEventLeftUp:
        case kEventMouseMove:
        case kEventHover:
            // While any window holds a capture, mouse input goes only to the capturing windows,
            // and mouseWindow_ keeps the window found by the last routed move.
            if (captures_.empty()) RouteMouse(ev, top);
            else RouteToCaptures(ev, top);
            DrainMessages();
            break;
        case kEventMouseLeave:
            TellCapturesMouseLeft(top);
            DrainMessages();
            break;
        case kEventKeyDown:
        case kEventKeyUp:
        case kEventCharacter:
            (focus_ ? focus_ : top)->HandleEvent(ev, false);
            DrainMessages();
            break;
        // Paint marks a redraw as pending, so Draw draws even when nothing else asked for a frame.
        // The pacing and the flip still apply.
        case kEventPaint:
            Invalidate();
            DrainMessages();
            Draw();
            DrainMessages();
            break;
        // Activation is neither routed nor followed by a drain.
        case kEventActivation:
            break;
        default:
            DrainMessages();
            // The messages may have changed the stack.
            if (TWindow* current = GetTopModal()) current->HandleEvent(ev, false);
            break;
    }
}

// Only a TModalWindow has tasks. The flag makes HandleEvent and Draw refuse to run while the tasks
// do.
void TWindowManager::RunTopModalTasks(TWindow* top, int phase) {
    TModalWindow* modal = TModalWindow::Cast(top);
    if (!modal) return;
    inTaskPass_ = true;
    modal->RunTasks(phase);
    inTaskPass_ = false;
}

// When no window lies under the point, mouseWindow_ becomes null and the event goes nowhere. The
// copy handed on carries the point in the top modal's coordinates, not in those of the window
// found.
void TWindowManager::RouteMouse(const TPlatformEvent& ev, TWindow* top) {
    TPoint p = top->ScreenToLocal({ev.x, ev.y});
    mouseWindow_ = top->FindDeepestChildAt(p, -1);
    if (!mouseWindow_) return;
    TPlatformEvent local = ev;
    local.x = p.x;
    local.y = p.y;
    mouseWindow_->HandleEvent(local, false);
}

// The loop walks a copy, because handlers may take or release captures. It stops once a handler
// changed the top modal. A capture outside the pointer is first told the mouse left, and unless
// that released it, it still gets the event in its own coordinates.
void TWindowManager::RouteToCaptures(const TPlatformEvent& ev, TWindow* top) {
    const std::vector<TWindow*> captures = captures_;
    const TPoint pointer{ev.x, ev.y};
    for (TWindow* w : captures) {
        if (GetTopModal() != top) break;
        // Released by an earlier capture's handler.
        if (std::find(captures_.begin(), captures_.end(), w) == captures_.end()) continue;
        TRect screen;
        w->GetScreenRect(&screen);
        if (!screen.Contains(pointer)) {
            w->OnMouseLeave();
            if (std::find(captures_.begin(), captures_.end(), w) == captures_.end()) continue;
        }
        const TPoint p = w->ScreenToLocal(pointer);
        TPlatformEvent local = ev;
        local.x = p.x;
        local.y = p.y;
        w->HandleEvent(local, false);
    }
}

void TWindowManager::TellCapturesMouseLeft(TWindow* top) {
    const std::vector<TWindow*> captures = captures_;
    for (TWindow* w : captures) {
        if (GetTopModal() != top) break;
        if (std::find(captures_.begin(), captures_.end(), w) == captures_.end()) continue;
        w->OnMouseLeave();
    }
}

// One at a time from the front, so messages posted while delivering go out in the same drain.
void TWindowManager::DrainMessages() {
    // A message posted during delivery joins the back of the queue and goes out before the loop
    // ends.
    while (!queue_.empty()) {
        TMessage* msg = queue_.front();
        queue_.pop_front();
        Deliver(msg);
    }
}

// Listeners and the type check see the message inside a script wrapper, but deleting or sending
// always acts on the outer message. A message with a target goes only to it. Otherwise the first
// listener that returns true consumes it. What no listener takes goes to the focus window, then
// the top modal, and with neither it is deleted.
void TWindowManager::Deliver(TMessage* msg) {
    TMessage* inside = MessageInside(msg);
    if (inside->type == 5) {
        delete msg;
        host_->PostQuit(0);
        return;
    }
    if (msg->target) {
        msg->target->SendMessage(msg);
        return;
    }
    // By index: a listener may add listeners.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i]->OnMessage(inside)) {
            delete msg;
            return;
        }
    }
    if (TWindow* to = focus_ ? focus_ : GetTopModal()) to->SendMessage(msg);
    else delete msg;
}
