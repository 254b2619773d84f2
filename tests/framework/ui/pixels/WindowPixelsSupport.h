// Frames drawn through the window manager on the OpenGL device, read back pixel by pixel: a
// 320 x 240 window with the root screen, and windows that fill themselves with one colour.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/framework/ui/WindowTestSupport.h"
#include "tests/platform/gpu/GlTestSupport.h"

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kLeftOver = 0xFF808080;

inline TColor Colour(uint32_t argb) {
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
