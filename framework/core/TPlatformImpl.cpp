/*
 * Implements the application object. Create builds it and, unless several copies are allowed,
 * takes the single-instance lock or asks the lock's holder to come forward. The constructor finds
 * the program and content folders, formats the version and title, makes the window system and
 * starts the helper thread, which redraws the cursor through the display layer. PumpEvents reports
 * only quit until CreateMainWindow has made the event pump. The EventPumpHost callbacks and
 * HostLink services mostly forward to the display layer, window, window system or sound manager;
 * display_ is swapped only under displayLock_, which the helper holds while redrawing.
 */
#include "framework/core/TPlatformImpl.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

#include "framework/audio/TSoundManager.h"
#include "framework/core/AppDataFolders.h"
#include "framework/core/CommandLine.h"
#include "framework/core/ContentFolder.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/window/HardwareCursor.h"

namespace {

constexpr int kInitialWidth = 480;
constexpr int kInitialHeight = 360;
constexpr const char* kInitialTitle = "Northgale";
constexpr const char* kDefaultTitle = "Kindling Application";

// Casts to unsigned char because std::isspace is undefined for negative char values; "  Game"
// becomes "Game" and an all-space text becomes empty.
std::string TrimLeadingSpace(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// Folders come from the file layer with a trailing "/", which the logical prefixes do not want.
std::string WithoutTrailingSlash(std::string folder) {
    // The size check keeps a lone "/" intact; "/home/u/Game/" becomes "/home/u/Game".
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string DataFolder(bool common, const TString& title) {
    char buffer[4096];
    // Any nonzero result from GetAppDataFolder gives an empty string, which SetupFolders treats as
    // no folder.
    if (GetAppDataFolder(common, title.CStr(), buffer, sizeof buffer) != 0) return std::string();
    return WithoutTrailingSlash(buffer);
}

std::string DesktopFolder() {
    char buffer[4096];
    return GetDesktopFolder(buffer, sizeof buffer) == 0 ? std::string(buffer) : std::string();
}

}  // namespace

std::string TPlatformImpl::InstanceLockName(const std::string& programPath) {
    std::string name;
    // Example: "/Opt/Game" loses both slashes and is lower-cased to "optgame", giving
    // "optgame_MUTEX".
    for (char c : programPath)
        if (c != '/' && c != ':') name += char(std::tolower(static_cast<unsigned char>(c)));
    return name + "_MUTEX";
}

std::unique_ptr<TPlatformImpl> TPlatformImpl::Create(const TString& commandLine, bool allowMultipleInstances,
                                                     const VersionBlock& version) {
    // The object, and so its helper thread, exists before the lock is checked; returning nullptr
    // destroys it again through the destructor.
    std::unique_ptr<TPlatformImpl> application(new TPlatformImpl(commandLine, version));
    if (!allowMultipleInstances) {
        auto lock = std::make_unique<os::SingleInstanceLock>(InstanceLockName(application->programPath_));
        if (lock->HeldElsewhere()) {
            lock->AskHolderToComeForward();
            return nullptr;
        }
        application->instanceLock_ = std::move(lock);
    }
    return application;
}

// The services capture this and run later, hence their null checks; hostTransport_ is declared
// before hostLink_, so it is built first.
TPlatformImpl::TPlatformImpl(const TString& commandLine, const VersionBlock& version)
    : commandLine_(commandLine),
      hostLink_(hostTransport_, HostLink::Services{
                                    [] { return os::MonotonicMilliseconds(); },
                                    [this]() -> std::optional<float> {
                                        if (!soundManager_) return std::nullopt;
                                        return soundManager_->GetGroupVolume(-1);
                                    },
                                    [this](float volume) {
                                        if (soundManager_) soundManager_->SetMasterVolume(volume);
                                    },
                                    [this] {
                                        ShowCursor(false);
                                        platform::ApplyArrowCursor();
                                    },
                                    [this] {
                                        // Shown first: a hidden cursor only remembers its image.
                                        ShowCursor(true);
                                        SetCursor(cursorImage_, cursorHotX_, cursorHotY_, 0);
                                        if (DisplayLayer* display = display_.load()) display->ApplyHardwareCursor();
                                    },
                                    [this] {
                                        if (window_) window_->CaptureMouse(false);
                                    },
                                }) {
    programPath_ = os::ProgramPath();
    // Keeps the trailing slash: "/opt/game/run" gives "/opt/game/"; with no slash rfind gives
    // npos, npos + 1 is 0 and the folder is empty.
    programFolder_ = programPath_.substr(0, programPath_.rfind('/') + 1);
    char here[4096];
    if (getcwd(here, sizeof here)) startupDirectory_ = here;
    // Content is found from the program's own file, never from the folder it was started in.
    const std::string contentFolder = FindContentFolder(programFolder_, version.installedContentFolder);
    // No chdir happens when no content folder is found; a failed chdir clears programFolder_, and
    // the assignment below then copies the empty value into the log, common and desktop folders.
    if (!contentFolder.empty() && chdir(contentFolder.c_str()) != 0) programFolder_.clear();

    // Must come before CreateMainWindow, which binds the pump to whatever eventSource_ points at.
    if (platform::ScriptedEventSource* scripted = platform::GetScriptedEventSource()) eventSource_ = scripted;
    startTick_ = os::MonotonicMilliseconds();
    logFolder_ = commonFolder_ = desktopFolder_ = programFolder_;

    version_ = TString::Format("%d.%d.%d.%d", version.version[0], version.version[1], version.version[2],
                               version.version[3]);
    internalName_ = version.internalName.c_str();
    // The "gamename" setting wins over the product name, whose leading spaces are dropped.
    title_ = TSettingsMap::Get("gamename", TrimLeadingSpace(version.productName).c_str());
    if (title_.IsEmpty()) title_ = kDefaultTitle;

    windowSystem_ = CreateWindowSystem();
    // Started last, so every member the helper reads already exists.
    helper_ = std::thread([this] { HelperThread(); });
}

TPlatformImpl::~TPlatformImpl() {
    // The helper stops before the window system it reads is deleted; then the pump, the window and
    // the video session go in that order.
    StopHelperThread();
    DeleteWindowSystem();
    if (window_) window_->CaptureMouse(false);
    pump_.reset();
    window_.reset();
    video_.reset();
}

bool TPlatformImpl::IsPqHost() const { return HasSwitch(commandLine_, "-pq="); }

void TPlatformImpl::SetHosted(bool hosted) {
    hosted_ = hosted;
    if (pump_) pump_->SetHosted(hosted);
}

void TPlatformImpl::SetupFolders() {
    // Hosted programs other than a "-pq=" host skip this and keep the program folder for all
    // three.
    if (!hosted_ || IsPqHost()) {
        // Without a data folder the program folder, set at creation, keeps the log.
        if (std::string user = DataFolder(false, title_); !user.empty()) logFolder_ = user;
        commonFolder_ = DataFolder(true, title_);
        // Each fallback ends at the log folder, which may itself still be the program folder.
        if (commonFolder_.empty()) commonFolder_ = logFolder_;
        desktopFolder_ = DesktopFolder();
        if (desktopFolder_.empty()) desktopFolder_ = logFolder_;
    }
    // Runs after the constructor's move into the content folder and so overrides it; a failed
    // change is only logged.
    if (auto folder = WorkingDirectoryArgument(commandLine_)) {
        DebugLog("Switching current directory to: %s", folder->CStr());
        if (chdir(folder->CStr()) != 0) DebugLog("Cannot switch to %s", folder->CStr());
    }
}

bool TPlatformImpl::CreateMainWindow() {
    video_ = std::make_unique<platform::VideoSession>();
    if (!video_->IsOpen()) {
        DebugLog("Error: no window system: %s", video_->Error().c_str());
        return false;
    }
    std::string error;
    window_ = platform::Window::Create(kInitialTitle, kInitialWidth, kInitialHeight, error);
    if (!window_) {
        DebugLog("Error: cannot create the main window: %s", error.c_str());
        return false;
    }
    EventPumpHost& host = *this;
    pump_ = std::make_unique<EventPump>(*eventSource_, host, hostLink_, hostTransport_,
                                        [] { return os::MonotonicMilliseconds(); });
    pump_->SetHosted(hosted_);
    pump_->SetPqHost(IsPqHost());
    return true;
}

void TPlatformImpl::SetWindowTitle(const char* title) {
    if (window_) window_->SetTitle(title ? title : "");
}

bool TPlatformImpl::SetWindowIcon(const std::vector<uint32_t>& pixels, int width, int height) {
    return window_ && window_->SetIcon(pixels, width, height);
}

void TPlatformImpl::PumpEvents(TPlatformEvent& out) {
    // Before CreateMainWindow succeeds every call yields a zeroed kEventQuit, so a main loop ends.
    if (!pump_) {
        out = TPlatformEvent{};
        out.type = kEventQuit;
        return;
    }
    pump_->Pump(out);
}

void TPlatformImpl::PostQuit() { eventSource_->PostQuit(); }

bool TPlatformImpl::IsActive() const { return window_ && window_->HasFocus(); }

bool TPlatformImpl::CountsAsActive() const { return !pump_ || pump_->CountsAsActive(); }

bool TPlatformImpl::IsFullScreen() {
    // A "-pq=" host answers with the last state requested of the portal, false if none was.
    if (IsPqHost()) return hostFullScreen_.value_or(false);
    if (DisplayLayer* display = display_.load()) return display->IsFullScreen();
    return window_ && window_->IsDesktopFullScreen();
}

bool TPlatformImpl::SetFullScreen(bool fullScreen) {
    if (IsPqHost()) {
        hostTransport_.RequestFullScreen(fullScreen);
        hostFullScreen_ = fullScreen;
        if (DisplayLayer* display = display_.load()) display->SetFullScreen(fullScreen);
        return true;
    }
    if (DisplayLayer* display = display_.load()) return display->SetFullScreen(fullScreen);
    return window_ && window_->SetDesktopFullScreen(fullScreen);
}

void TPlatformImpl::SetDisplay(int width, int height, bool fullScreen) {
    if (IsPqHost()) {
        hostTransport_.RequestFullScreen(fullScreen);
        hostFullScreen_ = fullScreen;
        // The portal is asked for full screen and the display itself opens windowed.
        fullScreen = false;
    }
    // A portal's window cannot be hosted here, so the game is never scaled into one.
    displayScale_ = 1.0f;
    if (DisplayLayer* display = display_.load()) {
        display->SetDisplay(width, height, fullScreen, hosted_);
        // The first picture of a new display shows nothing left over in its memory.
        if (!displayOpened_ && windowSystem_) windowSystem_->ClearRootScreen();
        displayOpened_ = true;
        // Nothing here resets the flag, so the drawer is set up once even if another display layer
        // is installed later.
        if (!vectorDrawerSetUp_) {
            vectorDrawerSetUp_ = true;
            display->SetUpVectorDrawer();
        }
        display->CalibratePixelOffset();
    }
}

bool TPlatformImpl::GetDisplayScale(float& scale) const {
    // The scale is always 1; the return value only says whether the game is hosted.
    scale = displayScale_;
    return hosted_;
}

uint32_t TPlatformImpl::GetTime() {
    // Unsigned arithmetic: subtracting a grown host pause can make now smaller than an earlier
    // reading.
    const uint32_t now = os::MonotonicMilliseconds() - startTick_ - hostLink_.GetHostPausedTime();
    // Compared as a signed difference so that the 49-day wrap still counts as forwards.
    uint32_t last = lastTime_.load();
    // A failed compare_exchange_weak reloads last; the loop ends once now is stored or a later
    // value is seen. Last 100 and now 90 give -10, so 100 is returned.
    while (int32_t(now - last) > 0 && !lastTime_.compare_exchange_weak(last, now)) {
    }
    return int32_t(now - last) > 0 ? now : last;
}

void TPlatformImpl::ShowCursor(bool on) {
    if (on == cursorShown_) return;
    cursorShown_ = on;
    if (DisplayLayer* display = display_.load())
        display->UseHardwareCursor(on);
    else
        platform::ShowDesktopCursor(on);
}

void TPlatformImpl::SetCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) {
    // Only flags 0 are remembered, so they survive hiding and showing; other flags apply once.
    if (flags == 0) {
        cursorImage_ = image;
        cursorHotX_ = hotX;
        cursorHotY_ = hotY;
    }
    if (!cursorShown_) return;
    DisplayLayer* display = display_.load();
    if (!display) return;
    if (!image) {
        // The built-in arrow is loaded on first need and reused.
        if (!builtInCursor_) builtInCursor_ = display->LoadBuiltInCursor();
        image = builtInCursor_;
    }
    display->SetCursorImage(std::move(image), hotX, hotY, flags);
}

void TPlatformImpl::InitSound() {
    if (!soundManager_) soundManager_ = std::make_unique<TSoundManager>();
    if (!soundManager_->Init()) DebugLog("Sound is not available; running silent");
}

void TPlatformImpl::DeleteSoundManager() { soundManager_.reset(); }

void TPlatformImpl::DeleteWindowSystem() { windowSystem_.reset(); }

void TPlatformImpl::SetDisplayLayer(DisplayLayer* display) {
    // Taking the helper's lock means a redraw in progress finishes with the old layer before this
    // returns.
    std::lock_guard<std::mutex> hold(displayLock_);
    display_.store(display);
}

void TPlatformImpl::StopHelperThread() {
    stopHelper_.store(true);
    // On the helper thread itself there is no join, only the flag; after a join, later calls only
    // set the flag.
    if (helper_.joinable() && helper_.get_id() != std::this_thread::get_id()) helper_.join();
}

void TPlatformImpl::HelperThread() {
    using std::chrono::milliseconds;
    while (!stopHelper_.load()) {
        bool drawn = true;
        {
            std::lock_guard<std::mutex> hold(displayLock_);
            DisplayLayer* display = display_.load();
            // No layer or suspended drawing counts as drawn, so the loop keeps its 16 ms pace.
            if (display && !IsDrawingSuspended()) drawn = display->RedrawCursor();
        }
        // About 60 wakes a second while redraws succeed, 250 ms after a failed one; a stop can
        // take up to one sleep to be seen.
        std::this_thread::sleep_for(milliseconds(drawn ? 16 : 250));
    }
}

bool TPlatformImpl::IsDeviceValid() {
    DisplayLayer* display = display_.load();
    return !display || display->IsDeviceValid();
}

void TPlatformImpl::RestoreDevice() {
    if (DisplayLayer* display = display_.load()) display->Restore();
}

void TPlatformImpl::ResetWorkingCount() {
    if (DisplayLayer* display = display_.load()) display->ResetWorkingCount();
}

bool TPlatformImpl::ToggleFullScreen() {
    const bool wanted = !IsFullScreen();
    SetFullScreen(wanted);
    // Returns the state read back, which stays the old one if the change failed.
    return IsFullScreen();
}

void TPlatformImpl::ToggleFps() {
    if (DisplayLayer* display = display_.load()) display->ToggleFps();
}

void TPlatformImpl::GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) {
    if (DisplayLayer* display = display_.load()) return display->GetCursorPos(windowX, windowY, x, y);
    x = windowX;
    y = windowY;
}

