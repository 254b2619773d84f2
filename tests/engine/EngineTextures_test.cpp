// Engine pieces that use textures, on the scripted device: object sprites, particles placed on a
// picture's opaque pixels, text effects written into textures, and what effects draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObject.h"
#include "engine/CParticleEngine.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTextGraphic.h"
#include "tests/engine/RecordingAnimation.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/graphics/TextureTestSupport.h"

namespace {

using Velox::CEffect;
using Velox::CEffectDesc;
using Velox::CEffectManager;
using Velox::CObject;
using Velox::CParticleData;
using Velox::CParticleEngine;

class EngineTexturesTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        Open();
    }
    // The centre of the last quad drawn.
    TVec2 LastQuadCentre() const {
        TVec2 sum;
        for (const GpuColouredVertex& v : device->lastVertices) sum = sum + TVec2(v.x, v.y);
        return TVec2(sum.x / 4.0f, sum.y / 4.0f);
    }
    float LastQuadWidth() const {
        const auto& v = device->lastVertices;
        return std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
    }
    int Draws() const { return device->CountCalls("DrawPrimitive"); }

    PublishedFile picture{"pics/box.png", FlatPng(8, 4, {200, 100, 50, 255})};
};

TEST_F(EngineTexturesTest, SpritesAreMadeByTextureNameAndSizeTheObject) {
    const std::shared_ptr<TSprite> sprite = CObject::CreateSprite("pics/box", 30.0f, -12.5f);
    ASSERT_NE(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetLayer(), 0);
    EXPECT_EQ(sprite->GetDrawSpec().matrix.Row(2), TVec3(30.0f, -12.5f, 1.0f));

    CObject object;
    object.SetSizeFromSprite();
    EXPECT_EQ(object.size, TVec2(0, 0)) << "no sprite: no size";
    object.sprite = sprite;
    object.SetSizeFromSprite();
    EXPECT_EQ(object.size, TVec2(8, 4));
    object.SetSizeFromTexture(nullptr);
    EXPECT_EQ(object.size, TVec2(0, 0));
    object.SetSizeFromTexture(sprite->GetTexture());
    EXPECT_EQ(object.size, TVec2(8, 4));

    object.SetScale(2.0f);
    EXPECT_EQ(sprite->GetDrawSpec().matrix.Row(0), TVec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(sprite->GetDrawSpec().matrix.Row(2), TVec3(30.0f, -12.5f, 1.0f)) << "the translation stays";

    const std::shared_ptr<TSprite> missing = CObject::CreateSprite("pics/none", 1.0f, 2.0f);
    EXPECT_EQ(missing->GetTexture(), nullptr);
}

TEST_F(EngineTexturesTest, ObjectsDrawTheirSpriteTreeAtTheirPosition) {
    CObject object;
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    object.Draw();
    EXPECT_EQ(Draws(), 0) << "no sprite, nothing drawn";
    object.sprite = CObject::CreateSprite("pics/box", 0.0f, 0.0f);
    object.sprite->AddChild(TSprite::Create(1, TTexture::Get("pics/box", 0)));
    object.position = TVec2(200.0f, 150.0f);
    object.SetScale(3.0f);
    object.Draw();
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Draws(), 2) << "the sprite and its child";
    EXPECT_NEAR(LastQuadCentre().x, 200.0f, 1.0f);
    EXPECT_NEAR(LastQuadCentre().y, 150.0f, 1.0f);
    EXPECT_NEAR(LastQuadWidth(), 24.0f, 0.01f) << "drawn at the sprite's own scale";
    EXPECT_EQ(object.sprite->GetDrawSpec().matrix.Row(2), TVec3(200.0f, 150.0f, 1.0f));
}

