// What the window manager asks of the platform: the time, the state of the main window and the
// display, the main task list, and quitting. The platform object answers in the program; tests
// answer with a fake.
#pragma once

#include <cstdint>

class TTaskList;

class WindowManagerHost {
public:
    virtual ~WindowManagerHost() = default;

    virtual uint32_t GetTime() = 0;
    // The main window is in the foreground.
    virtual bool IsActive() = 0;
    virtual bool IsFullScreen() = 0;
    // No flip of the display is still in progress.
    virtual bool IsFlipDone() = 0;
    // "-pq=" on the command line: a portal paces the game, so frames keep their rate in the
    // background.
    virtual bool IsPqHost() = 0;
    virtual void PostQuit(int exitCode) = 0;
    // Ends the main loop's sleep at once; called from other threads.
    virtual void WakeMainLoop() = 0;
    // The main task list, run in the drawing phase before each frame; null when there is none.
    virtual TTaskList* GetMainTasks() = 0;
};
