// A 320 x 240 display on the OpenGL device in a hidden window, for tests that draw and read the
// pixels back.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

// Each test gets a new window, renderer and asset manager. SetUp builds them in dependency order
// and TearDown releases them in reverse.
class GlDrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    // Drawn and the tests compare read-back words against this exact value.
    static constexpr uint32_t kBackground = 0xFF203040;

    void SetUp() override {
        // Registered before the renderer exists and unregistered only after it is destroyed, so it
        // stays registered for the renderer's whole life.
        TAssetManager::SetInstance(&assets);
        window = SDL_CreateWindow("draw test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The host is moved into the renderer. The window stays owned by the fixture and is
        // destroyed after the renderer in TearDown.
        auto h = std::make_unique<FakeDisplayHost>();
        h->window = window;
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(h));
        display = &renderer->GetDisplay();
        display->SetDisplay(kWidth, kHeight, false, false, false, false);
        // A fatal failure in SetUp stops googletest from running the test body, so tests never see
        // a null device.
        ASSERT_TRUE(display->GetDevice().HasDisplay());
        device = &display->GetDevice();
    }
    void TearDown() override {
        TRenderer::DestroyInstance();
        SDL_DestroyWindow(window);
        TAssetManager::SetInstance(nullptr);
    }

    void Clear() { device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, kBackground); }
    // A surface of 0 means the back buffer. The rectangle is left, top, right, bottom with
    // exclusive right and bottom: Region(10, 20, 3, 2) reads {10, 20, 13, 22} into 6 words, row by
    // row.
    std::vector<uint32_t> Region(int x, int y, int w, int h, GpuSurface surface = 0) {
        std::vector<uint32_t> out(size_t(w) * size_t(h));
        EXPECT_EQ(device->ReadPixels(surface ? surface : device->BackBuffer(), {x, y, x + w, y + h}, out.data()),
                  GpuResult::Ok);
        return out;
    }
    uint32_t Pixel(int x, int y) { return Region(x, y, 1, 1)[0]; }
    // The smallest rectangle holding every pixel that is not the background.
    TRect Drawn() {
        const std::vector<uint32_t> all = Region(0, 0, kWidth, kHeight);
        // Starts inverted so that the first non-background pixel sets every edge. One pixel at (5,
        // 7) gives (5, 7, 6, 8). With nothing drawn the inverted rectangle comes back unchanged.
        TRect r(kWidth, kHeight, 0, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (all[size_t(y) * kWidth + x] != kBackground)
                    r = TRect(std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1));
        return r;
    }
    // Draws in one 2-D frame on the cleared back buffer.
    template <class F>
    void Frame(F draw) {
        Clear();
        // ASSERT inside a helper returns only from Frame, not from the calling test. The test
        // continues after a failed frame without calling draw, End2d or EndDraw.
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        draw();
        renderer->End2d();
        renderer->EndDraw(false);
    }

    // Members are destroyed in reverse order, so the capture outlives the asset manager.
    LogCapture log;
    TAssetManager assets;
    SDL_Window* window = nullptr;
    // These are not owned. The renderer is released by TRenderer::DestroyInstance, and display and
    // device point into it, so all three dangle after TearDown.
    TRenderer* renderer = nullptr;
    TPlatformData* display = nullptr;
    GpuDevice* device = nullptr;
};
