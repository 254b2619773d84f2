// Textures drawn, copied and locked on the OpenGL device, checked by reading pixels back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/GlDrawTest.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

// A 6 x 4 image with no two pixels alike, so that any turn or shift shows.
uint32_t ImagePixel(int x, int y) { return 0xFF000000u | uint32_t(40 * x + 10) << 16 | uint32_t(60 * y + 5) << 8 | uint32_t(x * y * 9); }

// Encodes the ImagePixel pattern as an opaque RGBA PNG. Red, green and blue are taken from bits
// 16, 8 and 0.
std::vector<uint8_t> AsymmetricPng() {
    return EncodePng(RgbaPng(6, 4, [](int x, int y) {
        const uint32_t p = ImagePixel(x, y);
        return std::array<uint8_t, 4>{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    }));
}

// The fixture's renderer, display and pixel readers come from GlDrawTest. This fixture adds the
// asymmetric image as a loaded texture.
class TextureDrawTest : public GlDrawTest {
protected:
    void SetUp() override {
        GlDrawTest::SetUp();
        image = TTexture::Get("pics/asymmetric", 0);
        ASSERT_NE(image, nullptr);
    }
    // The test's reference to the texture is dropped before the base fixture tears down.
    void TearDown() override {
        image.reset();
        GlDrawTest::TearDown();
    }

    // The image's pixels as a mirror flag would show them, cut to the source rectangle.
    static std::vector<uint32_t> Expected(uint32_t flags, TRect source = TRect(0, 0, 6, 4)) {
        // Flag bit 1 mirrors across x and bit 2 across y, within the source rectangle, whose right
        // and bottom edges are exclusive. For example, with flags 1 and the full source, output x
        // 0 reads image x 5.
        std::vector<uint32_t> out;
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x) {
                const int sx = (flags & 1) ? source.right - 1 - x : source.left + x;
                const int sy = (flags & 2) ? source.bottom - 1 - y : source.top + y;
                out.push_back(ImagePixel(sx, sy));
            }
        return out;
    }

    // Members are initialised before SetUp runs, so the PNG is already published when SetUp loads
    // it.
    PublishedFile file{"pics/asymmetric.png", AsymmetricPng()};
    std::shared_ptr<TTexture> image;
};

// A 6 by 4 image centred on 103,52 covers 100 to 106 and 50 to 54, whatever the mirror flags are.
TEST_F(TextureDrawTest, MirrorFlagsTurnTheImageAndNothingElseMovesIt) {
    for (uint32_t flags : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(flags);
        Frame([&] { image->DrawAt(103, 52, 1.0f, 1.0f, 0.0f, flags); });
        EXPECT_EQ(Region(100, 50, 6, 4), Expected(flags)) << "texel for pixel, centred on the position";
        EXPECT_EQ(Drawn(), TRect(100, 50, 106, 54));
    }
}

