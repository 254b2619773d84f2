// Process entry of the game: hands the game's main function to the application runner.
#include "framework/core/ApplicationRunner.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"

namespace {

constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;
constexpr uint32_t kFrameInterval = 16;

// Until the window system draws the screens, a frame is the empty stage in the shop's colour.
void DrawFrame(TRenderer* renderer) {
    if (!renderer->BeginDraw(true)) return;
    {
        TRenderer2dScope scope;
        renderer->FillRect(TRect(0, 0, kGameWidth, kGameHeight), TColor(0.16f, 0.10f, 0.18f, 1.0f));
    }
    renderer->EndDraw(true);
}

// Until the game's screens exist, the game's main function shows the display, keeps the window
// alive and answers a close request by quitting.
int GameMain(TPlatform* platform, const char*) {
    platform->SetWindowTitle(platform->GetStringTable()->GetString("windowtitle").CStr());
    TRenderer* renderer = TRenderer::GetInstance();
    platform->SetDisplay(kGameWidth, kGameHeight, false);
    uint32_t lastFrame = platform->GetTime();
    TPlatformEvent event;
    do {
        platform->PumpEvents(&event);
        if (event.type == kEventCloseRequest) platform->PostQuit(0);
        if (event.type == kEventTick && platform->GetTime() - lastFrame >= kFrameInterval) {
            lastFrame = platform->GetTime();
            DrawFrame(renderer);
        }
    } while (event.type != kEventQuit);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const VersionBlock version{PRODUCT_NAME, PRODUCT_INTERNAL_NAME,
                               {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK}};
    return RunApplication(argc, argv, GameMain, false, version);
}
