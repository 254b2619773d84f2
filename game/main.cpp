// Process entry of the game: hands the game's main function to the application runner.
#include "framework/core/ApplicationRunner.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shopfloor/PlayScreenHooks.h"

namespace {

constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

// Until the game's screens exist, the game's main function shows the display with its root
// screen, runs the main script (which opens the first screens), hands every event to the window
// manager and answers a close request by quitting.
int GameMain(TPlatform* platform, const char*) {
    platform->SetWindowTitle(platform->GetStringTable()->GetString("windowtitle").CStr());
    platform->SetDisplay(kGameWidth, kGameHeight, false);
    TWindowManager* windows = platform->GetWindowManager();
    if (windows) {
        windows->RegisterWindowType("Slider", TSlider::GetCreateFunction());
        RegisterPlayScreen(*windows);
        if (TWindowScript* script = windows->GetScript()) script->RunScript("scripts/mainloop.lua");
    }
    TPlatformEvent event;
    do {
        platform->PumpEvents(&event);
        if (event.type == kEventCloseRequest) platform->PostQuit(0);
        PauseDayOnDeactivation(event);
        if (windows) windows->HandleEvent(event);
    } while (event.type != kEventQuit);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const VersionBlock version{PRODUCT_NAME, PRODUCT_INTERNAL_NAME,
                               {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK}};
    return RunApplication(argc, argv, GameMain, false, version);
}
