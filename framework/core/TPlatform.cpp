/*
 * Builds the process's platform facade over a TPlatformImpl. The constructor publishes itself as
 * the instance and the asset manager, seeds the random generator, loads settings, special folders,
 * the name index and string tables, records build settings, and installs the time source last;
 * most other methods forward to the application. Shutdown undoes this in order and clears the
 * globals, and the destructor runs it only when it has not yet run.
 */
#include "framework/core/TPlatform.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>

#include "framework/core/CommandLine.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/FileNames.h"
#include "framework/core/Guid.h"
#include "framework/core/MachineIdentity.h"
#include "framework/core/PlatformTime.h"
#include "framework/core/RendererLifetime.h"
#include "framework/core/ShutdownSteps.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TFolderWalker.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TStringTable.h"
#include "framework/core/TXmlNode.h"
#include "framework/core/WindowSystem.h"
#include "platform/os/Process.h"
#include "platform/window/Clipboard.h"

namespace {

TPlatform* instance = nullptr;

// Returns 0 while no platform instance is set.
uint32_t PlatformTimeOfInstance() { return instance ? instance->GetTime() : 0; }

// Four seed words, each from three results of the C library's generator.
void SeedRandom(TRandom& random) {
    // Unsigned arithmetic wraps: each word is r2 * r1 * 8 plus r3 shifted down three bits, modulo
    // 2^32.
    uint32_t key[4];
    for (uint32_t& word : key) {
        const uint32_t r1 = uint32_t(std::rand());
        const uint32_t r2 = uint32_t(std::rand());
        const uint32_t r3 = uint32_t(std::rand());
        word = r2 * (r1 * 8) + (r3 >> 3);
    }
    random.InitByArray(key, 4);
}

}  // namespace

TPlatform::TPlatform(std::unique_ptr<TPlatformImpl> application) : application_(std::move(application)) {
    // The instance pointer is set first, so code run by the steps below can already reach the
    // platform through GetInstance.
    instance = this;
    TAssetManager::SetInstance(&application_->GetAssetManager());
    SeedRandom(application_->GetRandom());
    if (WindowSystem* windows = application_->GetWindowSystem()) windows->MakeScript();
    TSettingsMap::Set("computerid", GetMachineIdentity());
    LoadSettingsFile();
    SetSpecialFolders(application_->GetLogFolder().c_str(), application_->GetCommonFolder().c_str(),
                      application_->GetDesktopFolder().c_str());
    BuildNameIndex();
    LoadStringTables();
    // These program values are set after the settings file is read, so they are the ones stored
    // under these keys.
    SetConfig("buildtag", application_->GetInternalName());
    DebugLog("%s, version %s.", application_->GetTitle().CStr(), application_->GetVersion().CStr());
    SetConfig("gamename", application_->GetTitle());
    SetConfig("version", application_->GetVersion());
    // Installed last, once the application is complete.
    SetPlatformTimeSource(PlatformTimeOfInstance);
}

TPlatform::~TPlatform() {
    // Skipped when Shutdown already ran, since application_ is then empty.
    if (application_) Shutdown();
}

void TPlatform::LoadSettingsFile() {
    TXmlNode document;
    document.Load("::assets/settings.xml");
    TXmlNode* settings = document.FindChild("settings");
    // Without the cipher key no profile can be read or saved; say so once, here.
    if (!settings) {
        DebugLog("settings.xml is missing or unreadable: no \"encryptionkey\" for the profiles");
        return;
    }
    if (!settings->FindChild("encryptionkey")) DebugLog("settings.xml holds no \"encryptionkey\" for the profiles");
    TString name;
    TXmlNode* child = nullptr;
    settings->ResetChildIterator();
    while (settings->GetNextChild(name, child)) {
        // Declarations and comments come through as children; only elements carry settings.
        if (name.IsEmpty() || name.GetAt(0) == '?' || name.GetAt(0) == '!') continue;
        // Each element's text goes through SetOutsideConfig, so derived settings in the file are
        // refused and logged with "settings.xml" as the source.
        SetOutsideConfig(name, child->GetText(), "settings.xml");
    }
}

