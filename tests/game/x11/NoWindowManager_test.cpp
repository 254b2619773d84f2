// A first start on an X server with no window manager, where a full-screen request is never
// granted: the new profile asks for full screen, and the game opens in a window of its own size
// that shows the whole name dialog, with one line in the log to say why.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/CGameMain.h"
#include "platform/window/ShownWindowSize.h"
#include "tests/game/e2e/GameDriver.h"
// Last: the X headers' macros (None, Bool, Status...) would change the headers above.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

// The window's pixels as the X server shows them, 0x00RRGGBB, rows top first; empty when the
// server cannot be asked.
std::vector<uint32_t> ShownPixels(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

TEST(NoWindowManager, FullScreenGivesWayToAWindowThatShowsTheWholeGame) {
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "x11");
    // The X server's GL driver is unloaded when the display closes, before the leak check, which
    // then cannot name it for its suppression; kept loaded, it is named.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    int width = 0, height = 0;
    std::vector<uint32_t> shown;
    game.scenario
        .Then(
            "the name dialog", [&] { return game.Settled("entername_dialog"); },
            [&] {
                SDL_Window* window = TRenderer::GetExisting()->GetDisplay().GetHost().GetMainWindow();
                ASSERT_TRUE(platform::ShownWindowSize(window, &width, &height));
                game.TakeShot();
                shown = ShownPixels(window, width, height);
                run.RequestClose();
            })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });
    bool fullScreen = true;
    const int code = run.Run([&](TPlatform& platform) {
        const int result = GameMain(&platform, "");
        fullScreen = platform.IsFullScreen();
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_FALSE(fullScreen);
    EXPECT_EQ(width, GameDriver::kScreenWidth);
    EXPECT_EQ(height, GameDriver::kScreenHeight);

    // The window shows the game's picture whole, pixel for pixel (the pointer aside).
    ASSERT_EQ(game.shots.size(), 1u);
    ASSERT_EQ(shown.size(), game.shots[0].pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != (game.shots[0].pixels[i] & 0xFFFFFF);
    EXPECT_LT(differing, 32u * 32u) << "of " << shown.size() << " pixels";

    const std::string log = run.Log();
    const std::string line =
        "Full screen left the window at 480x360 on a 1280x1024 desktop (no window manager?): "
        "a 800x600 window instead";
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("Full screen left the window", at + 1), std::string::npos) << "once";
}

}  // namespace
