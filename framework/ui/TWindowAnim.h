// A window's timer: a timed task on its modal window's task list and clock that calls the
// window's OnTimer. The window and the task forget each other when either goes.
#pragma once

#include "framework/core/TAnimTask.h"

class TWindow;

class TWindowAnim final : public TAnimTask {
public:
    TWindowAnim(TWindow* window, TClock* clock) : TAnimTask(clock), window_(window) {}
    ~TWindowAnim() override;
    TWindowAnim(const TWindowAnim&) = delete;
    TWindowAnim& operator=(const TWindowAnim&) = delete;

    // The window's OnTimer; false (the task ends) once the window is gone.
    bool Animate() override;
    TWindow* GetWindow() const { return window_; }

private:
    friend class TWindow;
    TWindow* window_;
};
