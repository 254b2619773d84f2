// The window manager's host in the running program: the platform object.
#pragma once

#include "framework/ui/WindowManagerHost.h"

class PlatformWindowHost final : public WindowManagerHost {
public:
    uint32_t GetTime() override;
    bool IsActive() override;
    bool IsFullScreen() override;
    bool IsFlipDone() override;
    bool IsPqHost() override;
    void PostQuit(int exitCode) override;
    void WakeMainLoop() override;
    TTaskList* GetMainTasks() override;
};
