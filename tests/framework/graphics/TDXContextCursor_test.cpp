/*
 * Checks the cursor a TPlatformData draws over each present on the fake device. Positions go in
 * through TDXContext::UpdateCursor, where -1, -1 only asks for the current state, and frames are
 * asked for through the fake host's invalidation count on its settable clock. The fixture tests
 * cover frame limits, a lock that lets the periodic update give up while another thread moves the
 * cursor, hardware mode and a refused image. CursorPlacementTest builds a display for each case
 * over a hidden SDL window placed on a fake desktop.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TTexture.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

// Each test opens an 800 x 600 window with a 32 x 32 image at hot spot (2, 2). The last argument 0
// is the software cursor; the tests at the end use 1 for the hardware one.
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = std::make_unique<FakeGpuDevice>();
        auto h = std::make_unique<FakeDisplayHost>();
        device = d.get();
        host = h.get();
        data = std::make_unique<TPlatformData>(std::move(d), std::move(h));
        data->SetDisplay(800, 600, false, false, false, false);
        image = TTexture::Create(32, 32, true);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(data->SetCursorImage(image, 2, 2, 0));
    }
    TDXContext& Context() { return data->GetContext(); }

    LogCapture log;
    FakeGpuDevice* device = nullptr;
    FakeDisplayHost* host = nullptr;
    std::unique_ptr<TPlatformData> data;
    std::shared_ptr<TTexture> image;
};

TEST_F(CursorTest, PositionsAreRecordedAndThePresentDrawsThem) {
    // Before any real position the cursor reports (-1, -1).
    EXPECT_EQ(Context().UpdateCursor(-1, -1, false), (TPoint{-1, -1})) << "not active before a first position";
    const int before = host->invalidations;
    EXPECT_EQ(Context().UpdateCursor(100, 120, false), (TPoint{100, 120}));
    EXPECT_GT(host->invalidations, before) << "a moved cursor asks for a frame";
    host->now += 5;
    EXPECT_EQ(Context().UpdateCursor(-1, -1, false), (TPoint{100, 120}));
    // A cursor that would leave the desktop is not moved there.
    EXPECT_EQ(Context().UpdateCursor(1020, 10, false), (TPoint{100, 120}));
    // With no other thread holding the cursor, the redraw goes ahead.
    EXPECT_TRUE(data->RedrawCursor());

    ASSERT_TRUE(data->BeginDraw(true));
    data->EndDraw(true);
    EXPECT_TRUE(device->cursorPresented);
    // After EraseCursor the next present shows no cursor.
    data->EraseCursor();
    ASSERT_TRUE(data->BeginDraw(true));
    data->EndDraw(true);
    EXPECT_FALSE(device->cursorPresented);
}

// The mouse reports moves far more often than frames come: a burst of moves asks for one frame,
// the last place is drawn by the periodic update once the cursor's 16 ms have passed, and a still
// cursor asks for nothing.
TEST_F(CursorTest, MovesAskForAtMostOneFrameEverySixteenMilliseconds) {
    struct Step {
        uint32_t at;
        int x;
        int framesAsked;
    };
    // The moves at 5 and 10 fall within 16 ms of the frame asked at 0, and the undrawn place is
    // asked for at 27, not at 20. At 76 the move comes 16 ms after the one asked at 60, so it asks
    // again.
    const Step steps[] = {
        {0, 100, 1}, {5, 110, 0},  {10, 120, 0}, {20, -1, 0},  {27, -1, 1},
        {50, -1, 0}, {60, 130, 1}, {70, 140, 0}, {76, 150, 1}, {100, -1, 0},
    };
    const uint32_t start = host->now;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        host->now = start + step.at;
        const int before = host->invalidations;
        Context().UpdateCursor(step.x, step.x == -1 ? -1 : 100, false);
        EXPECT_EQ(host->invalidations - before, step.framesAsked);
    }
    EXPECT_EQ(Context().GetCursorPos(), (TPoint{150, 100}));
}

TEST_F(CursorTest, PeriodicUpdateGivesUpWhileAnotherThreadHoldsTheCursor) {
    Context().UpdateCursor(100, 120, false);
    // A cursor interval later, so that the next move asks for a frame.
    host->now += 16;
    std::promise<void> inside, release;
    std::shared_future<void> released = release.get_future().share();
    // The mouse move below holds the cursor lock while it asks for a frame.
    host->onInvalidate = [&] {
        inside.set_value();
        released.wait();
    };
    std::thread mover([&] { Context().UpdateCursor(200, 220, false); });
    inside.get_future().wait();
    // The mover recorded its position before asking for a frame, so the periodic call reads (200,
    // 220) without waiting.
    EXPECT_EQ(Context().UpdateCursor(-1, -1, false), (TPoint{200, 220})) << "the last position, without waiting";
    EXPECT_FALSE(data->RedrawCursor());
    release.set_value();
    mover.join();
    // Cleared because a second invalidation would call set_value on a satisfied promise, which
    // throws std::future_error.
    host->onInvalidate = nullptr;
    EXPECT_TRUE(data->RedrawCursor());
}

TEST_F(CursorTest, HardwareCursorInAWindowLeavesTheSoftwareCursorAlone) {
    Context().UpdateCursor(50, 50, false);
    // In hardware mode moves are not recorded and no software cursor is presented.
    data->UseHardwareCursor(true);
    EXPECT_EQ(Context().UpdateCursor(60, 60, false), (TPoint{50, 50}));
    ASSERT_TRUE(data->BeginDraw(true));
    data->EndDraw(true);
    EXPECT_FALSE(device->cursorPresented);
    data->UseHardwareCursor(false);
    EXPECT_EQ(Context().UpdateCursor(60, 60, false), (TPoint{60, 60}));
}

TEST_F(CursorTest, MouseMovesInWindowPixelsBecomeGamePixels) {
    // Window and game are both 800 x 600, so window pixels map one to one.
    data->MouseMoved(30, 40);
    EXPECT_EQ(Context().GetCursorPos(), (TPoint{30, 40}));
    int32_t x = 0, y = 0;
    data->GetCursorPos(799, 599, x, y);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
}

// Positions are game pixels; the picture may be scaled or letterboxed in the window, and the
// window may hang off the desktop. A cursor off the desktop stays where it was; in a window, one
// that leaves the client area is erased.
TEST(CursorPlacementTest, CursorIsCheckedAgainstTheDesktopAndTheClientAreaWhereItAppears) {
    struct Case {
        const char* name;
        bool fullScreen;
        int gameWidth, gameHeight;
        TRect window;  // desktop pixels: where the client area sits and its size
        GpuRect picture;
        TPoint to;
        TPoint expected;
        bool shown;
        TRect screen{0, 0, 1024, 768};  // the screen the window is on
    };
    const TPoint start{300, 200};
    // Some worked cases. In the window 100..900, game x 790 keeps its position, but the 32-pixel
    // image runs past the 800-pixel client area, so it is not shown. In the window from 400, x 700
    // would be desktop x 1100, past 1024, so the cursor stays at start. Scaled up by 1.25, x 780
    // lands at 975 of 1000 and the image overruns. Full screen at 0.8, x 1275 maps to 1020, too
    // near 1024.
    const Case cases[] = {
        {"inside the window", false, 800, 600, {100, 50, 900, 650}, {0, 0, 800, 600}, {400, 300}, {400, 300}, true},
        {"past the window's right edge, on the desktop", false, 800, 600, {100, 50, 900, 650}, {0, 0, 800, 600},
         {790, 300}, {790, 300}, false},
        {"below the window's bottom edge, on the desktop", false, 800, 600, {100, 50, 900, 650}, {0, 0, 800, 600},
         {400, 590}, {400, 590}, false},
        {"in a window that hangs off the desktop, past its edge", false, 800, 600, {400, 50, 1200, 650},
         {0, 0, 800, 600}, {700, 300}, start, true},
        {"in the letterbox bar of a window", false, 800, 600, {10, 10, 1010, 610}, {100, 0, 900, 600}, {-80, 300},
         {-80, 300}, true},
        {"over the picture of a window scaled down", false, 800, 600, {300, 200, 940, 680}, {0, 0, 640, 480},
         {760, 560}, {760, 560}, true},
        {"past the edge of a window scaled up", false, 800, 600, {0, 0, 1000, 750}, {0, 0, 1000, 750}, {780, 300},
         {780, 300}, false},
        {"in a window on a second screen", false, 800, 600, {1100, 50, 1900, 650}, {0, 0, 800, 600}, {700, 500},
         {700, 500}, true, {1024, 0, 2048, 768}},
        {"in a window on a second screen, past that screen's edge", false, 800, 600, {1600, 50, 2400, 650},
         {0, 0, 800, 600}, {700, 500}, start, true, {1024, 0, 2048, 768}},
        {"full screen scaled down to the desktop", true, 1280, 960, {0, 0, 1024, 768}, {0, 0, 1024, 768},
         {1200, 900}, {1200, 900}, true},
        {"full screen, the cursor past the desktop's edge", true, 1280, 960, {0, 0, 1024, 768}, {0, 0, 1024, 768},
         {1275, 900}, start, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = std::make_unique<FakeGpuDevice>();
        auto h = std::make_unique<FakeDisplayHost>();
        FakeGpuDevice* device = d.get();
        FakeDisplayHost* host = h.get();
        device->modes = {{c.gameWidth, c.gameHeight, 32}};
        device->desktop.width = c.screen.Width();
        device->desktop.height = c.screen.Height();
        device->desktop.left = c.screen.left;
        device->desktop.top = c.screen.top;
        device->desktop.workArea = {c.screen.left, c.screen.top, c.screen.right, c.screen.bottom};
        SDL_Window* window = SDL_CreateWindow("cursor", c.window.left, c.window.top, c.window.Width(),
                                              c.window.Height(), SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        host->window = window;
        {
            TPlatformData data(std::move(d), std::move(h));
            data.SetDisplay(c.gameWidth, c.gameHeight, c.fullScreen, false, false, false);
            ASSERT_TRUE(device->HasDisplay());
            // Placed again after SetDisplay, so the checks see the case's own window geometry.
            SDL_SetWindowPosition(window, c.window.left, c.window.top);
            SDL_SetWindowSize(window, c.window.Width(), c.window.Height());
            // Where the game picture sits within the client area, which sets the letterbox offset
            // and scale.
            device->presentedArea = c.picture;
            ASSERT_TRUE(data.SetCursorImage(TTexture::Create(32, 32, false), 2, 2, 0));
            TDXContext& context = data.GetContext();
            // The cursor starts in the same place in every case.
            ASSERT_EQ(context.UpdateCursor(start.x, start.y, false), start);
            EXPECT_EQ(context.UpdateCursor(c.to.x, c.to.y, false), c.expected);
            ASSERT_TRUE(data.BeginDraw(true));
            data.EndDraw(true);
            EXPECT_EQ(device->cursorPresented, c.shown);
            // The helper thread's redraw keeps to the same decision.
            host->now += 100;
            EXPECT_EQ(context.UpdateCursor(-1, -1, false), c.expected);
            ASSERT_TRUE(data.BeginDraw(true));
            data.EndDraw(true);
            EXPECT_EQ(device->cursorPresented, c.shown);
        }
        // The window outlives the TPlatformData built over it, which is destroyed at the end of
        // the block above.
        SDL_DestroyWindow(window);
    }
}

TEST_F(CursorTest, HardwareCursorNeedsAnImageWithASurface) {
    const std::shared_ptr<TTexture> released = TTexture::Create(16, 16, true);
    ASSERT_NE(released, nullptr);
    // Release leaves the texture without a surface. The hardware cursor refuses both it and a null
    // image.
    released->Release();
    EXPECT_FALSE(data->SetCursorImage(nullptr, 0, 0, 1));
    EXPECT_FALSE(data->SetCursorImage(released, 0, 0, 1));
}

TEST_F(CursorTest, SoftwareCursorWithoutASurfaceIsLoggedAndNotDrawn) {
    const std::shared_ptr<TTexture> released = TTexture::Create(16, 16, true);
    ASSERT_NE(released, nullptr);
    released->Release();
    // The software cursor accepts the image but logs the missing surface and draws nothing.
    ASSERT_TRUE(data->SetCursorImage(released, 0, 0, 0));
    EXPECT_TRUE(log.Has("Cursor surface missing!"));
    Context().UpdateCursor(100, 120, false);
    ASSERT_TRUE(data->BeginDraw(true));
    data->EndDraw(true);
    EXPECT_FALSE(device->cursorPresented);
}

TEST_F(CursorTest, NoCursorImageWithoutADisplay) {
    // No SetDisplay call, so there is no display and the image is refused.
    FakeGpuDevice* d = new FakeGpuDevice;
    TPlatformData none(std::unique_ptr<GpuDevice>(d), std::make_unique<FakeDisplayHost>());
    EXPECT_FALSE(none.SetCursorImage(image, 0, 0, 0));
}

}  // namespace
