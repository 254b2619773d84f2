// The floor preview of the upgrade pop-up, read back from the OpenGL device: the square holds the
// floor picture's top-left corner, unscaled, whatever the picture's size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/FileNames.h"
#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "game/shell/CUpgradePopupState.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

constexpr int kSide = 150;
// The corner colour as 0xRRGGBB of the bytes CornerFloor writes inside the corner; pixels read
// from the square are compared with it after masking off the top byte.
constexpr uint32_t kCornerColour = 0xC83C28;
constexpr uint32_t kFarColour = 0x2850C8;

// A floor of 400 x 300 whose top-left 150 x 150 pixels are one colour and the rest another.
std::vector<uint8_t> CornerFloor() {
    // The picture is larger than the square both ways (400 x 300 against 150 x 150), so any
    // scaling of it into the square would pull the far colour in and make the far count non-zero.
    return EncodePng(RgbaPng(400, 300, [](int x, int y) -> std::array<uint8_t, 4> {
        if (x < kSide && y < kSide) return {0xC8, 0x3C, 0x28, 255};
        return {0x28, 0x50, 0xC8, 255};
    }));
}

class UpgradePreviewReadBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildNameIndex();
        TAssetManager::SetInstance(&assets);
        window = SDL_CreateWindow("preview test", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto host = std::make_unique<FakeDisplayHost>();
        host->window = window;
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(host));
        renderer->GetDisplay().SetDisplay(320, 240, false, false, false, false);
        ASSERT_TRUE(renderer->GetDisplay().GetDevice().HasDisplay());
    }
    void TearDown() override {
        TRenderer::DestroyInstance();
        SDL_DestroyWindow(window);
        TAssetManager::SetInstance(nullptr);
    }

    // An empty assets folder: wherever the test runs, the floor is the published one.
    ScratchFileSystem files;
    TAssetManager assets;
    SDL_Window* window = nullptr;
    TRenderer* renderer = nullptr;
    // The floor picture the preview reads, published into the empty scratch folder under the name
    // it is looked up by.
    PublishedFile floor{"backgrounds/paris_floor_mk3.png", CornerFloor()};
};

TEST_F(UpgradePreviewReadBackTest, TheSquareShowsTheFloorsTopLeftCorner) {
    const UpgradePreview preview = MakeUpgradePreview("upgrades/floor_mk3", 3);
    ASSERT_NE(preview.sprite, nullptr);
    const std::shared_ptr<TTexture> square = preview.sprite->GetTexture();
    ASSERT_NE(square, nullptr);
    // Only the width is checked; the loop below assumes the square is kSide by kSide.
    ASSERT_EQ(square->GetWidth(), kSide);
    uint32_t* pixels = nullptr;
    int pitch = 0;
    // The pitch is counted in 32-bit pixels, since the loop indexes the uint32_t buffer as y *
    // pitch + x.
    ASSERT_TRUE(square->Lock(&pixels, &pitch));
    int corner = 0, far = 0, other = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint32_t rgb = pixels[y * pitch + x] & 0xFFFFFF;
            if (rgb == kCornerColour) ++corner;
            else if (rgb == kFarColour) ++far;
            else ++other;
        }
    }
    square->Unlock();
    EXPECT_EQ(far, 0) << "nothing beyond the corner shows";
    // Of the 22500 pixels, up to 300 (two rows' worth) may be blended at the rim; none may be the
    // far colour.
    EXPECT_GE(corner, kSide * kSide - 2 * kSide) << "the corner fills the square (its rim may blend)";
    EXPECT_LE(other, 2 * kSide);
}

}  // namespace
