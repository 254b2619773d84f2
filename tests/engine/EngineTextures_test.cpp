// Engine pieces that use textures, on the scripted device: object sprites, particles placed on a
// picture's opaque pixels, text effects written into textures, and what effects draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObject.h"
#include "engine/CParticleEngine.h"
#include "framework/graphics/PixelTarget.h"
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

// The fixture opens the fake renderer after the base setup. Its picture member publishes an 8 by 4
// opaque PNG, which the tests fetch as pics/box, without the extension.
class EngineTexturesTest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        Open();
    }
    // The centre of the last quad drawn.
    TVec2 LastQuadCentre() const {
        // Averages the four vertices of the last quad the device received.
        TVec2 sum;
        for (const GpuColouredVertex& v : device->lastVertices) sum = sum + TVec2(v.x, v.y);
        return TVec2(sum.x / 4.0f, sum.y / 4.0f);
    }
    float LastQuadWidth() const {
        const auto& v = device->lastVertices;
        // The distance between the first two vertices, so a quad that is scaled or turned still
        // gives its edge length.
        return std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
    }
    int Draws() const { return device->CountCalls("DrawPrimitive"); }

    PublishedFile picture{"pics/box.png", FlatPng(8, 4, {200, 100, 50, 255})};
};

TEST_F(EngineTexturesTest, SpritesAreMadeByTextureNameAndSizeTheObject) {
    // The translation lands in row 2 of the sprite's matrix, and the test checks it there.
    const std::shared_ptr<TSprite> sprite = CObject::CreateSprite("pics/box", 30.0f, -12.5f);
    ASSERT_NE(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetLayer(), 0);
    EXPECT_EQ(sprite->GetDrawSpec().matrix.Row(2), TVec3(30.0f, -12.5f, 1.0f));

    CObject object;
    // With no sprite, the size becomes 0 by 0 instead of being left alone. A null texture does the
    // same below.
    object.SetSizeFromSprite();
    EXPECT_EQ(object.size, TVec2(0, 0)) << "no sprite: no size";
    object.sprite = sprite;
    object.SetSizeFromSprite();
    EXPECT_EQ(object.size, TVec2(8, 4));
    object.SetSizeFromTexture(nullptr);
    EXPECT_EQ(object.size, TVec2(0, 0));
    object.SetSizeFromTexture(sprite->GetTexture());
    EXPECT_EQ(object.size, TVec2(8, 4));

    // SetScale writes the diagonal of the same sprite matrix and leaves the translation row
    // untouched.
    object.SetScale(2.0f);
    EXPECT_EQ(sprite->GetDrawSpec().matrix.Row(0), TVec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(sprite->GetDrawSpec().matrix.Row(2), TVec3(30.0f, -12.5f, 1.0f)) << "the translation stays";

    // A missing texture still yields a sprite, only with a null texture.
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
    // The child draws in the same pass, so two primitives are expected.
    object.sprite->AddChild(TSprite::Create(1, TTexture::Get("pics/box", 0)));
    object.position = TVec2(200.0f, 150.0f);
    object.SetScale(3.0f);
    object.Draw();
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_EQ(Draws(), 2) << "the sprite and its child";
    EXPECT_NEAR(LastQuadCentre().x, 200.0f, 1.0f);
    EXPECT_NEAR(LastQuadCentre().y, 150.0f, 1.0f);
    // The 8-pixel texture at scale 3 gives a 24-pixel edge.
    EXPECT_NEAR(LastQuadWidth(), 24.0f, 0.01f) << "drawn at the sprite's own scale";
    // Drawing writes the object's position into the sprite's translation.
    EXPECT_EQ(object.sprite->GetDrawSpec().matrix.Row(2), TVec3(200.0f, 150.0f, 1.0f));
}

TEST_F(EngineTexturesTest, PictureParticlesStartOnItsOpaquePixels) {
    // Only pixel (3, 1) of the 8 by 4 picture is opaque.
    PublishedFile onePixel("pics/one.png", EncodePng(RgbaPng(8, 4, [](int x, int y) {
                               return std::array<uint8_t, 4>{9, 9, 9, uint8_t(x == 3 && y == 1 ? 255 : 0)};
                           })));
    PublishedFile clear("pics/clear.png", FlatPng(6, 6, {255, 255, 255, 0}));
    struct Case {
        const char* picture;
        float x, y;
        const char* logged;
    };
    // The expected (99, 49) equals the truncated point (100, 50), less half the 8 by 4 picture,
    // plus the opaque pixel's (3, 1). A clear, empty or missing picture leaves particles on the
    // exact point and logs why.
    const Case cases[] = {
        {"pics/one", 99, 49, nullptr},
        {"pics/clear", 100, 50, "is clear"},
        {"", 100, 50, "no picture ''"},
        {"pics/none", 100, 50, "no picture 'pics/none'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Each case gets a fresh random source and loader, so the queued values are drawn from the
        // start every time.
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
        // The count of 3 includes this block's own pointer. The block ends before the final check
        // so that this pointer does not keep the texture alive.
        EXPECT_EQ(texture.use_count(), 3) << "both emitters draw from the one texture";
    }

    struct Step {
        int updates;  // since the start
        float width;  // of the frame drawn
    };
    // Each pair gives the frame width expected after that many updates from the start. Pairs such
    // as 7/8 and 21/22 pin down the exact update on which the frame changes.
    const Step steps[] = {{0, 4.0f}, {7, 4.0f}, {8, 6.0f}, {15, 8.0f}, {21, 8.0f}, {22, 10.0f}, {28, 10.0f}};
    int done = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.updates);
        // done carries over between steps, so updates accumulate instead of restarting.
        for (; done < step.updates; ++done) engine.Update();
        device->ClearCalls();
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        engine.Draw();
        renderer->End2d();
        renderer->EndDraw(false);
        // One primitive for each emitter's single particle.
        EXPECT_EQ(Draws(), 2);
        EXPECT_NEAR(LastQuadWidth(), step.width, 0.01f);
    }
    // This update ends both particles, so the last users of the shared texture are gone.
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
    // Three effects are added: one drawn, one hidden, and one without a drawable. Only the first
    // produces a primitive.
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
    // The 8-pixel texture at scale 2 gives 16.
    EXPECT_NEAR(LastQuadWidth(), 16.0f, 0.01f);
    effects.Update();
    // All three effects are still listed after an update.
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
    // random is declared before effects, so it is built first and its Source() is ready when the
    // manager is constructed.
    CEffectManager effects{random.Source()};
    const TColor white{1.0f, 1.0f, 1.0f, 1.0f};
    const TColor red{1.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(TextEffectTest, AnOutlinedTextHasItsOutlineAtTheEdgesItsColourInsideAndIsClearAround) {
    CEffectDesc desc;
    desc.counter = 100;
    desc.preset = 5;
    // White text with a red outline 2 pixels wide, at size 25.
    const CEffect* effect = effects.AddTextEffect("ab", "fonts/mono.mvec", white, red, 2, 25, 1, desc);
    ASSERT_NE(effect->drawable, nullptr);
    // The effect says what its letters look like, for those who judge how they read.
    EXPECT_EQ(effect->textColour, white);
    EXPECT_EQ(effect->textSize, 25);
    const std::shared_ptr<TTexture> texture = effect->drawable;
    const int width = texture->GetWidth(), height = texture->GetHeight();
    EXPECT_GE(width, 20);
    EXPECT_GE(height, 25);
    const std::vector<uint32_t> pixels = Pixels(texture);
    const auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
    // Walk the middle row from the left: clear, then the outline's red (lightened where the white
    // fill's smoothed edge lies over it), then the text's white.
    const int row = height / 2;

    int x = 0;
    while (x < width && at(x, row) >> 24 == 0) ++x;
    ASSERT_GT(x, 0) << "clear at the left edge";
    ASSERT_LT(x, width);
    // From here, white names a near-white RGB test for this row, hiding the fixture's colour of
    // the same name.
    const auto white = [&](int px) { return (at(px, row) & 0xF0F0F0) == 0xF0F0F0; };
    const int firstInk = x;
    int red = 0;
    while (x < width && !white(x)) {
        const uint32_t p = at(x, row);
        EXPECT_EQ(p >> 16 & 0xFF, 0xFFu) << "outline pixels are red at " << x;
        // Green equals blue in each pixel, so any lightening comes from the white fill, with
        // nothing else tinting the red.
        EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF) << "and whitened only by the fill at " << x;
        // Counts pixels that are pure red and untouched by the fill.
        red += (p & 0x00FFFFFF) == 0x00FF0000u;
        ++x;
    }
    EXPECT_GE(x - firstInk, 2) << "the outline comes first, two pixels wide";
    EXPECT_GE(red, 1);
    ASSERT_LT(x, width) << "the glyph's inside is the text colour";
    // One pixel past the first white one must be almost fully opaque.
    EXPECT_GE(at(x + 1, row) >> 24, 0xF0u);
    EXPECT_EQ(at(width - 1, row) >> 24, 0u) << "clear at the right edge";
    // Both opposite corners are fully clear, so the picture has an empty border around the text.
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(width - 1, height - 1), 0u);
}

