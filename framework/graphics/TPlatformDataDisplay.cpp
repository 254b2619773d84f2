// Display set-up with its fall-backs, device loss and restore, and the low-video-memory mode.
#include <cmath>

#include <SDL.h>

#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TDxTextureData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/AnimationLibrary.h"
#include "framework/graphics/ModelAssetLoader.h"
#include "framework/graphics/TextureAssetLoader.h"

namespace {

// The instance GetInstance returns. The constructor sets it, and the destructor clears it only if
// it still points at that object.
TPlatformData* gInstance = nullptr;

// Milliseconds, compared with differences of host_->GetTime(). A throttled request within 250 ms
// of a pending one changes nothing.
constexpr uint32_t kRestoreThrottle = 250;
// Inside an outer window, SetDisplay does nothing until 1000 ms have passed since the last restore
// request.
constexpr uint32_t kHostedRestoreQuiet = 1000;
// Restore only tries to bring surfaces back after this many frames have begun since the counter
// was last reset. Fewer means the display never settled, so it is built anew. BeginDraw counts the
// frames; SetDisplay and a successful Restore reset the count.
constexpr uint32_t kGoodFramesBeforeRestore = 3;

const char* const kOutOfMemoryText =
    "You cannot run this application at your current screen resolution or bit depth (out of memory). Change your "
    "display settings and run again. Closing other applications might also help.";

// Clears the re-entry guard on every way out.
struct GuardScope {
    bool& guard;
    // Set on entry, so a nested call to the same method finds it and backs off.
    explicit GuardScope(bool& g) : guard(g) { guard = true; }
    ~GuardScope() { guard = false; }
};

}  // namespace

// context_ is declared after device_ and host_, so both are built and can be dereferenced by the
// time it is constructed.
TPlatformData::TPlatformData(std::unique_ptr<GpuDevice> device, std::unique_ptr<TDisplayHost> host)
    : device_(std::move(device)), host_(std::move(host)), context_(*device_, *host_) {
    // Out-of-memory reports from the context switch this object into low-video-memory mode.
    context_.SetOutOfVideoMemoryHandler([this] { OutOfVideoMemory(); });
    // The saved low-memory choice is read only for hosts where IsPqHost is false. With such a
    // host, low-memory mode makes SetDisplay fail outright.
    if (!host_->IsPqHost()) LoadDisplaySettings();
    gInstance = this;
    // The loaders are installed after gInstance is set, and the destructor withdraws them only
    // when this object is still the instance.
    TextureAssetLoader::Install();
    ModelAssetLoader::Install();
    PrepareAnimationLibrary();
}

TPlatformData::~TPlatformData() {
    if (gInstance == this) {
        gInstance = nullptr;
        TextureAssetLoader::Withdraw();
        ModelAssetLoader::Withdraw();
    }
    // Textures may outlive the display (the cursor, objects of the game): their surfaces go now,
    // while the device is still there, and they never reach for it again.
    while (!textureData_.empty()) textureData_.back()->Detach();
    // The context goes only after every texture surface has been let go.
    context_.Destroy();
}

TPlatformData* TPlatformData::GetInstance() { return gInstance; }

// Reads back the Settings element that OutOfVideoMemory writes. Missing text or a missing element
// leaves the flag false; any nonzero LowMemoryVideo turns it on.
void TPlatformData::LoadDisplaySettings() {
    const TString text = host_->ReadDisplaySettings();
    if (text.IsEmpty()) return;
    TXmlNode root;
    root.LoadFromString(text.CStr(), text.Length());
    TXmlNode* settings = root.FindChild("Settings");
    if (!settings) return;
    lowMemoryVideo_ = settings->GetAttribute("LowMemoryVideo").ToInt() != 0;
    DebugLog("Low memory video card setting enabled!");
}

// Callers write "return Fail(...)", so nothing after the call runs even if ExitProcess returns.
void TPlatformData::Fail(const char* caption, const char* text) {
    host_->ShowMessage(caption, text);
    host_->ExitProcess(-1);
}

