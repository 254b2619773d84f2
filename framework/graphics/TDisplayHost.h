// What the display layer needs from the rest of the program: the platform's state and clock, the
// assets it releases and restores, the window system it invalidates, the display settings file,
// and the user-facing outcomes (message boxes, quitting, ending the process). Tests replace it.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/TString.h"

struct SDL_Window;
class TTexture;

class TDisplayHost {
public:
    virtual ~TDisplayHost() = default;

    virtual bool HasPlatform() = 0;
    virtual uint32_t GetTime() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual bool IsActive() = 0;
    virtual bool IsForeground() = 0;
    // Minimised: the game pauses and nothing is drawn or rebuilt.
    virtual bool IsMinimizedPaused() = 0;
    virtual bool IsPqHost() = 0;
    virtual bool IsZylomHost() = 0;
    virtual bool IsHosted() = 0;
    // Hosted inside an outer window that the game's window is a child of.
    virtual bool HasOuterWindow() = 0;
    virtual float GetDisplayScale() = 0;
    virtual SDL_Window* GetMainWindow() = 0;

    virtual int GetAssetCount() = 0;
    virtual void ReleaseAssets() = 0;
    // Every asset restores itself, then the restore listeners run.
    virtual void RestoreAssets() = 0;
    virtual void InvalidateWindows() = 0;
    virtual bool IsDrawingSuspended() = 0;
    virtual void SetModeChangePending() = 0;
    // The platform's cursor (TPlatform::SetCursor): none is the built-in arrow.
    virtual void SetPlatformCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) = 0;

    // "common:display.xml": empty when there is none.
    virtual TString ReadDisplaySettings() = 0;
    virtual bool WriteDisplaySettings(const TString& xml) = 0;

    virtual void ShowMessage(const char* caption, const char* text) = 0;
    virtual void PostQuit(int exitCode) = 0;
    // Ends the process at once; never returns in the program (tests record it and return).
    virtual void ExitProcess(int exitCode) = 0;
};
