// Process entry of the game: hands the game's main function to the application runner.
#include "framework/core/ApplicationRunner.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"

namespace {

// Until the game's screens exist, the game's main function keeps the window alive and answers
// a close request by quitting.
int GameMain(TPlatform* platform, const char*) {
    platform->SetWindowTitle(platform->GetStringTable()->GetString("windowtitle").CStr());
    TPlatformEvent event;
    do {
        platform->PumpEvents(&event);
        if (event.type == kEventCloseRequest) platform->PostQuit(0);
    } while (event.type != kEventQuit);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const VersionBlock version{PRODUCT_NAME, PRODUCT_INTERNAL_NAME,
                               {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK}};
    return RunApplication(argc, argv, GameMain, false, version);
}
