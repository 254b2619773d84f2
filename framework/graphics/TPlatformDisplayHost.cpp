/*
 * Answers the display layer's questions about the running program by forwarding to the platform
 * singleton, its application and window system, and the asset manager. Each call looks these up
 * afresh, and the queries answer false, 0, 1.0, null or an empty string when one is missing, so
 * the display layer can ask before start-up finishes or during shut-down. Display settings are
 * kept as XML text in one file, read whole and saved through the safe-save helper. ExitProcess
 * stops the helper thread before ending the process.
 */
#include "framework/graphics/TPlatformDisplayHost.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "framework/core/FileFunctions.h"
#include "framework/core/SafeFileSave.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/WindowSystem.h"
#include "platform/window/MessageBox.h"

namespace {

const char* const kDisplaySettingsFile = "common:display.xml";

// Null when there is no platform or it has no application yet; every query below treats that as
// inactive or absent.
TPlatformImpl* Application() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetApplication() : nullptr;
}

WindowSystem* Windows() {
    TPlatformImpl* app = Application();
    return app ? app->GetWindowSystem() : nullptr;
}

}  // namespace

bool TPlatformDisplayHost::HasPlatform() { return Application() != nullptr; }

uint32_t TPlatformDisplayHost::GetTime() {
    TPlatform* platform = TPlatform::GetInstance();
    // 0 when there is no platform.
    return platform ? platform->GetTime() : 0;
}

void TPlatformDisplayHost::Sleep(uint32_t milliseconds) {
    // Blocks only the calling thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Activity is the event pump's flag, not the keyboard focus: desktops without a window manager
// never give the focus, and a GL display can be made and restored without it anyway.
bool TPlatformDisplayHost::IsActive() {
    TPlatformImpl* app = Application();
    // A minimized window makes the program inactive even while the event pump counts it as active.
    return app && app->CountsAsActive() && !IsMinimizedPaused();
}

// No separate foreground test: the answer is the same as IsActive.
bool TPlatformDisplayHost::IsForeground() { return IsActive(); }

bool TPlatformDisplayHost::IsMinimizedPaused() {
    TPlatformImpl* app = Application();
    return app && app->GetWindow() && app->GetWindow()->IsMinimized();
}

bool TPlatformDisplayHost::IsPqHost() {
    TPlatformImpl* app = Application();
    return app && app->IsPqHost();
}

bool TPlatformDisplayHost::IsZylomHost() {
    TPlatformImpl* app = Application();
    return app && app->GetHostLink().IsZylomHost();
}

bool TPlatformDisplayHost::IsHosted() {
    TPlatformImpl* app = Application();
    return app && app->IsHosted();
}

// An outer window cannot adopt ours on this desktop: the portal link has no window transport.
bool TPlatformDisplayHost::HasOuterWindow() { return false; }

float TPlatformDisplayHost::GetDisplayScale() {
    float scale = 1.0f;
    TPlatformImpl* app = Application();
    // The out value is used only when the application reports a scale; otherwise the answer is
    // 1.0.
    if (!app || !app->GetDisplayScale(scale)) return 1.0f;
    return scale;
}

SDL_Window* TPlatformDisplayHost::GetMainWindow() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetMainWindow() : nullptr;
}

int TPlatformDisplayHost::GetAssetCount() {
    TAssetManager* assets = TAssetManager::GetInstance();
    return assets ? assets->GetAssetCount() : 0;
}

void TPlatformDisplayHost::ReleaseAssets() {
    if (TAssetManager* assets = TAssetManager::GetInstance()) assets->ReleaseAll();
}

void TPlatformDisplayHost::RestoreAssets() {
    if (TAssetManager* assets = TAssetManager::GetInstance()) assets->RestoreAll();
    // The restore listeners run only after the assets have been restored.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->GetRestoreListeners()->RunTasks(0);
}

void TPlatformDisplayHost::InvalidateWindows() {
    if (WindowSystem* windows = Windows()) windows->Invalidate();
}

bool TPlatformDisplayHost::IsDrawingSuspended() {
    WindowSystem* windows = Windows();
    return windows && windows->IsDrawingSuspended();
}

// Nothing in the program waits for a mode change yet.
void TPlatformDisplayHost::SetModeChangePending() {}

TString TPlatformDisplayHost::ReadDisplaySettings() {
    TFile* file = FileOpen(kDisplaySettingsFile, 0);
    if (!file) return TString();
    std::string text;
    char buffer[512];
    while (unsigned got = FileRead(file, buffer, sizeof buffer)) text.append(buffer, got);
    FileClose(file);
    return TString(text.c_str());
}

bool TPlatformDisplayHost::WriteDisplaySettings(const TString& xml) {
    // Returns the safe-save helper's result for the same file ReadDisplaySettings opens.
    return SaveFileSafely(TString(kDisplaySettingsFile), xml.CStr(), xml.Length());
}

void TPlatformDisplayHost::ShowMessage(const char* caption, const char* text) {
    platform::ShowMessageBox(caption, text);
}

void TPlatformDisplayHost::PostQuit(int exitCode) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->PostQuit(exitCode);
}

// Ending the process runs its static destructors; the helper thread, which reads the display,
// must not run on among them.
void TPlatformDisplayHost::ExitProcess(int exitCode) {
    // Stopped before std::exit, which is what starts the static destructors.
    if (TPlatformImpl* app = Application()) app->StopHelperThread();
    std::exit(exitCode);
}
