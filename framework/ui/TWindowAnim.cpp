/*
 * Clears the window's pointer to its timer task when the task goes, and forwards each tick to
 * OnTimer.
 */
#include "framework/ui/TWindowAnim.h"

#include "framework/ui/TWindow.h"

TWindowAnim::~TWindowAnim() {
    if (window_) window_->anim_ = nullptr;
}

bool TWindowAnim::Animate() { return window_ && window_->OnTimer(); }