// Pixels in memory for drawing text straight onto a flat colour, as it would be drawn on the screen.
struct FlatPixels final : public PixelTarget {
    // Every pixel starts as the given colour. Lock hands out the buffer with a pitch of width × 4
    // bytes, and Unlock has nothing to write back.
    FlatPixels(int w, int h, uint32_t colour) : width(w), height(h), words(size_t(w) * size_t(h), colour) {}
    bool Lock(LockedPixels* out) override {
        *out = {reinterpret_cast<uint8_t*>(words.data()), width, height, width * 4};
        return true;
    }
    void Unlock() override {}

    int width, height;
    std::vector<uint32_t> words;
};

// One channel of a straight-alpha pixel laid over an opaque one, rounded as the device blends.
uint32_t Over(uint32_t pixel, uint32_t below, int shift) {
    // Rounds to the nearest value. For example, alpha 128, top 255 over 0 gives (32640 + 127) /
    // 255 = 128.
    const uint32_t a = pixel >> 24, top = pixel >> shift & 0xFF, under = below >> shift & 0xFF;
    return (top * a + under * (255 - a) + 127) / 255;
}

std::vector<uint8_t> ShippedFont(const char* name) {
    // Reads the font file from the source tree as bytes. A file that cannot be opened gives an
    // empty vector.
    std::ifstream in(std::string(PROJECT_SOURCE_DIR "/assets/fonts/") + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An outlined text's picture laid on a flat colour looks as the text drawn straight onto it: the
// fill lies over the outline instead of replacing it.
TEST_F(TextEffectTest, AnOutlinedTextsPictureOnAFlatColourMatchesTheTextDrawnThere) {
    fonts.files["fonts/ui_font.mvec"] = ShippedFont("ui_font.mvec");
    fonts.files["fonts/default.mvec"] = ShippedFont("default.mvec");
    struct Case {
        const char* what;
        const char* text;
        const char* font;
        int size;
        TColor colour;
        const char* outline;  // its colour, for an outline of 2
    };
    const TColor gold{1.0f, 0.92f, 0.012f, 1.0f};
    const Case cases[] = {
        {"a loss", "-$40", "fonts/ui_font.mvec", 36, {0.86f, 0.0f, 0.25f, 1.0f}, "000000"},
        {"regular 28", "+$25", "fonts/default.mvec", 28, gold, "000000"},
        {"a value shown at half size", "$120", "fonts/ui_font.mvec", 26, {0.14f, 0.13f, 0.76f, 0.5f}, "ffffff"},
        {"the headline",
         "<outline color=\"FFFFFF\" size=\"2\"><outline color=\"333333\" size=\"2\">Goal reached!"
         "</outline></outline>",
         "fonts/ui_font.mvec", 26, gold, nullptr},
    };
    constexpr uint32_t kFlat = 0xFF3080C0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int outline = c.outline ? 2 : 0;
        // Only an outline string starting with 'f' counts as white; the others here are black.
        const TColor outlineColour = c.outline && c.outline[0] == 'f' ? white : TColor(0.0f, 0.0f, 0.0f, 1.0f);
        CEffectDesc desc;
        desc.counter = 100;
        const CEffect* effect =
            effects.AddTextEffect(c.text, c.font, c.colour, outlineColour, outline, c.size, 1, desc);
        ASSERT_NE(effect->drawable, nullptr);
        const std::vector<uint32_t> picture = Pixels(effect->drawable);
        const int width = effect->drawable->GetWidth(), height = effect->drawable->GetHeight();

        // The same text drawn straight onto the flat colour, where the effect put it in its picture.
        const std::string markup =
            c.outline ? std::string("<outline color=\"") + c.outline + "\" size=\"2\">" + c.text + "</outline>"
                      : c.text;
        std::unique_ptr<TTextGraphic, void (*)(TTextGraphic*)> text(
            TTextGraphic::Create(markup.c_str(), 800, 600, 1, c.font, c.size, c.colour), &TTextGraphic::Delete);
        TRect bounds;
        text->GetTextRect(&bounds);
        // Places the text's ink box at outline + 2 pixels from the corner. For example, outline 2
        // and bounds.left -1 give left = 5.
        const int margin = outline + 2, left = margin - bounds.left, top = margin - bounds.top;
        auto direct = std::make_shared<FlatPixels>(width, height, kFlat);
        text->Draw(TRect(left, top, left + 800, top + 600), 1.0f, 0, direct);

        int inked = 0, worst = 0;
        size_t worstAt = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            // Requiring over 100 inked pixels keeps the comparison from passing on an empty
            // picture.
            inked += picture[i] >> 24 != 0;
            for (int shift : {0, 8, 16}) {
                // Compares blue, green and red. The picture is laid over the flat colour with Over
                // and checked against the pixel drawn straight there.
                const int off = std::abs(int(Over(picture[i], kFlat, shift)) - int(direct->words[i] >> shift & 0xFF));
                if (off > worst) worst = off, worstAt = i;
            }
        }
        EXPECT_GT(inked, 100);
        EXPECT_LE(worst, 2) << "at " << worstAt % size_t(width) << "," << worstAt / size_t(width) << " of " << width
                            << " x " << height;
    }
}

