#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TDisplayHost.h"
#include "platform/os/TemporaryFolder.h"

// A host whose state the test sets and whose outcomes (boxes, quits, exits, saved settings) it
// reads back. Time only moves when the test moves it (or by the sleeps the layer asks for).
class FakeDisplayHost final : public TDisplayHost {
public:
    bool platform = true, active = true, foreground = true, minimized = false;
    bool pqHost = false, zylomHost = false, hosted = false, outerWindow = false;
    float scale = 1.0f;
    SDL_Window* window = nullptr;
    int assets = 0, releases = 0, restores = 0, invalidations = 0, modeChanges = 0;
    bool drawingSuspended = false;
    std::string settings;
    // A nonzero start, so times taken from this clock are never 0.
    uint32_t now = 1000;
    std::vector<std::string> messages;  // "caption: text"
    std::vector<int> exits, quits;

    bool HasPlatform() override { return platform; }
    uint32_t GetTime() override { return now; }
    // Sleeping only moves the clock forward, so waits finish at once and their total can be read
    // from `now`.
    void Sleep(uint32_t ms) override { now += ms; }
    bool IsActive() override { return active; }
    bool IsForeground() override { return foreground; }
    bool IsMinimizedPaused() override { return minimized; }
    bool IsPqHost() override { return pqHost; }
    bool IsZylomHost() override { return zylomHost; }
    bool IsHosted() override { return hosted; }
    bool HasOuterWindow() override { return outerWindow; }
    float GetDisplayScale() override { return scale; }
    SDL_Window* GetMainWindow() override { return window; }
    int GetAssetCount() override { return assets; }
    // Runs after the counter is bumped, so tests can act in the middle of a release.
    std::function<void()> onRelease;
    void ReleaseAssets() override {
        ++releases;
        if (onRelease) onRelease();
    }
    void RestoreAssets() override { ++restores; }
    std::function<void()> onInvalidate;
    void InvalidateWindows() override {
        ++invalidations;
        if (onInvalidate) onInvalidate();
    }
    bool IsDrawingSuspended() override { return drawingSuspended; }
    void SetModeChangePending() override { ++modeChanges; }
    // The platform cursors asked for, as "image-or-none hotX,hotY flags".
    std::vector<std::string> cursors;
    void SetPlatformCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) override {
        cursors.push_back(std::string(image ? "image " : "none ") + std::to_string(hotX) + "," + std::to_string(hotY) +
                          " " + std::to_string(flags));
    }
    TString ReadDisplaySettings() override { return TString(settings.c_str()); }
    // Stores the text and always reports success. The next ReadDisplaySettings returns it.
    bool WriteDisplaySettings(const TString& xml) override {
        settings = xml.CStr();
        return true;
    }
    void ShowMessage(const char* caption, const char* text) override {
        messages.push_back(std::string(caption) + ": " + text);
    }
    void PostQuit(int code) override { quits.push_back(code); }
    void ExitProcess(int code) override { exits.push_back(code); }
};

// Sends the debug log to a scratch folder for the life of the object.
class LogCapture {
public:
    // folder_ is built before this body runs and is destroyed after the destructor's body, so the
    // folder exists for as long as the log points into it.
    LogCapture() { InitDebugLog(folder_.Path().c_str()); }
    ~LogCapture() { InitDebugLog(nullptr); }
    // Rereads the whole log file on every call. Has is a substring search, so it can match text
    // spanning several lines.
    std::string Text() const {
        std::ifstream in(GetDebugLogPath().CStr());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Has(const std::string& line) const { return Text().find(line) != std::string::npos; }

private:
    os::TemporaryFolder folder_;
};