TEST_F(EngineTexturesTest, PictureParticlesStartOnItsOpaquePixels) {
    PublishedFile onePixel("pics/one.png", EncodePng(RgbaPng(8, 4, [](int x, int y) {
                               return std::array<uint8_t, 4>{9, 9, 9, uint8_t(x == 3 && y == 1 ? 255 : 0)};
                           })));
    PublishedFile clear("pics/clear.png", FlatPng(6, 6, {255, 255, 255, 0}));
    struct Case {
        const char* picture;
        float x, y;
        const char* logged;
    };
    const Case cases[] = {
        {"pics/one", 99, 49, nullptr},
        {"pics/clear", 100, 50, "is clear"},
        {"", 100, 50, "no picture ''"},
        {"pics/none", 100, 50, "no picture 'pics/none'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ScriptedRandom random;
        RecordingLoader animations(3);
        CParticleEngine engine(random.Source(), animations.Loader());
        CParticleData data;
        data.point = TVec2(100.7f, 50.2f);
        data.secondPicture = c.picture;
        random.Queue({5, 0, 77, 0, 123456, 0});
        ASSERT_EQ(engine.StartEmitter(14, 3, true, &data, 0), 0);
        for (const auto& p : engine.GetEmitter(0).particles) {
            EXPECT_EQ(p.x, c.picture == std::string("pics/one") ? c.x : 100.7f);
            EXPECT_EQ(p.y, c.picture == std::string("pics/one") ? c.y : 50.2f);
        }
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged));
        }
    }
}

TEST_F(EngineTexturesTest, ParticlesPlayTheirAnimatedTextureOnceOverTheirLifeAndShareIt) {
    // Four frames of widths 4, 6, 8 and 10 cut from one sheet: the width drawn tells the frame.
    const std::string description =
        "<sequence name=\"poof\"><img name=\"sheet.png\" w=\"32\" h=\"8\"/><framelist>"
        "<frame x=\"0\" y=\"0\" w=\"4\" h=\"8\" regx=\"0\" regy=\"0\"/><frame x=\"4\" y=\"0\" w=\"6\" h=\"8\"/>"
        "<frame x=\"10\" y=\"0\" w=\"8\" h=\"8\"/><frame x=\"18\" y=\"0\" w=\"10\" h=\"8\"/>"
        "</framelist></sequence>";
    PublishedFile sheet("particles/sheet.png", FlatPng(32, 8, {255, 255, 255, 255}));
    PublishedFile poof("particles/poof.xml", std::vector<uint8_t>(description.begin(), description.end()));
    ScriptedRandom random;
    CParticleEngine engine(random.Source());
    CParticleData data;
    data.point = TVec2(200.0f, 100.0f);
    // The puff: one particle at the point, 450 ms of life, shown at once.
    ASSERT_EQ(engine.StartEmitter(16, 1, false, &data, 0), 0);
    ASSERT_EQ(engine.StartEmitter(16, 1, false, &data, 0), 1);
    {
        const std::shared_ptr<TAsset> texture = assets.FindAsset("particles/poof.xml::");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture.use_count(), 3) << "both emitters draw from the one texture";
    }

    struct Step {
        int updates;  // since the start
        float width;  // of the frame drawn
    };
    const Step steps[] = {{0, 4.0f}, {7, 4.0f}, {8, 6.0f}, {15, 8.0f}, {21, 8.0f}, {22, 10.0f}, {28, 10.0f}};
    int done = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.updates);
        for (; done < step.updates; ++done) engine.Update();
        device->ClearCalls();
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        engine.Draw();
        renderer->End2d();
        renderer->EndDraw(false);
        EXPECT_EQ(Draws(), 2);
        EXPECT_NEAR(LastQuadWidth(), step.width, 0.01f);
    }
    engine.Update();
    EXPECT_TRUE(engine.GetEmitter(0).particles.empty());
    EXPECT_TRUE(engine.GetEmitter(1).particles.empty());
    EXPECT_EQ(assets.FindAsset("particles/poof.xml::"), nullptr) << "freed with the last emitter that drew it";
}

TEST_F(EngineTexturesTest, EffectsDrawTheirPictureUnlessHiddenOrWithoutOne) {
    ScriptedRandom random;
    CEffectManager effects(random.Source());
    CEffectDesc desc;
    desc.drawable = TTexture::Get("pics/box", 0);
    desc.x = 300;
    desc.y = 200;
    desc.counter = -1;
    desc.preset = 10;
    desc.scale = 2.0f;
    effects.AddEffect(desc);
    desc.hidden = 1;
    effects.AddEffect(desc);
    desc.hidden = 0;
    desc.drawable = nullptr;
    effects.AddEffect(desc);
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    effects.Draw();
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Draws(), 1);
    EXPECT_NEAR(LastQuadCentre().x, 300.0f, 1.0f);
    EXPECT_NEAR(LastQuadWidth(), 16.0f, 0.01f);
    effects.Update();
    EXPECT_EQ(effects.GetEffects().size(), 3u) << "hidden and empty effects still run";
}

