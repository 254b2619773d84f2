// The one facade through which the rest of the program reaches the application: events, time,
// random numbers, named settings, the main window, the clipboard, web pages and sound.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/DisplayLayer.h"
#include "framework/core/TPlatformEvent.h"
#include "framework/core/TString.h"
#include "framework/core/TTaskList.h"

class TPlatformImpl;
class TSoundManager;
class TStringTable;
class TAssetManager;
class TWindowManager;
struct SDL_Window;

class TPlatform {
public:
    explicit TPlatform(std::unique_ptr<TPlatformImpl> application);
    ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    static TPlatform* GetInstance();

    // Named settings: process-wide, usable before the platform exists.
    static TString GetConfig(const TString& key, const TString& fallback);
    // Stores the value, then runs the key's side effects (cheat mode, legacy line wrap, vsync).
    static void SetConfig(const TString& key, const TString& value);
    // A setting from outside the program (the command line's options, the settings file): the
    // settings the program derives itself are refused with a log line. `source` names the origin.
    static bool SetOutsideConfig(const TString& key, const TString& value, const char* source);
    // A pair from the command line's "options=": refused like the derived settings, and so is the
    // cipher key, which the settings file holds (a wrong one would leave every profile unreadable).
    static bool SetCommandLineConfig(const TString& key, const TString& value);
    static bool IsDerivedSetting(const TString& key);
    static bool IsEnabled(const TString& name);
    // On once "legacylinewrap" was set, whatever its value; read by the text layout.
    static bool IsLegacyLineWrap();

    TPlatformImpl* GetApplication() const { return application_.get(); }
    // The main window for the display layer's context; null before CreateMainWindow.
    SDL_Window* GetMainWindow() const;
    void SetDisplayLayer(DisplayLayer* display);
    DisplayLayer* GetDisplayLayer() const;

    bool CreateMainWindow();
    void SetWindowTitle(const char* title);
    // The window's picture on the desktop (0xAARRGGBB pixels, row by row); false without a window
    // or when the desktop refuses it.
    bool SetWindowIcon(const std::vector<uint32_t>& pixels, int width, int height);
    void PumpEvents(TPlatformEvent* out);
    void PostQuit(int exitCode);
    bool IsActive() const;
    bool IsFullScreen();
    bool SetFullScreen(bool fullScreen);
    // Makes the root screen (once, at this size), opens the display mode through the display
    // layer, clears the first picture, sets up the vector drawer the first time, calibrates the
    // pixel offset and clips the renderer to the game area.
    void SetDisplay(int width, int height, bool fullScreen);
    bool GetDisplayScale(float* scale) const;
    bool IsFlipDone();
    void OutOfVideoMemory();
    int GetMouseMode() const { return 0; }
    void ShowCursor(bool on);
    bool IsCursorShown() const;
    // With flags 0 the image and hot spot become the remembered cursor. While the cursor is
    // hidden nothing more happens; otherwise the display shows the image, or the built-in arrow
    // for none.
    void SetCursor(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags);

    uint32_t GetTime();
    void Sleep(uint32_t milliseconds);
    uint32_t Random();
    void CreateGuid(uint32_t out[4]);

    // Only http and https addresses are opened, by the desktop's opener, never through a shell.
    void OpenURL(const char* url);
    static bool IsWebAddress(const char* url);
    bool StringToClipboard(const TString& text);
    // Needs no platform object: text fields paste with or without one.
    static TString StringFromClipboard();

    TSoundManager* GetSoundManager() const;
    TStringTable* GetStringTable() const;
    TAssetManager* GetAssetManager() const;
    // Null when no window system is linked into the program, and after shut-down.
    TWindowManager* GetWindowManager() const;
    void InitSound();

    void AddTask(TTask* task);
    bool RemoveTask(TTask* task);
    TTaskList* GetTaskList();
    void AddRestoreListener(TTask* task);
    bool RemoveRestoreListener(TTask* task);
    TTaskList* GetRestoreListeners() { return &restoreListeners_; }

    // Tears the application down in order; the platform object is empty afterwards.
    void Shutdown();

private:
    void LoadSettingsFile();
    void LoadStringTables();

    TTaskList restoreListeners_;
    std::unique_ptr<TPlatformImpl> application_;
};