// Only one set-up runs at a time. The checks below either return early or switch the request to
// full screen when a window cannot work; in an outer window, which cannot switch, they Fail
// instead. Then the old display is torn down and a new context is built. A failed build goes to
// HandleSetDisplayFailure, which may call back here with force set and the other mode.
void TPlatformData::SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool hostedWindow) {
    // A call made while a set-up runs sleeps 50 ms and is dropped.
    if (setDisplayGuard_) {
        host_->Sleep(50);
        return;
    }
    GuardScope guard(setDisplayGuard_);

    // Such a host always runs windowed, with no messages.
    if (host_->IsZylomHost()) {
        fullScreen = false;
        quiet = true;
    }
    if (!host_->HasPlatform()) return;
    if (host_->IsMinimizedPaused()) {
        host_->Sleep(100);
        return;
    }
    // In low-memory mode the display is always full screen.
    if (lowMemoryVideo_) {
        if (host_->IsPqHost()) return Fail("Error", kOutOfMemoryText);
        DebugLog("SetDisplay Forcing Fullscreen (MEMORY)");
        fullScreen = true;
    }
    if (!host_->IsActive() && !force) return;
    const bool outerWindow = host_->HasOuterWindow();
    // With an outer window, a windowed request always counts as hosted. A full-screen one keeps
    // the hostedWindow it was given.
    if (outerWindow) hostedWindow = !fullScreen || hostedWindow;
    // After a fatal failure, any further set-up ends the process.
    if (fatal_) return host_->ExitProcess(-1);
    // Decided: inside an outer window, every call within a second of a restore request waits for
    // that restore instead of rebuilding twice.
    if (outerWindow && host_->GetTime() - restoreRequestTime_ < kHostedRestoreQuiet) return;
    // A new display starts Restore's good-frame count from zero.
    workingCount_ = 0;

    // Any value other than -1 is treated as a desktop of 8 bits or less, which cannot show a
    // window.
    if (context_.GetDesktopColours() != -1 && !fullScreen) {
        if (outerWindow)
            return Fail("Error",
                        "You cannot run this application when your video mode is 8 bits or less. Change your display "
                        "settings and run again.");
        DebugLog("SetDisplay Forcing Fullscreen (PALLETTED)");
        fullScreen = true;
    }
    // Same mode and size, not forced: nothing to do. For example, asking twice for an 800x600
    // window returns here the second time.
    if (fullScreen == fullScreen_ && width == targetRect_.Width() && height == targetRect_.Height() && !force) return;
    // The scaled window must be smaller than the desktop on both axes. For example, 800x600 at
    // scale 1.25 needs 1000x750: it fits a 1024x768 desktop, but not a desktop exactly 1000 wide,
    // because equal counts as too small.
    if (!fullScreen && !host_->IsPqHost()) {
        const float scale = host_->GetDisplayScale();
        const int scaledWidth = int(width * scale), scaledHeight = int(height * scale);
        if (context_.GetDesktopWidth() <= scaledWidth || context_.GetDesktopHeight() <= scaledHeight) {
            if (outerWindow)
                return Fail("Error",
                            "You cannot run this application at your current screen resolution. Change your display "
                            "settings and run again.");
            DebugLog("SetDisplay Forcing Fullscreen (SMALL)");
            fullScreen = true;
        }
    }
    if (!fullScreen && context_.HasTooLittleVideoMemory()) {
        if (outerWindow) return Fail("Error", kOutOfMemoryText);
        DebugLog("SetDisplay Forcing Fullscreen (MEMORY)");
        fullScreen = true;
    }

    // From here the old display is gone. Assets are released, every rectangle takes the new size,
    // the viewport stack is emptied, and a pending restore is dropped because the rebuild replaces
    // it.
    host_->ReleaseAssets();
    host_->SetModeChangePending();
    fullScreen_ = fullScreen;
    viewport_ = targetRect_ = screenRect_ = clipRect_ = TRect(0, 0, width, height);
    viewportStack_.clear();
    restoreRequested_ = false;
    inScene_ = false;
    boundTexture_ = 0;
    context_.Destroy();

    // Set by OutOfVideoMemory, so the player is told once, just before the low-memory rebuild.
    if (rebuildPending_) {
        host_->ShowMessage("Reconfiguring",
                           "Your video card doesn't have enough memory in the current mode. Changing to another "
                           "mode. This setting will be saved so you won't see this box again. This will take less "
                           "than a minute. Press OK to continue.");
        rebuildPending_ = false;
    }
    // 16-bit surfaces in low-memory mode, 32-bit otherwise. The value is kept for GetDisplayDepth.
    const int depth = lowMemoryVideo_ ? 16 : 32;
    displayDepth_ = depth;
    const uint32_t flags = hostedWindow ? 3 : 1;
    if (!context_.Create(host_->GetMainWindow(), fullScreen, width, height, depth, flags)) {
        // The fall-back runs its own set-up, which must not find this one's guard.
        setDisplayGuard_ = false;
        HandleSetDisplayFailure(width, height, fullScreen, quiet);
        return;
    }
    // Not when full screen is itself the fall-back of a window that failed.
    if (fullScreen && !hostedWindow && !inFallback_ && FullScreenFellShort(width, height)) {
        // The window set-up runs its own guard.
        setDisplayGuard_ = false;
        SetDisplay(width, height, false, true, true, false);
        return;
    }
    // A set-up that works ends any fall-back chain, so a later failure gets its own fall-back
    // again.
    inFallback_ = false;
    FinishSetDisplay(fullScreen, hostedWindow);
}

