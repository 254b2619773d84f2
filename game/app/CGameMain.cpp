#include "game/app/CGameMain.h"

#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/graphics/ImageDecoding.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/app/GameWindowTypes.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/PlayScreenHooks.h"

namespace {

constexpr int kSessionTimer = 0;
// The arrow's tip sits one pixel in from the picture's corner.
constexpr int kArrowHotSpotX = 1;
constexpr int kArrowHotSpotY = 1;
// The desktop entry's icon, drawn by artgen, shown by the task bar and the window switcher too.
constexpr const char* kWindowIcon = "icons/icon_128.png";

void ShowTheIconOnTheWindow(TPlatform& platform) {
    DecodedImage image;
    if (!LoadPng(kWindowIcon, image) || image.channels != 4) {
        DebugLog("The window shows no icon: \"%s\" cannot be read", kWindowIcon);
        return;
    }
    // The decoded rows lie in a square buffer; the window takes them packed.
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.pixels.begin() + ptrdiff_t(y) * image.squareSize;
        pixels.insert(pixels.end(), row, row + image.width);
    }
    if (!platform.SetWindowIcon(pixels, image.width, image.height))
        DebugLog("The window shows no icon: the desktop refused \"%s\"", kWindowIcon);
}

}  // namespace

CGameMain::CGameMain(TPlatform& platform, CMetrics::CalendarClock calendar)
    : platform_(platform), calendar_(std::move(calendar)) {}

CGameMain::~CGameMain() { End(); }

void CGameMain::Start() {
    started_ = true;
    if (TStringTable* strings = platform_.GetStringTable())
        platform_.SetWindowTitle(strings->GetString("windowtitle").CStr());
    ShowTheIconOnTheWindow(platform_);
    windows_ = platform_.GetWindowManager();
    TWindowScript* script = windows_ ? windows_->GetScript() : nullptr;

    CGameSettings::Create(script);
    CGameSettings::GetInstance()->ApplyDisplayAndVolumes();

    platform_.SetCursor(TTexture::GetSlow("cursors/arrow"), kArrowHotSpotX, kArrowHotSpotY, 0);

    if (windows_) RegisterGameWindowTypes(*windows_);

    CMetrics::Create(calendar_);
    CMetrics::GetInstance()->StartTimer(kSessionTimer);

    game_ = std::make_unique<Velox::CBaseGame>(script ? script->GetState() : nullptr);

    if (script) script->RunScript("scripts/mainloop.lua");
}

void CGameMain::RunEventLoop() {
    TPlatformEvent event;
    do {
        platform_.PumpEvents(&event);
    } while (HandleEvent(event));
}

bool CGameMain::HandleEvent(const TPlatformEvent& event) {
    switch (event.type) {
        case kEventQuit: return false;
        case kEventCloseRequest: {
            TWindow* top = windows_ ? windows_->GetTopModal() : nullptr;
            if (top && top->GetName() == kSplashWindowName) return false;
            AskToQuit();
            break;
        }
        case kEventFullScreenToggled:
            if (CGameSettings* settings = CGameSettings::GetInstance()) settings->SaveFullScreen();
            break;
        case kEventActivation: PauseDayOnDeactivation(event); break;
        default: break;
    }
    if (windows_) windows_->HandleEvent(event);
    return true;
}

// The dialog waits for its answer inside the main script's coroutine, which the text is handed to
// while it waits for a message; the loop goes on meanwhile. Without a waiting main script (it
// failed, or ended) the dialog could not wait and its answer would reach nobody, leaving the
// window impossible to close: the game quits instead.
void CGameMain::AskToQuit() {
    TWindowScript* script = windows_ ? windows_->GetScript() : nullptr;
    if (!script || !script->IsYielded()) {
        DebugLog("No main script waits to ask whether to quit: quitting");
        platform_.PostQuit(0);
        return;
    }
    windows_->DoLuaString(windows_->GetTopModal(), kQuitDialogScript);
}

void CGameMain::End() {
    if (!started_) return;
    started_ = false;
    game_.reset();
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) {
        metrics->StopTimer(kSessionTimer);
        metrics->WriteSessionRecord();
        metrics->SavePlayTimes();
    }
    CGameSettings::Destroy();
    CMetrics::Release();
    windows_ = nullptr;
}

int GameMain(TPlatform* platform, const char*) {
    CGameMain game(*platform);
    game.Start();
    game.RunEventLoop();
    game.End();
    return 0;
}
