// The read-back tests' display: a hidden window of the given size with the renderer over the
// OpenGL device; frames are drawn onto a flat background and read back pixel by pixel.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/platform/gpu/GlTestSupport.h"

class GlReadBackTest : public ::testing::Test {
protected:
    GlReadBackTest(int width, int height, uint32_t background)
        : width_(width), height_(height), background_(background) {}

    void SetUp() override {
        TAssetManager::SetInstance(&assetManager);
        window = SDL_CreateWindow("read-back test", 0, 0, width_, height_, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto host = std::make_unique<FakeDisplayHost>();
        host->window = window;
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(host));
        renderer->GetDisplay().SetDisplay(width_, height_, false, false, false, false);
        device = &renderer->GetDisplay().GetDevice();
        ASSERT_TRUE(device->HasDisplay());
    }
    void TearDown() override {
        TRenderer::DestroyInstance();
        SDL_DestroyWindow(window);
        TAssetManager::SetInstance(nullptr);
    }

    // The back buffer's word there, alpha and all.
    uint32_t ReadPixel(int x, int y) {
        uint32_t out = 0;
        EXPECT_EQ(device->ReadPixels(device->BackBuffer(), {x, y, x + 1, y + 1}, &out), GpuResult::Ok);
        return out;
    }
    // The colour there, without its alpha.
    uint32_t Pixel(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    uint32_t Background() const { return background_ & 0xFFFFFF; }
    void ClearToBackground() { device->ColourFill(device->BackBuffer(), {0, 0, width_, height_}, background_); }
    // One frame on the background, drawn in a 2-D scope without filtering.
    template <class F>
    void Frame(F draw) {
        ClearToBackground();
        ASSERT_TRUE(renderer->BeginDraw(false));
        {
            TRenderer2dScope scope;
            renderer->SetFilterMode(0);
            draw();
        }
        renderer->EndDraw(false);
    }

    TAssetManager assetManager;
    SDL_Window* window = nullptr;
    TRenderer* renderer = nullptr;
    GpuDevice* device = nullptr;

private:
    int width_;
    int height_;
    uint32_t background_;
};
