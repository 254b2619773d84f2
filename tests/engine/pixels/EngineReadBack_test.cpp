// What the engine draws, read back from the OpenGL device: an effect's turn and fade, and the
// base state's order of objects, particles and effects.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/CBaseState.h"
#include "engine/CEffectManager.h"
#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/GlReadBackTest.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

using Velox::CEffectDesc;
using Velox::CEffectManager;
using Velox::CObject;
using Velox::CParticleAnimation;
using Velox::CParticleData;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Colours are compared as 0xAARRGGBB, as the pure red, green and blue checks below show; the
// background's channels are 0x20, 0x30 and 0x40.
constexpr uint32_t kBackground = 0xFF203040;

// A 6 x 4 image with no two pixels alike, so that any turn shows.
uint32_t ImagePixel(int x, int y) { return 0xFF000000u | uint32_t(40 * x + 10) << 16 | uint32_t(60 * y + 5) << 8 | uint32_t(x * y * 9); }

// Splits each ImagePixel into bytes with alpha 255; every channel fits in a byte, the largest
// being at (5, 3): red 210, green 185, blue 135.
std::vector<uint8_t> AsymmetricPng() {
    return EncodePng(RgbaPng(6, 4, [](int x, int y) {
        const uint32_t p = ImagePixel(x, y);
        return std::array<uint8_t, 4>{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    }));
}

// A one-frame particle animation that is a plain texture.
class PictureAnimation : public CParticleAnimation {
public:
    // Has one frame and ignores frame changes, so a particle drawn with it shows the whole
    // picture.
    explicit PictureAnimation(std::shared_ptr<TTexture> picture) : picture_(std::move(picture)) {}
    int GetFrameCount() const override { return 1; }
    void SetCurrentFrame(int) override {}
    void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) override {
        picture_->DrawAt(x, y, alpha, scale, rotation, flags);
    }

private:
    std::shared_ptr<TTexture> picture_;
};

class Screen : public Velox::CBaseState {
public:
    void Update() override { CBaseState::Update(); }
};

class EngineReadBackTest : public GlReadBackTest {
protected:
    EngineReadBackTest() : GlReadBackTest(kWidth, kHeight, kBackground) {}
    uint32_t Pixel(int x, int y) { return ReadPixel(x, y); }
    template <class F>
    void Frame(F draw) {
        // Clears to kBackground first, so any pixel that no draw touches reads back as
        // kBackground; if drawing cannot begin, the ASSERT returns from this helper only, not from
        // the test.
        ClearToBackground();
        ASSERT_TRUE(renderer->BeginDraw(false));
        draw();
        renderer->EndDraw(false);
    }

    LogCapture log;
    // Published as members, so each file exists before a test body loads it by its name without
    // .png.
    PublishedFile asymmetric{"pics/asymmetric.png", AsymmetricPng()};
    PublishedFile red{"pics/red.png", EncodePng(RgbaPng(16, 16, [](int, int) { return std::array<uint8_t, 4>{255, 0, 0, 255}; }))};
    PublishedFile green{"pics/green.png", EncodePng(RgbaPng(8, 8, [](int, int) { return std::array<uint8_t, 4>{0, 255, 0, 255}; }))};
    PublishedFile blue{"pics/blue.png", EncodePng(RgbaPng(4, 4, [](int, int) { return std::array<uint8_t, 4>{0, 0, 255, 255}; }))};
};