TEST_F(TextEffectTest, PlainTextIsNotWrappedInAnOutline) {
    CEffectDesc desc;
    desc.counter = 100;
    // The outline width is 0 here, so red should never appear.
    const CEffect* effect = effects.AddTextEffect("ab", "fonts/mono.mvec", white, red, 0, 25, 0, desc);
    ASSERT_NE(effect->drawable, nullptr);
    for (uint32_t pixel : Pixels(effect->drawable)) {
        // Only fully opaque pixels are checked, since smoothed edges are partly clear.
        if (pixel >> 24 == 0xFF) {
            EXPECT_EQ(pixel & 0x00F0F0F0, 0x00F0F0F0u) << "white only";
        }
    }
}

TEST_F(TextEffectTest, EmptyTextOrAnOpenFrameStartsTheEffectWithoutAPicture) {
    CEffectDesc desc;
    desc.counter = 20;
    desc.drawable = TTexture::Get("pics/box", 0);
    // Empty text leaves the effect without a picture, even though desc named one, and sets its
    // text size to 0.
    const CEffect* empty = effects.AddTextEffect("", "fonts/mono.mvec", white, red, 2, 25, 1, desc);
    EXPECT_EQ(empty->drawable, nullptr);
    EXPECT_EQ(empty->textSize, 0) << "no picture, no letters";
    EXPECT_TRUE(log.Has("empty text"));
    ASSERT_TRUE(renderer->BeginDraw(false));
    // Adding a text effect while a drawing pass is open makes no picture and logs the reason.
    const CEffect* inFrame = effects.AddTextEffect("late", "fonts/mono.mvec", white, red, 2, 25, 1, desc);
    renderer->EndDraw(false);
    EXPECT_EQ(inFrame->drawable, nullptr);
    EXPECT_TRUE(log.Has("inside a drawing pass"));
    // Both effects are still added, each without a picture.
    EXPECT_EQ(effects.GetEffects().size(), 2u);
}

}  // namespace