// Full screen is the desktop's size given to the window. A screen without a window manager never
// grants it and shows the game's corner in the window as it was; a window of the game's own size
// shows it whole. Decided here rather than refused as a failed display: the display works, so
// there is nothing to tell the player.
bool TPlatformData::FullScreenFellShort(int width, int height) {
    // The part of the screen the window actually covers after the full-screen request.
    const GpuRect shown = device_->WindowArea();
    const int desktopWidth = context_.GetDesktopWidth(), desktopHeight = context_.GetDesktopHeight();
    // An unknown size says nothing, so full screen is trusted.
    if (shown.Width() <= 0 || shown.Height() <= 0) return false;
    // For example, on a 1920x1080 desktop an area of 800x600 falls short, while 1920x1080 does
    // not.
    if (shown.Width() >= desktopWidth && shown.Height() >= desktopHeight) return false;
    // Without a possible window, the corner view is kept rather than having no display.
    if (!CanRunInAWindow(width, height)) return false;
    DebugLog("Full screen left the window at %dx%d on a %dx%d desktop (no window manager?): a %dx%d window instead",
             shown.Width(), shown.Height(), desktopWidth, desktopHeight, width, height);
    return true;
}

// The same tests SetDisplay applies before choosing a window, but without display scaling, and
// adding low-memory mode. For example, 800x600 on an 800x600 desktop is refused.
bool TPlatformData::CanRunInAWindow(int width, int height) {
    const bool tooSmall = context_.GetDesktopWidth() <= width || context_.GetDesktopHeight() <= height;
    return context_.GetDesktopColours() == -1 && !tooSmall && !context_.HasTooLittleVideoMemory() && !lowMemoryVideo_;
}

