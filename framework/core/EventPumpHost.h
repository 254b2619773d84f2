// What the event pump asks of the display layer, the sound manager, the window manager and the
// main window. The platform object answers for the running program; tests answer with a fake.
#pragma once
#include <cstdint>

class EventPumpHost {
public:
    virtual ~EventPumpHost() = default;

    virtual bool IsDeviceValid() = 0;
    virtual void RestoreDevice() = 0;
    // A deactivated game restarts counting good frames before it trusts the device again.
    virtual void ResetWorkingCount() = 0;
    virtual bool IsFullScreen() = 0;
    // Alt+Enter: switches full screen and returns the new state.
    virtual bool ToggleFullScreen() = 0;
    virtual void ToggleFps() = 0;
    // The display layer's tracked cursor, for a mouse event at window position x, y.
    virtual void GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) = 0;
    virtual bool IsDrawingSuspended() = 0;
    // The desktop's mode may have changed: the display layer reads it again.
    virtual void UpdateDesktopMode() = 0;

    virtual void SetSoundEnabled(bool enabled) = 0;
    // The sound manager's main-thread service pass, when there is a sound manager.
    virtual void ServiceSound() = 0;
    // The main task list, phase 0.
    virtual void RunMainTasks() = 0;
    // Full screen: keeps the game's window in front of the desktop.
    virtual void KeepOnTop() = 0;
    // How soon that work is next due: a main task, the sound service, a task of the top window, a
    // frame asked for. kNothingDue (DueTime.h) when none of it comes by itself.
    virtual uint32_t MillisecondsUntilDue() = 0;

    // The window needs drawing again.
    virtual void Invalidate() = 0;
    virtual void MouseMoved(int32_t windowX, int32_t windowY) = 0;
    virtual void MouseLeft() = 0;
    virtual void CaptureMouse(bool capture) = 0;
    virtual void FocusWindow() = 0;
};
