// The window system lives in a layer above the application core, yet the core owns it for the
// whole run: the application object makes it at start-up and deletes it at shut-down (after the
// helper thread has stopped), asks it for redraws, asks whether drawing is suspended (from the
// helper thread too), has the UI script made, turns label look-up on once the string table loads,
// and has the root screen made when the display is set. The window layer hands over how to make it.
#pragma once

#include <cstdint>
#include <memory>

class TWindowManager;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual TWindowManager* GetManager() = 0;
    // Something on screen changed: draw a frame when the pacing allows.
    virtual void Invalidate() = 0;
    // How soon a tick has work here: a task of the top modal window falls due, or a frame that was
    // asked for may be drawn. kNothingDue (DueTime.h) when neither comes by itself.
    virtual uint32_t MillisecondsUntilDue() = 0;
    // Safe to call from any thread.
    virtual bool IsDrawingSuspended() const = 0;
    // Returns the previous setting.
    virtual bool SetLabelLookup(bool on) = 0;
    // Makes the root screen of this size when there is none yet.
    virtual void MakeRootScreen(int width, int height) = 0;
    // Fills the root screen's rectangle with colour 0, so the display's first picture is clean.
    virtual void ClearRootScreen() = 0;
    // Makes the UI script, once the platform object (its string table and task list) exists.
    virtual void MakeScript() = 0;
};

using WindowSystemFactory = std::unique_ptr<WindowSystem> (*)();

void SetWindowSystemFactory(WindowSystemFactory factory);
// Empty when no window system is linked into the program.
std::unique_ptr<WindowSystem> CreateWindowSystem();