// Always returns false. The cases run in order: a palette desktop is fatal; an outer window, an
// earlier full-screen success, or a game not in front turns the failure into a later restore. A
// window with a known cause moves to full screen. A second failure in a chain quits, and any other
// failure tries the other mode once.
bool TPlatformData::HandleSetDisplayFailure(int width, int height, bool fullScreen, bool quiet) {
    if (context_.IsPalettized() && context_.GetDesktopColours() <= 256) {
        if (!quiet)
            host_->ShowMessage("Error",
                               "DirectX requires that you have your screen set to 256 color mode or higher for any "
                               "DirectX application to run. Please go to your control panel and select 256 color "
                               "mode or install new video drivers to run this game. Exiting.");
        // fatal_ makes every later SetDisplay end the process as well.
        fatal_ = true;
        host_->ExitProcess(-1);
        return false;
    }
    // An outer window gets no fall-back; the restore retries the same set-up later, after
    // SetDisplay's one-second quiet.
    if (host_->HasOuterWindow()) {
        RequestRestore();
        return false;
    }
    // Full screen has worked before, so this failure is taken as passing.
    if (fullScreenSucceeded_ && fullScreen) {
        RequestRestore();
        host_->Sleep(150);
        return false;
    }
    const bool active = host_->IsActive(), foreground = host_->IsForeground();
    // A failure while the game is inactive or behind another window is taken as a loss to restore,
    // not as an unsupported mode, except inside a fall-back.
    if (!inFallback_ && (!active || !foreground)) {
        DebugLog("SetDisplay marking DirectX Broken: %s, %s", active ? "ACTIVE" : "INACTIVE",
                 foreground ? "FOREGROUND" : "BACKGROUND");
        RequestRestore();
        return false;
    }
    // A window that failed for a known reason goes to full screen. inFallback_ is set so that, if
    // full screen fails too, the chain ends below.
    if (!fullScreen) {
        const char* reason = nullptr;
        const float scale = host_->GetDisplayScale();
        if (context_.GetDesktopColours() != -1)
            reason = "Cannot run in 256 color mode or lower in a window. Switching to full screen.";
        else if (context_.GetDesktopWidth() <= int(width * scale) || context_.GetDesktopHeight() <= int(height * scale))
            reason =
                "Cannot run in a window when your desktop is set to 800x600 or lower resolution. Switching to full "
                "screen.";
        else if (context_.HasTooLittleVideoMemory())
            reason = "Cannot run in a window: Insufficient video memory. Switching to full screen.";
        if (reason) {
            if (!quiet) host_->ShowMessage("Error", reason);
            inFallback_ = true;
            SetDisplay(width, height, true, true, false, false);
            return false;
        }
    }
    // The fall-back failed as well: the game is told to quit, and fatal_ stops any further set-up.
    if (inFallback_) {
        DebugLog("ERROR FALLBACK FAILED");
        host_->ShowMessage("Error",
                           "Failed to initialize window. Please try running the game again. If that doesn't help, try "
                           "changing the screen resolution and color depth. If that fails, then your video card does "
                           "not support this game.");
        host_->PostQuit(0);
        fatal_ = true;
        return false;
    }
    // First failure with no known cause: try the other mode once. In the full-screen case, the
    // message shows only after the window attempt returns.
    inFallback_ = true;
    if (fullScreen) {
        SetDisplay(width, height, false, true, false, false);
        if (!quiet)
            host_->ShowMessage("Error",
                               "Failed to initialize full screen mode. Your video card is not supported. Trying to run "
                               "in a window.");
    } else {
        if (!quiet) host_->ShowMessage("Error", "Failed to initialize windowed mode. Trying full screen.");
        SetDisplay(width, height, true, true, false, false);
    }
    return false;
}

// Runs only after the context was created. It shows the window, reads the device caps, takes the
// back buffer and sets the fixed states. Then, if the device is valid, it resets the transforms
// and lighting, sets the cursor once, and brings the assets back.
void TPlatformData::FinishSetDisplay(bool fullScreen, bool hostedWindow) {
    if (!hostedWindow) ShowMainWindow(fullScreen);
    const GpuCaps caps = device_->Caps();
    separateTextureMemories_ = caps.separateTextureMemories;
    noSpecularGouraud_ = !caps.specularGouraud;
    squareTexturesRequired_ = caps.squareTexturesOnly;
    screenTarget_ = device_->BackBuffer();
    ApplyFixedStates();
    // Presents once right after set-up when the host has assets and drawing is not suspended.
    if (host_->GetAssetCount() > 0 && !host_->IsDrawingSuspended()) context_.Present();
    if (IsDeviceValid()) {
        const TMat4 identity;
        SetWorld(identity);
        SetView(identity);
        // The field of view π/4 radians is 45 degrees; the near and far planes match the defaults
        // of nearPlane_ and farPlane_.
        Set3dProjection(0.1f, 1000.0f, 0.7853982f, 0.0f);
        SetAmbient(TColor(1.0f, 1.0f, 1.0f, 1.0f));
        GpuMaterial material;
        // Half-grey ambient material under white ambient light.
        material.ambient[0] = material.ambient[1] = material.ambient[2] = 0.5f;
        SetMaterial(material);
        // The host cursor is set only on the first valid set-up and only when no cursor image
        // exists yet.
        if (!cursorChosen_ && !context_.HasCursorImage()) {
            cursorChosen_ = true;
            host_->SetPlatformCursor(nullptr, 2, 2, 0);
        }
        RestoreAssets();
        host_->InvalidateWindows();
        // Later, HandleSetDisplayFailure treats a full-screen failure as passing.
        if (fullScreen) fullScreenSucceeded_ = true;
    }
}

