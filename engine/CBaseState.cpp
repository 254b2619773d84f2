/*
 * A game state takes the hand-over block and puts its update task on the platform's list. Each
 * tick it steps the objects, effects and particles unless paused. After updates and mouse input it
 * asks the window manager for a frame when any list reports a picture change or drawing was
 * switched. The three lists are dereferenced without checks, so they must exist before the first
 * update, draw or input.
 */
#include "engine/CBaseState.h"

#include <utility>

#include "engine/CBaseGame.h"
#include "engine/CCursorManager.h"
#include "engine/TUpdateGameTask.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"

namespace Velox {

CBaseState::CBaseState()
    : initParam_(CBaseGame::TakeInitParameter()), updateTask_(std::make_unique<TUpdateGameTask>([this] { Update(); })) {
    if (TPlatform* platform = TPlatform::GetInstance()) {
        platform->AddTask(updateTask_.get());
        // This records that the platform list, not only updateTask_, now refers to the task.
        taskListed_ = true;
    }
    if (CCursorManager* cursor = CCursorManager::GetInstance()) cursor->Reset();
}

CBaseState::~CBaseState() {
    // A task list that was emptied first has deleted the task already.
    if (taskListed_ && !(TPlatform::GetInstance() && TPlatform::GetInstance()->RemoveTask(updateTask_.get()))) {
        (void)updateTask_.release();
    }
    // The task goes before the lists it updates.
    updateTask_.reset();
    objects.reset();
    effects.reset();
    particles.reset();
}

void CBaseState::Update() {
    if (!paused) {
        objects->Update();
        effects->Update();
        particles->Update();
    }
    AskForFrameIfChanged();
}

void CBaseState::AskForFrameIfChanged() {
    // Every list is asked, so that each keeps its record of what it showed.
    const bool objectsChanged = objects->TakePictureChange();
    const bool effectsChanged = effects->TakePictureChange();
    const bool particlesChanged = particles->TakePictureChange();
    // This stores the current setting and compares it with the previous one: going from true to
    // false gives true once, then false on later calls.
    const bool drawingTurned = std::exchange(drawnEnabled_, drawEnabled) != drawEnabled;
    if (objectsChanged || effectsChanged || particlesChanged || drawingTurned) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
    }
}

void CBaseState::SetPaused(bool pause) {
    paused = pause;
    // Resuming reschedules only a stopped task, so repeated unpause calls do not schedule it
    // twice.
    if (pause) updateTask_->Stop();
    else if (updateTask_->IsStopped()) updateTask_->Schedule(TUpdateGameTask::kStepMs, true, true, false);
}

void CBaseState::KeepKeyboard() {
    TWindowManager* manager = TWindowManager::GetInstance();
    const TWindow* modal = GetParentModal();
    // Focus is taken only when the parent modal holds it, not from another window.
    if (manager && modal && manager->GetFocusWindow() == modal) manager->SetFocusWindow(this);
}

void CBaseState::Draw() {
    if (!drawEnabled) return;
    TRenderer2dScope scope;
    objects->Draw();
    particles->Draw();
    effects->Draw();
}

bool CBaseState::OnMouseDown(const TPoint& point) {
    // Clicks are ignored while paused, but moves still pass so that the cursor position stays
    // current.
    if (inputBlocked || paused) return false;
    const bool taken = objects->OnMouseDown(point);
    AskForFrameIfChanged();
    return taken;
}

bool CBaseState::OnMouseUp(const TPoint& point) {
    if (inputBlocked || paused) return false;
    const bool taken = objects->OnMouseUp(point);
    AskForFrameIfChanged();
    return taken;
}

bool CBaseState::OnMouseMove(const TPoint& point) {
    if (inputBlocked) return false;
    if (CCursorManager* cursor = CCursorManager::GetInstance()) cursor->mouse = point;
    objects->OnMouseMove(point);
    AskForFrameIfChanged();
    return true;
}

}  // namespace Velox
