// The application object behind TPlatform: the main window and its event pump, the folders, the
// portal link, the random generator, the main task list, the sound manager and the helper thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/DisplayLayer.h"
#include "framework/core/EventPump.h"
#include "framework/core/HostLink.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TRandom.h"
#include "framework/core/TString.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TTaskList.h"
#include "framework/core/VersionBlock.h"
#include "framework/core/WindowSystem.h"
#include "platform/host/HostTransport.h"
#include "platform/os/SingleInstanceLock.h"
#include "platform/window/ScriptedEventSource.h"
#include "platform/window/SdlEventSource.h"
#include "platform/window/VideoSession.h"
#include "platform/window/Window.h"

class TSoundManager;

class TPlatformImpl : private EventPumpHost {
public:
    // Builds the application object. Empty when another copy of the program holds the
    // single-instance lock: that copy has been asked to come forward.
    static std::unique_ptr<TPlatformImpl> Create(const TString& commandLine, bool allowMultipleInstances,
                                                 const VersionBlock& version);
    // The single-instance lock is named from the program's path as the mutex once was: lower case,
    // with every "/" and ":" removed, then "_MUTEX".
    static std::string InstanceLockName(const std::string& programPath);
    ~TPlatformImpl() override;
    TPlatformImpl(const TPlatformImpl&) = delete;
    TPlatformImpl& operator=(const TPlatformImpl&) = delete;

    const TString& GetCommandLine() const { return commandLine_; }
    bool IsPqHost() const;
    bool IsHosted() const { return hosted_; }
    void SetHosted(bool hosted);
    void SetActiveXTest(bool on) { activeXTest_ = on; }

    TString GetTitle() const { return title_; }
    TString GetVersion() const { return version_; }
    TString GetInternalName() const { return internalName_; }
    const std::string& GetProgramFolder() const { return programFolder_; }
    const std::string& GetStartupDirectory() const { return startupDirectory_; }
    const std::string& GetLogFolder() const { return logFolder_; }
    const std::string& GetCommonFolder() const { return commonFolder_; }
    const std::string& GetDesktopFolder() const { return desktopFolder_; }

    // The per-user folders for the title, then the "-wd=" working directory.
    void SetupFolders();

    // Opens the main window; false (with the reason logged) when the desktop gives none.
    bool CreateMainWindow();
    platform::Window* GetWindow() const { return window_.get(); }
    void SetWindowTitle(const char* title);
    bool SetWindowIcon(const std::vector<uint32_t>& pixels, int width, int height);

    void PumpEvents(TPlatformEvent& out);
    void PostQuit();
    // Ends the event pump's sleep at once; safe from any thread.
    void WakeEventPump() { eventSource_->Wake(); }
    // The main window has the keyboard focus: the desktop's foreground window.
    bool IsActive() const;
    // The event pump's notion of activity, which focus changes and minimising move (true before
    // the window exists). The display layer rebuilds its device only while this holds.
    bool CountsAsActive() const;
    bool IsFullScreen() override;
    bool SetFullScreen(bool fullScreen);
    void SetDisplay(int width, int height, bool fullScreen);
    bool GetDisplayScale(float& scale) const;

    // Milliseconds since start-up, less the time a portal held the game; never goes backwards.
    uint32_t GetTime();

    HostLink& GetHostLink() { return hostLink_; }
    TRandom& GetRandom() { return random_; }
    TTaskList& GetTaskList() { return mainTasks_; }
    TStringTable& GetStringTable() { return stringTable_; }
    TAssetManager& GetAssetManager() { return assetManager_; }
    TSoundManager* GetSoundManager() const { return soundManager_.get(); }
    void ShowCursor(bool on);
    bool IsCursorShown() const { return cursorShown_; }
    void SetCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags);
    void InitSound();
    void DeleteSoundManager();

    // The window system made at start-up; null once deleted, or when none is linked in.
    WindowSystem* GetWindowSystem() const { return windowSystem_.get(); }
    void DeleteWindowSystem();

    DisplayLayer* GetDisplayLayer() const { return display_.load(); }
    void SetDisplayLayer(DisplayLayer* display);

    // Stops the helper thread and waits for it; from the helper thread itself only asks it to stop.
    void StopHelperThread();
    bool IsHelperThreadRunning() const { return helper_.joinable(); }

private:
    TPlatformImpl(const TString& commandLine, const VersionBlock& version);
    void HelperThread();

    // EventPumpHost
    bool IsDeviceValid() override;
    void RestoreDevice() override;
    void ResetWorkingCount() override;
    bool ToggleFullScreen() override;
    void ToggleFps() override;
    void GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) override;
    bool IsDrawingSuspended() override;
    void UpdateDesktopMode() override;
    void SetSoundEnabled(bool enabled) override;
    void ServiceSound() override;
    void RunMainTasks() override;
    uint32_t MillisecondsUntilDue() override;
    void KeepOnTop() override;
    void Invalidate() override;
    void MouseMoved(int32_t windowX, int32_t windowY) override;
    void MouseLeft() override;
    void CaptureMouse(bool capture) override;
    void FocusWindow() override;

    TString commandLine_;
    bool hosted_ = false;
    bool activeXTest_ = false;
    float displayScale_ = 1.0f;
    bool vectorDrawerSetUp_ = false;
    std::optional<bool> hostFullScreen_;
    bool cursorShown_ = true;  // what the "-pq=" portal was last asked for
    // The remembered cursor (none: the built-in arrow, made on first need) and its hot spot.
    std::shared_ptr<TTexture> cursorImage_;
    int cursorHotX_ = 0;
    int cursorHotY_ = 0;
    std::shared_ptr<TTexture> builtInCursor_;

    std::string programPath_;
    std::string programFolder_;
    std::string startupDirectory_;
    std::string logFolder_;
    std::string commonFolder_;
    std::string desktopFolder_;
    uint32_t startTick_ = 0;
    std::atomic<uint32_t> lastTime_{0};  // clocks on other threads read the time too

    TString title_;
    TString version_;
    TString internalName_;

    std::unique_ptr<os::SingleInstanceLock> instanceLock_;
    TRandom random_;
    TTaskList mainTasks_;
    TStringTable stringTable_;
    TAssetManager assetManager_;
    std::unique_ptr<TSoundManager> soundManager_;
    // Read by the helper thread: made before it starts, deleted after it stops.
    std::unique_ptr<WindowSystem> windowSystem_;
    bool displayOpened_ = false;

    platform::NullHostTransport hostTransport_;
    HostLink hostLink_;

    std::unique_ptr<platform::VideoSession> video_;
    std::unique_ptr<platform::Window> window_;
    platform::SdlEventSource sdlEvents_;
    // The window system's events, or the scripted source installed when this object was made.
    platform::NativeEventSource* eventSource_ = &sdlEvents_;
    std::unique_ptr<EventPump> pump_;

    // The helper thread reads the display layer; the lock keeps it from being withdrawn mid-call.
    std::atomic<DisplayLayer*> display_{nullptr};
    std::mutex displayLock_;
    std::atomic<bool> stopHelper_{false};
    std::thread helper_;
};