class TextEffectTest : public EngineTexturesTest {
protected:
    void SetUp() override {
        EngineTexturesTest::SetUp();
        fonts.files["fonts/mono.mvec"] = MonospacedFontImage();
    }
    // The drawable's pixels, row by row.
    std::vector<uint32_t> Pixels(const std::shared_ptr<TTexture>& texture) {
        int pitch = 0;
        std::vector<uint32_t> all = FakeRendererTest::Pixels(texture, &pitch);
        std::vector<uint32_t> image;
        for (int y = 0; y < texture->GetHeight(); ++y)
            for (int x = 0; x < texture->GetWidth(); ++x) image.push_back(all[size_t(y) * size_t(pitch) + size_t(x)]);
        return image;
    }

    FontsInMemory fonts;
    ScriptedRandom random;
    CEffectManager effects{random.Source()};
    const TColor white{1.0f, 1.0f, 1.0f, 1.0f};
    const TColor red{1.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(TextEffectTest, AnOutlinedTextHasItsOutlineAtTheEdgesItsColourInsideAndIsClearAround) {
    CEffectDesc desc;
    desc.counter = 100;
    desc.preset = 5;
    const CEffect* effect = effects.AddTextEffect("ab", "fonts/mono.mvec", white, red, 2, 25, 1, desc);
    ASSERT_NE(effect->drawable, nullptr);
    const std::shared_ptr<TTexture> texture = effect->drawable;
    const int width = texture->GetWidth(), height = texture->GetHeight();
    EXPECT_GE(width, 20);
    EXPECT_GE(height, 25);
    const std::vector<uint32_t> pixels = Pixels(texture);
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
    // Walk the middle row from the left: clear, then the outline's red, then the text's white.
    const int row = height / 2;

    int x = 0;
    while (x < width && at(x, row) >> 24 == 0) ++x;
    ASSERT_GT(x, 0) << "clear at the left edge";
    ASSERT_LT(x, width);
    const auto white = [&](int px) { return (at(px, row) & 0xF0F0F0) == 0xF0F0F0; };
    const int firstInk = x;
    while (x < width && !white(x)) {
        EXPECT_EQ(at(x, row) & 0x00FFFFFF, 0x00FF0000u) << "outline pixels are red at " << x;
        ++x;
    }
    EXPECT_GE(x - firstInk, 2) << "the outline comes first, two pixels wide";
    ASSERT_LT(x, width) << "the glyph's inside is the text colour";
    EXPECT_GE(at(x + 1, row) >> 24, 0xF0u);
    EXPECT_EQ(at(width - 1, row) >> 24, 0u) << "clear at the right edge";
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(width - 1, height - 1), 0u);
}

TEST_F(TextEffectTest, PlainTextIsNotWrappedInAnOutline) {
    CEffectDesc desc;
    desc.counter = 100;
    const CEffect* effect = effects.AddTextEffect("ab", "fonts/mono.mvec", white, red, 0, 25, 0, desc);
    ASSERT_NE(effect->drawable, nullptr);
    for (uint32_t pixel : Pixels(effect->drawable)) {
        if (pixel >> 24 == 0xFF) {
            EXPECT_EQ(pixel & 0x00F0F0F0, 0x00F0F0F0u) << "white only";
        }
    }
}

TEST_F(TextEffectTest, EmptyTextOrAnOpenFrameStartsTheEffectWithoutAPicture) {
    CEffectDesc desc;
    desc.counter = 20;
    desc.drawable = TTexture::Get("pics/box", 0);
    const CEffect* empty = effects.AddTextEffect("", "fonts/mono.mvec", white, red, 2, 25, 1, desc);
    EXPECT_EQ(empty->drawable, nullptr);
    EXPECT_TRUE(log.Has("empty text"));
    ASSERT_TRUE(renderer->BeginDraw(false));
    const CEffect* inFrame = effects.AddTextEffect("late", "fonts/mono.mvec", white, red, 2, 25, 1, desc);
    renderer->EndDraw(false);
    EXPECT_EQ(inFrame->drawable, nullptr);
    EXPECT_TRUE(log.Has("inside a drawing pass"));
    EXPECT_EQ(effects.GetEffects().size(), 2u);
}

}  // namespace