// With kUseAnchor, the anchor point of the image is placed at the position: anchor 0,0 puts the
// top-left at 100,50, and anchor 2,1 shifts it to 98,49. The source 2,1,5,3 is 3 by 2 pixels.
TEST_F(TextureDrawTest, SourceRectangleAndAnchorPlaceAPartOfTheImage) {
    struct Case {
        const char* name;
        uint32_t flags;
        TRect source;
        TVec2 anchor;
        TRect drawn;
    };
    const Case cases[] = {
        {"anchor at the corner", TDrawSpec::kUseAnchor, {}, {0, 0}, {100, 50, 106, 54}},
        {"anchor inside", TDrawSpec::kUseAnchor, {}, {2, 1}, {98, 49, 104, 53}},
        {"source, by the anchor", TDrawSpec::kUseAnchor | TDrawSpec::kUseSource, {2, 1, 5, 3}, {0, 0}, {100, 50, 103, 52}},
        {"source, mirrored", TDrawSpec::kUseAnchor | TDrawSpec::kUseSource | 1, {2, 1, 5, 3}, {0, 0}, {100, 50, 103, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawSpec spec(TVec2(100, 50), 1.0f, 1.0f, c.flags);
        spec.source = c.source;
        spec.anchor = c.anchor;
        Frame([&] { image->Draw(spec); });
        EXPECT_EQ(Drawn(), c.drawn);
        // Without kUseSource, the expected pixels come from the whole 6 by 4 image.
        const TRect source = (c.flags & TDrawSpec::kUseSource) ? c.source : TRect(0, 0, 6, 4);
        EXPECT_EQ(Region(c.drawn.left, c.drawn.top, c.drawn.Width(), c.drawn.Height()), Expected(c.flags & 3, source));
    }
}

// DrawAt uses the blend mode the renderer already has. A spec that sets its own mode leaves that
// mode on the display after drawing.
TEST_F(TextureDrawTest, BlendModeOfTheSpecStaysSetAndMinusOneKeepsTheRenderersMode) {
    Frame([&] {
        renderer->SetBlendMode(2);
        image->DrawAt(103, 52, 1.0f, 1.0f, 0.0f, 0);
        EXPECT_EQ(display->GetBlendMode(), 2);
        TDrawSpec own(TVec2(203, 52), 1.0f, 1.0f, 0);
        own.blendMode = 1;
        image->Draw(own);
        EXPECT_EQ(display->GetBlendMode(), 1) << "not put back after drawing";
    });
    // Additive: the image adds to the background; mode 1 replaces it.
    uint32_t added = 0xFF000000u;
    // Additive blending sums each colour channel of the background and of image pixel 1,1, capping
    // each at 0xFF, with alpha opaque.
    for (int shift = 0; shift < 24; shift += 8)
        added |= std::min(0xFFu, ((kBackground >> shift) & 0xFF) + ((ImagePixel(1, 1) >> shift) & 0xFF)) << shift;
    EXPECT_EQ(Pixel(101, 51), added);
    // The second image is drawn at 200,50, so pixel 201,51 shows image pixel 1,1, and mode 1 shows
    // it unchanged.
    EXPECT_EQ(Pixel(201, 51), ImagePixel(1, 1));
}

TEST_F(TextureDrawTest, TintAndAlphaComeFromTheSpec) {
    TDrawSpec spec(TVec2(103, 52), 1.0f, 1.0f, 0);
    spec.colour = TColor(0.0f, 1.0f, 0.0f, 0.0f);  // the colour's own alpha is not used
    Frame([&] { image->Draw(spec); });
    // The green tint zeroes red and blue and keeps green. The colour's zero alpha does not reach
    // the pixel, so the mask keeps alpha and green.
    EXPECT_EQ(Pixel(101, 51), ImagePixel(1, 1) & 0xFF00FF00u);
}

TEST_F(TextureDrawTest, DrawAtTurnsAndScalesAboutThePosition) {
    // The turned 4 by 6 image doubled is 8 by 12, centred on 100,100, giving 96 to 104 and 94 to
    // 106.
    Frame([&] {
        renderer->SetFilterMode(0);
        image->DrawAt(100, 100, 1.0f, 2.0f, float(M_PI / 2), 0);
    });
    EXPECT_EQ(Drawn(), TRect(96, 94, 104, 106));
    EXPECT_EQ(Pixel(103, 94), ImagePixel(0, 0)) << "the top-left corner turns to the top right";
    EXPECT_EQ(Pixel(96, 105), ImagePixel(5, 3));
}

// Drawing outside Begin2d puts nothing on screen. A slow texture draws nothing even in 2D mode,
// binds as no texture and cannot be a render target. The inverted rectangle from Drawn means no
// pixel changed.
TEST_F(TextureDrawTest, NothingIsDrawnOutsideTwoDimensionalModeOrFromAPlainSurface) {
    const std::shared_ptr<TTexture> slow = TTexture::GetSlow("pics/asymmetric");
    ASSERT_NE(slow, nullptr);
    EXPECT_TRUE(slow->IsSlow());
    Clear();
    ASSERT_TRUE(renderer->BeginDraw(false));
    image->DrawAt(103, 52, 1.0f, 1.0f, 0.0f, 0);
    image->Draw(TDrawSpec(TVec2(103, 52), 1.0f, 1.0f, 0));
    ASSERT_TRUE(renderer->Begin2d());
    slow->DrawAt(103, 52, 1.0f, 1.0f, 0.0f, 0);
    renderer->SetTexture(slow);
    EXPECT_EQ(renderer->GetTexture(), nullptr) << "a plain surface binds as none";
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Drawn(), TRect(kWidth, kHeight, 0, 0));
    EXPECT_FALSE(renderer->BeginRenderTarget(slow, 0)) << "nor is it drawn into";
}

// The pitch is counted in 32-bit pixels, so 8 for an 8-wide texture.
TEST_F(TextureDrawTest, LockHandsOverTheWholeSurfaceAndUnlockWritesItBack) {
    const std::shared_ptr<TTexture> target = TTexture::Create(8, 8, true);
    ASSERT_NE(target, nullptr);
    uint32_t* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(target->Lock(&pixels, &pitch));
    EXPECT_EQ(pitch, 8);
    EXPECT_FALSE(target->Lock(&pixels, &pitch)) << "one lock at a time";
    // The pattern written while locked must still be there after Unlock and a new Lock.
    for (int i = 0; i < 64; ++i) pixels[i] = 0x80000000u | uint32_t(i * 0x030507);
    target->Unlock();
    ASSERT_TRUE(target->Lock(&pixels, &pitch));
    for (int i = 0; i < 64; ++i) ASSERT_EQ(pixels[i], 0x80000000u | uint32_t(i * 0x030507)) << i;
    target->Unlock();

    // Drawing into it afterwards and locking again sees the drawing.
    ASSERT_TRUE(renderer->BeginRenderTarget(target, 0));
    ASSERT_TRUE(renderer->Begin2d());
    // Drawn centred on 3,2, the 6 by 4 image covers the target from 0,0, so target pixel 5,1 is
    // image pixel 5,1.
    image->DrawAt(3, 2, 1.0f, 1.0f, 0.0f, 0);
    renderer->End2d();
    renderer->EndRenderTarget();
    ASSERT_TRUE(target->Lock(&pixels, &pitch));
    EXPECT_EQ(pixels[1 * pitch + 5], ImagePixel(5, 1));
    target->Unlock();
}

// A source larger than the image is clamped to its 6 by 4 pixels, which are copied unscaled to
// 10,20.
TEST_F(TextureDrawTest, BltCopiesTheClampedSourceAndNothingWhileDrawing) {
    Clear();
    const TRect tooLarge(-5, -5, 100, 100);
    image->Blt(10, 20, &tooLarge, nullptr);
    EXPECT_EQ(Drawn(), TRect(10, 20, 16, 24));
    EXPECT_EQ(Region(10, 20, 6, 4), Expected(0));

    const std::shared_ptr<TTexture> target = TTexture::Create(16, 16, true);
    ASSERT_NE(target, nullptr);
    // The part 1,1,3,3 is 2 by 2 and is written into the target's surface at 2,3.
    const TRect part(1, 1, 3, 3);
    image->Blt(2, 3, &part, target);
    EXPECT_EQ(Region(2, 3, 2, 2, target->GetSurface()), Expected(0, part));

    // With BeginDraw or a render target active, a Blt to the screen changes no pixel.
    Clear();
    ASSERT_TRUE(renderer->BeginDraw(false));
    image->Blt(10, 20, nullptr, nullptr);
    renderer->EndDraw(false);
    ASSERT_TRUE(renderer->BeginRenderTarget(target, 0));
    image->Blt(10, 20, nullptr, nullptr);
    renderer->EndRenderTarget();
    EXPECT_EQ(Drawn(), TRect(kWidth, kHeight, 0, 0));
}

TEST_F(TextureDrawTest, AlphaHitTestReadsThePixelUnderThePoint) {
    // The left pixel is fully transparent and the right one opaque.
    PublishedFile half("pics/half.png", EncodePng(RgbaPng(2, 1, [](int x, int) {
                           return std::array<uint8_t, 4>{200, 100, 50, uint8_t(x == 0 ? 0 : 255)};
                       })));
    const std::shared_ptr<TSprite> sprite = TSprite::Create(0, TTexture::Get("pics/half", 0));
    sprite->GetDrawSpec() = TDrawSpec(TVec2(100, 100), 1.0f, 1.0f, TDrawSpec::kUseAnchor);
    const TDrawSpec screen(TVec2(0, 0), 1.0f, 1.0f, 0);
    struct Case {
        TPoint point;
        int threshold;
        bool hit;
    };
    // With threshold -1 the transparent pixel at 100 still hits, and only the bounds count. With
    // thresholds 1 and 255 the opaque pixel at 101 hits and the transparent one does not. Points
    // at x 102 or y 99 are outside the 2 by 1 sprite.
    const Case cases[] = {
        {{100, 100}, -1, true}, {{100, 100}, 1, false}, {{101, 100}, 1, true},
        {{101, 100}, 255, true}, {{102, 100}, 1, false}, {{101, 99}, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sprite->HitTest(c.point, screen, c.threshold, -1), c.hit)
            << c.point.x << "," << c.point.y << " threshold " << c.threshold;
    ASSERT_TRUE(renderer->BeginDraw(false));
    EXPECT_FALSE(sprite->HitTest({101, 100}, screen, 1, -1)) << "no alpha test inside a frame";
    renderer->EndDraw(false);
}

}  // namespace