// The shipped table first, then extra tables a player or an installer put in the user's and the
// machine's folders ("strings_de.xml" and the like). Windows look their labels up in the table
// only when the shipped one loaded.
void TPlatform::LoadStringTables() {
    TStringTable& table = application_->GetStringTable();
    if (table.Load("strings.xml")) {
        if (WindowSystem* windows = application_->GetWindowSystem()) windows->SetLabelLookup(true);
    }
    const std::pair<const char*, TString> folders[] = {{"user:", GetUserFolder()}, {"common:", GetCommonFolder()}};
    for (const auto& [prefix, folder] : folders) {
        TFolderWalker walker(folder.CStr());
        TString name;
        while (walker.Next(name, nullptr)) {
            // A name must begin with "string" and contain ".xml": "strings_de.xml" matches,
            // "mystrings.xml" does not. Next with null skips folders, and the walker's sorting
            // fixes the order in which files are added, each under its folder's prefix.
            if (name.Find("string") == 0 && name.Find(".xml") >= 0) table.AddFile(TString(prefix) + name);
        }
    }
}

TPlatform* TPlatform::GetInstance() { return instance; }

SDL_Window* TPlatform::GetMainWindow() const {
    platform::Window* window = application_ ? application_->GetWindow() : nullptr;
    // Null after shut-down or before the window exists, rather than dereferencing an empty
    // application.
    return window ? window->Handle() : nullptr;
}

void TPlatform::SetDisplayLayer(DisplayLayer* display) { application_->SetDisplayLayer(display); }

DisplayLayer* TPlatform::GetDisplayLayer() const { return application_ ? application_->GetDisplayLayer() : nullptr; }

bool TPlatform::CreateMainWindow() { return application_->CreateMainWindow(); }

void TPlatform::SetWindowTitle(const char* title) { application_->SetWindowTitle(title); }

bool TPlatform::SetWindowIcon(const std::vector<uint32_t>& pixels, int width, int height) {
    return application_->SetWindowIcon(pixels, width, height);
}

// out must point to an event; it is passed on by reference.
void TPlatform::PumpEvents(TPlatformEvent* out) { application_->PumpEvents(*out); }

// The exit code is not carried: the runner always ends a normal run with 0.
void TPlatform::PostQuit(int) { application_->PostQuit(); }

bool TPlatform::IsActive() const { return application_->IsActive(); }

bool TPlatform::IsFullScreen() { return application_->IsFullScreen(); }

bool TPlatform::SetFullScreen(bool fullScreen) { return application_->SetFullScreen(fullScreen); }

void TPlatform::SetDisplay(int width, int height, bool fullScreen) {
    // The root screen is made before the application opens the display mode, and the clip follows
    // once the mode is set.
    if (WindowSystem* windows = application_->GetWindowSystem()) windows->MakeRootScreen(width, height);
    application_->SetDisplay(width, height, fullScreen);
    if (DisplayLayer* display = GetDisplayLayer()) display->ClipToGameArea(width, height);
}

bool TPlatform::GetDisplayScale(float* scale) const { return application_->GetDisplayScale(*scale); }

bool TPlatform::IsFlipDone() {
    DisplayLayer* display = GetDisplayLayer();
    // With no display layer there is no flip to wait for, so it counts as done.
    return !display || display->IsFlipDone();
}

void TPlatform::OutOfVideoMemory() {
    if (DisplayLayer* display = GetDisplayLayer()) display->OutOfVideoMemory();
}

void TPlatform::ShowCursor(bool on) { application_->ShowCursor(on); }

bool TPlatform::IsCursorShown() const { return application_->IsCursorShown(); }

