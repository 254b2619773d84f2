// An event pump host that does nothing and answers as a windowed program whose display works and
// which has nothing due: tests derive from it and answer only what they look at.
#pragma once

#include <cstdint>

#include "framework/core/DueTime.h"
#include "framework/core/EventPumpHost.h"

class QuietPumpHost : public EventPumpHost {
public:
    bool IsDeviceValid() override { return true; }
    void RestoreDevice() override {}
    void ResetWorkingCount() override {}
    bool IsFullScreen() override { return false; }
    bool ToggleFullScreen() override { return false; }
    void ToggleFps() override {}
    void GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) override {
        x = windowX;
        y = windowY;
    }
    bool IsDrawingSuspended() override { return false; }
    void UpdateDesktopMode() override {}
    void SetSoundEnabled(bool) override {}
    void ServiceSound() override {}
    void RunMainTasks() override {}
    void KeepOnTop() override {}
    uint32_t MillisecondsUntilDue() override { return kNothingDue; }
    void Invalidate() override {}
    void MouseMoved(int32_t, int32_t) override {}
    void MouseLeft() override {}
    void CaptureMouse(bool) override {}
    void FocusWindow() override {}
};
