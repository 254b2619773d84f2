// The display layer's host in the running program: the platform object, the asset manager and
// the message box of the window layer.
#pragma once

#include "framework/graphics/TDisplayHost.h"

// The TDisplayHost the program uses by default; TRenderer::GetInstance builds one when it creates
// the renderer itself. Marked final, so nothing derives from it.
class TPlatformDisplayHost final : public TDisplayHost {
public:
    bool HasPlatform() override;
    uint32_t GetTime() override;
    void Sleep(uint32_t milliseconds) override;
    bool IsActive() override;
    bool IsForeground() override;
    bool IsMinimizedPaused() override;
    bool IsPqHost() override;
    bool IsZylomHost() override;
    bool IsHosted() override;
    // Answers false in every case.
    bool HasOuterWindow() override;
    // 1.0 whenever the application gives no scale.
    float GetDisplayScale() override;
    // Null when there is no platform instance.
    SDL_Window* GetMainWindow() override;
    int GetAssetCount() override;
    void ReleaseAssets() override;
    void RestoreAssets() override;
    void InvalidateWindows() override;
    bool IsDrawingSuspended() override;
    void SetModeChangePending() override;
    void SetPlatformCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) override;
    TString ReadDisplaySettings() override;
    bool WriteDisplaySettings(const TString& xml) override;
    void ShowMessage(const char* caption, const char* text) override;
    void PostQuit(int exitCode) override;
    void ExitProcess(int exitCode) override;
};