TEST_F(EngineReadBackTest, AnEffectTurnsItsPictureByDegreesAndFadesItByItsAlpha) {
    ScriptedRandom random;
    CEffectManager effects(random.Source());
    CEffectDesc desc;
    desc.drawable = TTexture::Get("pics/asymmetric", 0);
    ASSERT_NE(desc.drawable, nullptr);
    desc.x = 100;
    desc.y = 100;
    desc.alpha = 128;
    desc.angle = 90.0f;
    desc.counter = -1;
    desc.preset = 10;
    effects.AddEffect(desc);
    // The second effect reuses the same description, hidden and moved to x 200, which the last
    // check reads.
    desc.hidden = 1;
    desc.x = 200;
    effects.AddEffect(desc);
    Frame([&] {
        TRenderer2dScope scope;
        renderer->SetFilterMode(0);
        effects.Draw();
    });
    // Expects each colour channel 128/255 of the way from the background to the image pixel,
    // within 2; for example, red of ImagePixel(0, 0) is 10 over background 32, giving 32 + (10 -
    // 32) * 128 / 255 = 32 - 11 = 21.
    const auto blend = [](uint32_t over, int x, int y, uint32_t result) {
        for (int shift : {0, 8, 16}) {
            const int a = int(over >> shift & 0xFF), b = int(kBackground >> shift & 0xFF);
            const int expected = b + (a - b) * 128 / 255;
            EXPECT_NEAR(int(result >> shift & 0xFF), expected, 2) << "channel " << shift << " at " << x << "," << y;
        }
    };
    // Turned a quarter clockwise: 4 wide and 6 high about (100, 100); the image's top-left
    // corner lies at the top right.
    blend(ImagePixel(0, 0), 101, 97, Pixel(101, 97));
    // The image's far corner (5, 3) lands at the bottom left: the turned image is 4 wide and 6
    // high about (100, 100), spanning x 98..101 and y 97..102.
    blend(ImagePixel(5, 3), 98, 102, Pixel(98, 102));
    // Just above the turned image (y 96 < 97), and on the next line just right of it (x 102 >
    // 101), so nothing drawn reaches these pixels.
    EXPECT_EQ(Pixel(97, 96), kBackground);
    EXPECT_EQ(Pixel(102, 100), kBackground);
    EXPECT_EQ(Pixel(200, 100), kBackground) << "a hidden effect is not drawn";
}

TEST_F(EngineReadBackTest, TheBaseStateDrawsEffectsOverParticlesOverObjects) {
    Screen screen;
    // Every animation name gets a one-frame animation of the 8 x 8 green picture.
    screen.particles = std::make_unique<Velox::CParticleEngine>(Velox::PlatformRandom(), [](const TString&) {
        return std::make_shared<PictureAnimation>(TTexture::Get("pics/green", 0));
    });
    // A visible object with the 16 x 16 red sprite, placed at the same point as the particle and
    // the effect.
    auto* object = new CObject;
    object->flags = CObject::kVisible;
    object->sprite = CObject::CreateSprite("pics/red", 0, 0);
    object->position = TVec2(150, 120);
    screen.objects->AddObject(object);
    CParticleData data;
    data.point = TVec2(150, 120);
    ASSERT_EQ(screen.particles->StartEmitter(16, 1, true, &data, 0), 0);
    CEffectDesc desc;
    desc.drawable = TTexture::Get("pics/blue", 0);
    desc.x = 150;
    desc.y = 120;
    desc.counter = -1;
    desc.preset = 10;
    Velox::CEffectHandle handle;
    screen.effects->AddEffect(desc, &handle);

    Frame([&] { screen.Draw(); });
    // Centred on (150, 120), blue covers about x 148..151, green 146..153 and red 142..157, so at
    // x 150, 147 and 143 a different layer is on top.
    EXPECT_EQ(Pixel(150, 120), 0xFF0000FFu) << "the effect in front";
    EXPECT_EQ(Pixel(147, 120), 0xFF00FF00u) << "the particle around it";
    EXPECT_EQ(Pixel(143, 120), 0xFFFF0000u) << "the object behind both";
    EXPECT_FALSE(renderer->IsIn2d());

    // With drawEnabled off, Draw leaves the cleared frame untouched, objects included.
    screen.drawEnabled = false;
    Frame([&] { screen.Draw(); });
    EXPECT_EQ(Pixel(150, 120), kBackground) << "nothing at all while drawing is off";
}

}  // namespace
