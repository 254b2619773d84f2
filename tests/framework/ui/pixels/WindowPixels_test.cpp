// Frames drawn through the window manager on the OpenGL device, checked by reading pixels back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/framework/ui/WindowTestSupport.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kLeftOver = 0xFF808080;

TColor Colour(uint32_t argb) {
    return TColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                  1.0f);
}

class WindowPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = SDL_CreateWindow("window pixels", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto h = std::make_unique<FakeDisplayHost>();
        h->window = window;
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(h));
        TPlatformData& display = renderer->GetDisplay();
        display.SetDisplay(kWidth, kHeight, false, false, false, false);
        ASSERT_TRUE(display.GetDevice().HasDisplay());
        display.ClipToGameArea(kWidth, kHeight);
        device = &display.GetDevice();
        manager = std::make_unique<TWindowManager>(std::make_unique<FakeWindowHost>());
        manager->MakeRootScreen(kWidth, kHeight);
        root = manager->GetScreen();
    }
    void TearDown() override {
        manager.reset();
        TRenderer::DestroyInstance();
        SDL_DestroyWindow(window);
    }
    // A window that fills itself with one colour.
    Win* Filled(TWindow* parent, const char* name, uint32_t argb, int x, int y, int w, int h) {
        Win* win = new Win(journal, name);
        parent->AddChild(win, false);
        win->SetPosition(x, y);
        win->SetSize(w, h);
        win->onDraw = [argb, win] {
            TRenderer::GetInstance()->FillRect(TRect(0, 0, win->GetWidth(), win->GetHeight()), Colour(argb));
        };
        return win;
    }
    // Fills the picture with a colour no window uses, then draws a frame over it.
    void Frame() {
        device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, kLeftOver);
        clock.Advance(100);
        manager->Invalidate();
        manager->HandleEvent(Event(kEventTick));
    }
    uint32_t Pixel(int x, int y) {
        uint32_t p = 0;
        EXPECT_EQ(device->ReadPixels(device->BackBuffer(), {x, y, x + 1, y + 1}, &p), GpuResult::Ok);
        return p;
    }

    LogCapture log;
    os::FakeClock clock{5000};
    Journal journal;
    SDL_Window* window = nullptr;
    TRenderer* renderer = nullptr;
    GpuDevice* device = nullptr;
    std::unique_ptr<TWindowManager> manager;
    TWindow* root = nullptr;
};

TEST_F(WindowPixelsTest, TheScreenClearsThePictureAndTheNewestChildLiesOnTop) {
    Filled(root, "older", kRed, 10, 10, 100, 100);
    Filled(root, "newer", kGreen, 60, 60, 100, 100);
    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(80, 80), kGreen);
    EXPECT_EQ(Pixel(150, 150), kGreen);
    EXPECT_EQ(Pixel(200, 200), kBlack);
}

// A child drawn past its parent's edges, on either side, shows only inside the parent.
TEST_F(WindowPixelsTest, ChildrenAreClippedToTheirParent) {
    Win* parent = Filled(root, "parent", kBlue, 100, 100, 100, 100);
    Filled(parent, "before", kRed, -20, -20, 60, 60);
    Filled(parent, "after", kGreen, 80, 90, 60, 60);
    Frame();
    const std::pair<TPoint, uint32_t> cases[] = {
        {{95, 95}, kBlack},   {{99, 120}, kBlack},  {{100, 100}, kRed},   {{139, 139}, kRed},
        {{140, 140}, kBlue},  {{180, 190}, kGreen}, {{199, 199}, kGreen}, {{200, 199}, kBlack},
        {{199, 200}, kBlack}, {{150, 110}, kBlue},
    };
    for (const auto& [p, colour] : cases) EXPECT_EQ(Pixel(p.x, p.y), colour) << At(p);
}

TEST_F(WindowPixelsTest, AHiddenParentHidesItsChildren) {
    Win* parent = Filled(root, "parent", kBlue, 10, 10, 100, 100);
    Filled(parent, "child", kRed, 10, 10, 20, 20);
    parent->SetWindowFlags(parent->GetWindowFlags() & ~kWindowVisible);
    Frame();
    EXPECT_EQ(Pixel(25, 25), kBlack);
    EXPECT_EQ(Pixel(15, 15), kBlack);
}

// With a dialog on it, the screen clears nothing: what its windows do not draw stays as it was.
TEST_F(WindowPixelsTest, TheScreenClearsOnlyWhileItIsOnTop) {
    Filled(root, "back", kRed, 0, 0, 100, 100);
    Modal* dialog = new Modal(journal, "dialog");
    dialog->SetPosition(150, 100);
    dialog->SetSize(100, 100);
    manager->PushModal(dialog);
    Filled(dialog, "ok", kGreen, 10, 10, 20, 20);
    Frame();
    EXPECT_EQ(Pixel(50, 50), kRed);
    EXPECT_EQ(Pixel(300, 10), kLeftOver);
    EXPECT_EQ(Pixel(165, 115), kGreen);
    EXPECT_EQ(Pixel(200, 180), kLeftOver);
}

TEST_F(WindowPixelsTest, NothingBehindAFullSizeCoverAndOnlyTheTopWhenAsked) {
    Filled(root, "back", kRed, 0, 0, kWidth, kHeight);
    Modal* dialog = new Modal(journal, "dialog");
    manager->PushModal(dialog);
    Win* cover = Filled(dialog, "cover", kBlue, 0, 0, kWidth, kHeight);
    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlue);
    // The cover draws only its top half; the screen's red is not drawn behind it.
    cover->onDraw = [] { TRenderer::GetInstance()->FillRect(TRect(0, 0, kWidth, kHeight / 2), Colour(kBlue)); };
    cover->SetWindowFlags(cover->GetWindowFlags() | kWindowCovers);
    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlue);
    EXPECT_EQ(Pixel(5, kHeight - 5), kLeftOver);

    cover->SetWindowFlags(cover->GetWindowFlags() & ~kWindowCovers);
    manager->SetTopModalOnly(true);
    Frame();
    EXPECT_EQ(Pixel(5, kHeight - 5), kLeftOver);
    manager->SetTopModalOnly(false);
    Frame();
    EXPECT_EQ(Pixel(5, kHeight - 5), kRed);
}

}  // namespace
