// A renderer over the scripted device with an asset manager, for tests of textures and sprites,
// and small images to load.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"

class FakeRendererTest : public ::testing::Test {
protected:
    // Makes the renderer and opens an 800 x 600 window; configure sets the device and host up first.
    void Open(const std::function<void(FakeGpuDevice&, FakeDisplayHost&)>& configure = {}) {
        auto d = std::make_unique<FakeGpuDevice>();
        auto h = std::make_unique<FakeDisplayHost>();
        device = d.get();
        host = h.get();
        if (configure) configure(*device, *host);
        renderer = TRenderer::CreateInstance(std::move(d), std::move(h));
        display = &renderer->GetDisplay();
        display->SetDisplay(800, 600, false, false, false, false);
        ASSERT_TRUE(device->HasDisplay());
    }
    void SetUp() override { TAssetManager::SetInstance(&assets); }
    void TearDown() override {
        TRenderer::DestroyInstance();
        TAssetManager::SetInstance(nullptr);
    }
    GpuSurfaceDesc Describe(const std::shared_ptr<TTexture>& texture) {
        GpuSurfaceDesc desc;
        EXPECT_TRUE(texture && device->DescribeSurface(texture->GetSurface(), &desc));
        return desc;
    }
    // The texture's pixels as Lock gives them, pitch and all.
    std::vector<uint32_t> Pixels(const std::shared_ptr<TTexture>& texture, int* pitch) {
        uint32_t* pixels = nullptr;
        std::vector<uint32_t> copy;
        if (!texture || !texture->Lock(&pixels, pitch)) {
            ADD_FAILURE() << "lock failed";
            return copy;
        }
        copy.assign(pixels, pixels + size_t(*pitch) * size_t(texture->GetData()->GetSurfaceHeight()));
        texture->Unlock();
        return copy;
    }

    LogCapture log;
    TAssetManager assets;
    FakeGpuDevice* device = nullptr;
    FakeDisplayHost* host = nullptr;
    TRenderer* renderer = nullptr;
    TPlatformData* display = nullptr;
};

// A flat-coloured RGBA PNG of the given size.
inline std::vector<uint8_t> FlatPng(int width, int height, std::array<uint8_t, 4> rgba) {
    return EncodePng(RgbaPng(width, height, [rgba](int, int) { return rgba; }));
}

// A flat-coloured JPEG of the given size.
inline std::vector<uint8_t> FlatJpeg(int width, int height, std::array<uint8_t, 3> rgb) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < width * height; ++i) samples.insert(samples.end(), rgb.begin(), rgb.end());
    return EncodeJpeg(width, height, JCS_RGB, 3, samples);
}