bool TPlatformImpl::IsDrawingSuspended() { return windowSystem_ && windowSystem_->IsDrawingSuspended(); }

void TPlatformImpl::SetSoundEnabled(bool enabled) {
    if (soundManager_) soundManager_->SetEnabled(enabled);
}

void TPlatformImpl::ServiceSound() {
    if (soundManager_) soundManager_->NotifyListeners();
}

void TPlatformImpl::RunMainTasks() {
    // Picks up the request a second copy made in Create and brings the window forward on the main
    // thread.
    if (os::SingleInstanceLock::TakeComeForwardRequest() && window_) window_->BringForward();
    mainTasks_.RunTasks(0);
}

uint32_t TPlatformImpl::MillisecondsUntilDue() {
    uint32_t due = mainTasks_.MillisecondsUntilReady();
    // The soonest deadline wins: tasks due in 40 ms and sound in 10 ms give 10.
    if (soundManager_) due = std::min(due, soundManager_->MillisecondsUntilMainService());
    if (windowSystem_) due = std::min(due, windowSystem_->MillisecondsUntilDue());
    return due;
}

// The desktop's window manager keeps a full-screen window in front; taking the focus back from
// the user's other windows, as the keep-on-top pass once did, is not done here.
void TPlatformImpl::KeepOnTop() {}

void TPlatformImpl::Invalidate() {
    if (windowSystem_) windowSystem_->Invalidate();
}

void TPlatformImpl::MouseMoved(int32_t windowX, int32_t windowY) {
    if (DisplayLayer* display = display_.load()) display->MouseMoved(windowX, windowY);
}

void TPlatformImpl::UpdateDesktopMode() {
    if (DisplayLayer* display = display_.load()) display->UpdateDesktopMode();
}

void TPlatformImpl::MouseLeft() {
    if (DisplayLayer* display = display_.load()) display->EraseCursor();
}

void TPlatformImpl::CaptureMouse(bool capture) {
    if (window_) window_->CaptureMouse(capture);
}

void TPlatformImpl::FocusWindow() {
    if (window_) window_->TakeFocus();
}