void TPlatformData::ShowMainWindow(bool fullScreen) {
    SDL_Window* window = host_->GetMainWindow();
    if (!window) return;
    if (!fullScreen) {
        // A window nobody has placed yet sits at the screen's corner; it opens in the middle of
        // its monitor instead (the whole monitor, not the work area).
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_Rect monitor;
        const int index = SDL_GetWindowDisplayIndex(window);
        // A window at (0,0) counts as never placed. For example, an 800x600 window on a 1920x1080
        // monitor at (0,0) moves to (560,240).
        if (x == 0 && y == 0 && index >= 0 && SDL_GetDisplayBounds(index, &monitor) == 0) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_SetWindowPosition(window, monitor.x + (monitor.w - w) / 2, monitor.y + (monitor.h - h) / 2);
        }
    }
    SDL_ShowWindow(window);
    // A full-screen window is also raised to the front.
    if (fullScreen) SDL_RaiseWindow(window);
}

// Keeps the current size. Returns false, changing nothing, only when a window is asked for and
// cannot be had. True means a set-up was attempted, not that it worked.
bool TPlatformData::SetFullScreen(bool fullScreen) {
    if (!fullScreen && !CanRunInAWindow(targetRect_.Width(), targetRect_.Height())) return false;
    SetDisplay(targetRect_.Width(), targetRect_.Height(), fullScreen, false, false, false);
    return true;
}

// A lost display is noticed here and becomes a restore request. A pending request keeps the device
// invalid until Restore or SetDisplay clears it.
bool TPlatformData::IsDeviceValid() {
    if (restoreRequested_) return false;
    if (device_->HasDisplay()) return true;
    RequestRestore();
    return false;
}

void TPlatformData::RequestRestore() {
    restoreRequested_ = true;
    restoreRequestTime_ = host_->GetTime();
}

// Repeated requests within 250 ms keep the earlier time. For example, requests at 1000 and 1200
// leave the time at 1000; one at 1300 moves it to 1300.
void TPlatformData::RequestRestoreThrottled() {
    if (restoreRequested_ && host_->GetTime() - restoreRequestTime_ <= kRestoreThrottle) return;
    RequestRestore();
}

