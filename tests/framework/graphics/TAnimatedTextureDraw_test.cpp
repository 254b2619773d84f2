// Animated textures drawn on the OpenGL device, checked by reading pixels back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/TAnimatedTexture.h"
#include "tests/framework/graphics/GlDrawTest.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

// A 64 x 8 strip: columns 0-39 of frame 0 shade from red by column, columns 40-63 of frame 1
// shade from green by column; rows shade the blue.
uint32_t StripPixel(int x, int y) {
    // Rows 0..7 give blue 10..150.
    const uint32_t blue = uint32_t(20 * y + 10);
    // Red runs 100..217 over the 40 columns of frame 0, and green 60..175 over the 24 of frame 1.
    // All stay below 256, so each texel has its own colour and a read-back pixel names the texel
    // it came from.
    return x < 40 ? 0xFF000000u | uint32_t(100 + 3 * x) << 16 | blue : 0xFF000000u | uint32_t(60 + 5 * (x - 40)) << 8 | blue;
}

std::vector<uint8_t> StripPng() {
    return EncodePng(RgbaPng(64, 8, [](int x, int y) {
        const uint32_t p = StripPixel(x, y);
        // The ARGB value is split into RGBA bytes, fully opaque.
        return std::array<uint8_t, 4>{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    }));
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Frames 2 and 3 repeat the rectangles of 0 and 1: frame 2 with a 2x transform, frame 3 with alpha
// 1 and an identity transform.
const char* const kDescription = R"(<sequence name="strip">
    <img name="strip.png" w="64" h="8"/>
    <framelist>
      <frame x="0" y="0" w="40" h="8" regx="10" regy="0"/>
      <frame x="40" y="0" w="24" h="8" regx="0" regy="0" alpha="0.5"/>
      <frame x="0" y="0" w="40" h="8" regx="10" regy="0" xform="2 0 0 2 0 0"/>
      <frame x="40" y="0" w="24" h="8" regx="0" regy="0" xform="1 0 0 1 0 0"/>
    </framelist></sequence>)";

class AnimatedTextureDrawTest : public GlDrawTest {
protected:
    void SetUp() override {
        GlDrawTest::SetUp();
        texture = TAnimatedTexture::Get("anims/strip", "", "");
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override {
        texture.reset();
        GlDrawTest::TearDown();
    }

    void DrawFrame(int frame, TDrawSpec spec) {
        texture->SetCurrentFrame(frame);
        Frame([&] { texture->Draw(spec); });
    }

    // Members are built before SetUp runs, so both files are published before Get loads the
    // texture.
    PublishedFile image{"anims/strip.png", StripPng()};
    PublishedFile description{"anims/strip.xml", Text(kDescription)};
    std::shared_ptr<TAnimatedTexture> texture;
};

TEST_F(AnimatedTextureDrawTest, TheFrameHangsFromItsRegistrationPointMirroredAboutIt) {
    struct Case {
        const char* name;
        int frame;
        uint32_t flags;
        TRect drawn;
        int texelX;  // the image column shown at the drawn rectangle's left edge
    };
    // Mirrored, the left edge shows image column 39. Frame 2 doubles the 40 x 8 frame about its
    // origin, 10 becoming 20, so it spans 80..160 and 50..66.
    const Case cases[] = {
        {"frame 0", 0, 0, {90, 50, 130, 58}, 0},
        {"frame 0 mirrored: anchored at 40 - 10 = 30", 0, TDrawSpec::kMirrorHorizontally, {70, 50, 110, 58}, 39},
        {"frame 1", 1, 0, {100, 50, 124, 58}, 40},
        {"frame 0 scaled by its transform about its origin", 2, 0, {80, 50, 160, 66}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFrame(c.frame, TDrawSpec(TVec2(100, 50), 1.0f, 1.0f, c.flags));
        EXPECT_EQ(Drawn(), c.drawn);
        // Frame 1 is drawn at alpha 0.5 and blends with the background, so its pixel is not
        // checked against the image.
        if (c.frame != 1) {
            EXPECT_EQ(Pixel(c.drawn.left, c.drawn.top), StripPixel(c.texelX, 0));
        }
    }
    // Frame 1 shows its own columns only, row by row.
    DrawFrame(3, TDrawSpec(TVec2(100, 50), 1.0f, 1.0f, 0));
    const std::vector<uint32_t> shown = Region(100, 50, 24, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(shown[size_t(y) * 24 + x], StripPixel(40 + x, y)) << x << "," << y;
}

TEST_F(AnimatedTextureDrawTest, AnAnchorOrSourceOfTheCallerCountsWithinTheFrame) {
    TDrawSpec anchored(TVec2(100, 50), 1.0f, 1.0f, TDrawSpec::kUseAnchor);
    anchored.anchor = TVec2(0, 0);
    DrawFrame(0, anchored);
    // The anchor (0, 0) puts the frame's left edge at 100 instead of 90.
    EXPECT_EQ(Drawn(), TRect(100, 50, 140, 58)) << "the caller's anchor wins over the registration";

    // (5, 2, 100, 100) within frame 1 is moved to (45, 2) and cut at the frame's right and bottom.
    TDrawSpec part(TVec2(100, 50), 1.0f, 1.0f, TDrawSpec::kUseSource | TDrawSpec::kUseAnchor);
    part.source = TRect(5, 2, 100, 100);
    DrawFrame(3, part);
    // The source is offset by the frame's own (40, 0) to start at column 45. The 24 x 8 frame cuts
    // it to 19 x 6, so it ends at 100 + 19 and 50 + 6, and the last pixel drawn is texel (63, 7).
    EXPECT_EQ(Drawn(), TRect(100, 50, 119, 56));
    EXPECT_EQ(Pixel(100, 50), StripPixel(45, 2));
    EXPECT_EQ(Pixel(118, 55), StripPixel(63, 7));
}

TEST_F(AnimatedTextureDrawTest, TheFramesAlphaMultipliesTheCallersAndMinusOneDrawsNothing) {
    // Frame 1 has alpha 0.5: drawn at 0.5 it must look like frame 3 (same pixels, alpha 1) at 0.25.
    DrawFrame(1, TDrawSpec(TVec2(100, 50), 0.5f, 1.0f, 0));
    const std::vector<uint32_t> faded = Region(100, 50, 24, 8);
    DrawFrame(3, TDrawSpec(TVec2(100, 50), 0.25f, 1.0f, 0));
    EXPECT_EQ(faded, Region(100, 50, 24, 8));
    EXPECT_NE(faded[0], StripPixel(40, 0));
    // Different from both the texel and the background, so the pixels were blended rather than
    // skipped or left opaque.
    EXPECT_NE(faded[0], kBackground);

    texture->SetCurrentFrame(0);
    // A frame equal to the frame count is one past the end, so frame 0 stays current.
    texture->SetCurrentFrame(texture->GetFrameCount());
    Frame([&] { texture->DrawAt(100, 50, 1.0f, 1.0f, 0.0f, 0); });
    EXPECT_EQ(Drawn(), TRect(90, 50, 130, 58)) << "a frame past the end is ignored";
    DrawFrame(-1, TDrawSpec(TVec2(100, 50), 1.0f, 1.0f, 0));
    // Frame -1 draws nothing; Drawn() reports the inverted rectangle from (kWidth, kHeight) to (0,
    // 0).
    EXPECT_EQ(Drawn(), TRect(kWidth, kHeight, 0, 0));
}

TEST_F(AnimatedTextureDrawTest, GetSharesTheLiveTextureAndFailsWithoutItsImage) {
    EXPECT_EQ(TAnimatedTexture::Get("anims/strip", "", ""), texture);
    EXPECT_TRUE(texture->HasAlpha());
    // A different image argument forms a different key and loads a second texture.
    EXPECT_NE(TAnimatedTexture::Get("anims/strip", "anims/strip.png", ""), texture) << "another key";
    // The image found by its own name when it is not beside the description.
    PublishedFile elsewhere("pics/other.png", StripPng());
    EXPECT_NE(TAnimatedTexture::Get("anims/strip", "pics/other.png", ""), nullptr);
    EXPECT_EQ(TAnimatedTexture::Get("anims/strip", "pics/missing.png", ""), nullptr);
    EXPECT_EQ(TAnimatedTexture::Get("anims/missing", "", ""), nullptr);
    // A load that fails leaves nothing in the asset manager under its key.
    EXPECT_EQ(assets.FindAsset("anims/missing::"), nullptr) << "a failed texture is not left registered";
}

}  // namespace