void TPlatform::SetCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) {
    application_->SetCursor(std::move(image), hotX, hotY, flags);
}

uint32_t TPlatform::GetTime() { return application_->GetTime(); }

void TPlatform::Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

uint32_t TPlatform::Random() { return application_->GetRandom().GenRandInt32(); }

void TPlatform::CreateGuid(uint32_t out[4]) { ::CreateGuid(out); }

bool TPlatform::IsWebAddress(const char* url) {
    if (!url) return false;
    auto startsWith = [url](const char* scheme) { return strncasecmp(url, scheme, std::strlen(scheme)) == 0; };
    const char* rest = startsWith("http://") ? url + 7 : startsWith("https://") ? url + 8 : nullptr;
    if (!rest || *rest == '\0') return false;
    // The whole string is scanned, scheme included, so a newline or tab anywhere refuses the
    // address.
    for (const char* c = url; *c; ++c)
        if (std::iscntrl(static_cast<unsigned char>(*c))) return false;
    return true;
}

void TPlatform::OpenURL(const char* url) {
    if (!IsWebAddress(url)) {
        // %.200s caps the logged address at 200 characters.
        DebugLog("OpenURL refused a non-web address: %.200s", url ? url : "(null)");
        return;
    }
    // A portal may name its own opener; otherwise the desktop's opener is used.
    TString opener = application_->IsHosted() ? HostProgramArgument(application_->GetCommandLine()) : TString();
    // An empty host argument, or a run that is not hosted, falls back to xdg-open.
    if (opener.IsEmpty()) opener = "xdg-open";
    // The address goes to the opener as a single argument.
    if (!os::LaunchProgram(opener.CStr(), {url})) DebugLog("OpenURL: cannot start %s", opener.CStr());
}

bool TPlatform::StringToClipboard(const TString& text) { return platform::SetClipboardText(text.CStr()); }

TString TPlatform::StringFromClipboard() {
    auto text = platform::GetClipboardText();
    // An absent clipboard text becomes an empty string.
    return text ? TString(text->c_str()) : TString();
}

TSoundManager* TPlatform::GetSoundManager() const { return application_->GetSoundManager(); }

TStringTable* TPlatform::GetStringTable() const { return &application_->GetStringTable(); }

TAssetManager* TPlatform::GetAssetManager() const { return &application_->GetAssetManager(); }

TWindowManager* TPlatform::GetWindowManager() const {
    WindowSystem* windows = application_ ? application_->GetWindowSystem() : nullptr;
    return windows ? windows->GetManager() : nullptr;
}

void TPlatform::InitSound() { application_->InitSound(); }

void TPlatform::AddTask(TTask* task) { application_->GetTaskList().AddTask(task); }

bool TPlatform::RemoveTask(TTask* task) { return application_->GetTaskList().RemoveTask(task); }

TTaskList* TPlatform::GetTaskList() { return &application_->GetTaskList(); }

void TPlatform::AddRestoreListener(TTask* task) { restoreListeners_.AddTask(task); }

bool TPlatform::RemoveRestoreListener(TTask* task) { return restoreListeners_.RemoveTask(task); }

void TPlatform::Shutdown() {
    // A second call does nothing, as application_ is already reset.
    if (!application_) return;
    RunShutdownSteps();
    application_->StopHelperThread();
    application_->DeleteWindowSystem();
    application_->GetTaskList().DeleteAllTasks();
    application_->DeleteSoundManager();
    DestroyRenderer();
    // The time source and instance are cleared before application_ is reset, so GetInstance
    // returns null and the time source is gone before the application is destroyed.
    SetPlatformTimeSource(nullptr);
    instance = nullptr;
    TAssetManager::SetInstance(nullptr);
    application_.reset();
    TSettingsMap::Clear();
    ResetFileNames();
    // Restore listeners are deleted last, after the application is gone.
    restoreListeners_.DeleteAllTasks();
}