// A call made while a restore runs only records a request. Otherwise the method rebuilds through
// SetDisplay when there is no display, a rebuild is pending, too few frames have passed, restoring
// surfaces fails, or the cooperative test keeps failing. In the remaining case it brings back the
// surfaces and then the assets.
void TPlatformData::Restore() {
    if (restoreGuard_) {
        RequestRestore();
        host_->Sleep(50);
        return;
    }
    GuardScope guard(restoreGuard_);
    if (host_->IsMinimizedPaused()) {
        host_->Sleep(50);
        return;
    }
    const int w = targetRect_.Width(), h = targetRect_.Height();
    // Before the first set-up there is no display to bring back.
    if (w <= 0 || h <= 0) return;
    host_->ReleaseAssets();
    // No display, or a low-memory rebuild pending: the display is built anew, with no messages.
    if (!device_->HasDisplay() || rebuildPending_) {
        DebugLog("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()");
        SetDisplay(w, h, fullScreen_, true, true, false);
        return;
    }
    GpuResult result = device_->TestCooperativeLevel();
    if (Succeeded(result)) {
        // For example, a loss after two frames rebuilds at once when active. When inactive, the
        // request is recorded for a later call.
        if (workingCount_ < kGoodFramesBeforeRestore) {
            if (host_->IsActive()) {
                DebugLog("TPlatformData::Restore: Working count too small (%d). Calling SetDisplay()", int(workingCount_));
                SetDisplay(w, h, fullScreen_, true, false, false);
            } else {
                RequestRestore();
            }
            return;
        }
        // Both are cleared before restoring, so a failure below starts from zero.
        workingCount_ = 0;
        restoreRequested_ = false;
        result = device_->RestoreAllSurfaces();
        if (Succeeded(result)) {
            RestoreAssets();
            host_->InvalidateWindows();
            return;
        }
        if (result == GpuResult::WrongMode) {
            DebugLog("Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.");
        } else {
            DebugLog("RestoreAllSurfaces failed!\n");
            // Check turns an out-of-memory result into low-memory mode, which the SetDisplay below
            // then builds.
            Check(result);
        }
        SetDisplay(w, h, fullScreen_, true, false, false);
        return;
    }
    // At most five tries, 100 ms apart, while the game is active. A wrong-mode result rebuilds at
    // once, and an already-set exclusive mode stops. A missing exclusive mode is taken again;
    // otherwise the test is repeated. For example, if taking exclusive mode succeeds on the first
    // try, the loop exits and the display is rebuilt below.
    for (int pass = 0; Failed(result); ++pass) {
        if (result == GpuResult::WrongMode) {
            SetDisplay(w, h, fullScreen_, true, false, false);
            return;
        }
        if (!host_->IsActive()) return;
        host_->Sleep(100);
        if (result == GpuResult::ExclusiveModeAlreadySet) return;
        if (result == GpuResult::NoExclusiveMode) result = device_->SetExclusive();
        else result = device_->TestCooperativeLevel();
        if (pass >= 4) return;
    }
    DebugLog("Restore: Test Cooperative level failed. Calling SetDisplay");
    SetDisplay(w, h, fullScreen_, true, false, false);
}

// IsDeviceValid may itself record a restore request when the display is gone.
void TPlatformData::RestoreAssets() {
    if (!IsDeviceValid()) {
        DebugLog("RestoreAssets: DX broken");
        return;
    }
    host_->RestoreAssets();
    host_->InvalidateWindows();
}

// Happens once: it is skipped when already in low-memory mode or when there is no display. The
// pending request and rebuildPending_ make the next Restore go to SetDisplay, which tells the
// player and builds 16-bit surfaces. The saved setting is read by LoadDisplaySettings on the next
// run.
void TPlatformData::OutOfVideoMemory() {
    if (lowMemoryVideo_ || !device_->HasDisplay()) return;
    DebugLog("OutOfVideoMemory triggered!");
    lowMemoryVideo_ = true;
    RequestRestore();
    rebuildPending_ = true;
    TXmlNode settings("Settings");
    settings.SetAttribute("LowMemoryVideo", "1");
    if (!host_->WriteDisplaySettings(settings.ToString())) DebugLog("Could not save the display settings");
}

// Returns whether the result succeeded. An out-of-memory result also switches to low-memory mode.
bool TPlatformData::Check(GpuResult result) {
    if (result == GpuResult::OutOfVideoMemory) OutOfVideoMemory();
    return Succeeded(result);
}

// Counts as done unless the device reports it is still drawing; any other result, errors too,
// counts as done.
bool TPlatformData::IsFlipDone() { return device_->FlipStatus() != GpuResult::StillDrawing; }

void TPlatformData::ToggleFps() {
    if (renderer_) renderer_->ToggleFps();
}

// Replaces the renderer's top clip rectangle with the game area, starting at the origin.
void TPlatformData::ClipToGameArea(int width, int height) {
    if (!renderer_) return;
    renderer_->PopClipRect();
    renderer_->PushClipRect(TRect(0, 0, width, height));
}

void TPlatformData::GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) {
    const TPoint p = context_.WindowToGame(windowX, windowY);
    x = p.x;
    y = p.y;
}

void TPlatformData::MouseMoved(int32_t windowX, int32_t windowY) {
    // The window rectangle is refreshed first, so the conversion uses where the window is now.
    context_.UpdateWindowRect();
    const TPoint p = context_.WindowToGame(windowX, windowY);
    context_.UpdateCursor(p.x, p.y, false);
}
