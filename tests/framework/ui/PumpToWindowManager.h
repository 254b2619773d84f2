// An event pump whose program is a window manager alone: redraws, the drawing-suspended test and
// what is due go to it, everything else is a quiet stand-in. For tests that feed native events through the
// real pump into a window tree.
#pragma once

#include <cstdint>

#include "framework/core/EventPump.h"
#include "framework/ui/TWindowManager.h"

class ToTheWindowManager final : public EventPumpHost {
public:
    explicit ToTheWindowManager(TWindowManager& manager) : manager_(manager) {}
    bool IsDeviceValid() override { return true; }
    void RestoreDevice() override {}
    void ResetWorkingCount() override {}
    bool IsFullScreen() override { return false; }
    bool ToggleFullScreen() override { return false; }
    void ToggleFps() override {}
    void GetCursorPos(int32_t wx, int32_t wy, int32_t& x, int32_t& y) override { x = wx, y = wy; }
    bool IsDrawingSuspended() override { return manager_.IsDrawingSuspended(); }
    void UpdateDesktopMode() override {}
    void SetSoundEnabled(bool) override {}
    void ServiceSound() override {}
    void RunMainTasks() override {}
    void KeepOnTop() override {}
    uint32_t MillisecondsUntilDue() override { return manager_.MillisecondsUntilDue(); }
    void Invalidate() override { manager_.Invalidate(); }
    void MouseMoved(int32_t, int32_t) override {}
    void MouseLeft() override {}
    void CaptureMouse(bool) override {}
    void FocusWindow() override {}

private:
    TWindowManager& manager_;
};
