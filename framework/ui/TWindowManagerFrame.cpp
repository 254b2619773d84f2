// The frame pass: pacing, the tasks of the drawing phase and drawing the modal windows.
#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/core/DueTime.h"
#include "framework/core/TTaskList.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"

void TWindowManager::Draw() {
    modalsChanged_ = false;
    if (inTaskPass_) {
        DebugLog("TWindowManager::Draw: called from inside a task pass; no frame");
        return;
    }
    if (drawSuspended_.load() || !redrawPending_.load()) return;
    if (!host_->IsFullScreen() && !host_->IsFlipDone()) return;
    if (MillisecondsUntilFrameSlot() > 0) return;
    lastFrameTime_ = host_->GetTime();

    TWindow* top = GetTopModal();
    if (!top) return;
    inTaskPass_ = true;
    if (TTaskList* mainTasks = host_->GetMainTasks()) mainTasks->RunTasks(1);
    if (TModalWindow* modal = TModalWindow::Cast(GetTopModal())) modal->RunTasks(1);
    inTaskPass_ = false;
    redrawPending_.store(false);

    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false)) return;
    // A stack that changed while it was drawn left part of a picture: the pop that changed it
    // asked for the next frame, which shows the new stack whole.
    const bool whole = DrawModals();
    renderer->EndDraw(whole);
    if (whole) ++framesDrawn_;
}

void TWindowManager::DrawPicture(bool present) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false)) return;
    renderer->EndDraw(DrawModals() && present);
}

void TWindowManager::Invalidate() {
    redrawPending_.store(true);
    // The main loop may be asleep with nothing due: the frame is due now.
    if (std::this_thread::get_id() != mainThread_) host_->WakeMainLoop();
}

uint32_t TWindowManager::MillisecondsUntilFrameSlot() {
    const uint32_t interval = host_->IsActive() || host_->IsPqHost() ? kFrameInterval : kBackgroundFrameInterval;
    // The time since the last frame, unsigned: it only grows, however long the screen drew nothing.
    // A signed difference would put the slot 24.8 days off once that passed half the clock's range.
    const uint32_t sinceLastFrame = host_->GetTime() - lastFrameTime_;
    return sinceLastFrame >= interval ? 0 : interval - sinceLastFrame;
}

uint32_t TWindowManager::MillisecondsUntilDue() {
    TWindow* top = GetTopModal();
    if (!top) return kNothingDue;
    TModalWindow* modal = TModalWindow::Cast(top);
    uint32_t due = modal ? modal->GetTasks().MillisecondsUntilReady() : kNothingDue;
    // Frames are drawn only when asked for: a screen where nothing changes draws none.
    if (redrawPending_.load() && !drawSuspended_.load()) due = std::min(due, MillisecondsUntilFrameSlot());
    return due;
}

bool TWindowManager::IsDeviceValid() const { return TRenderer::GetInstance()->GetDisplay().IsDeviceValid(); }

bool TWindowManager::DrawModals() {
    if (modalsChanged_ || !IsDeviceValid() || modals_.empty()) return false;
    ClearPicture();
    if (topModalOnly_) {
        modals_.front()->DrawTree();
        return true;
    }
    // Modals behind one that a full-screen child covers whole are hidden: start at that one.
    size_t start = modals_.size() - 1;
    for (size_t i = 0; i < modals_.size(); ++i) {
        const TWindow* m = modals_[i];
        if ((m->GetWindowFlags() & kWindowCovers) && root_ && m->GetWidth() == root_->GetWidth() &&
            m->GetHeight() == root_->GetHeight()) {
            start = i;
            break;
        }
    }
    // Towards the top; the stack may change while a window draws.
    for (size_t i = start + 1; i-- > 0;) {
        if (!IsDeviceValid()) return false;
        if (i >= modals_.size()) return false;
        modals_[i]->DrawTree();
        if (modalsChanged_) return false;
    }
    return true;
}

// Every frame starts from the same black page, so that none shows what an earlier one left where
// its windows draw nothing or draw see-through: a dialog's veil over no screen would darken with
// every frame. Also under a modal that covers the screen, which need not paint every pixel.
void TWindowManager::ClearPicture() {
    TRenderer* renderer = TRenderer::GetInstance();
    TRect viewport;
    renderer->GetViewport(&viewport);
    renderer->FillRect(TRect(0, 0, viewport.Width(), viewport.Height()), TColor(0.0f, 0.0f, 0.0f, 1.0f));
}
