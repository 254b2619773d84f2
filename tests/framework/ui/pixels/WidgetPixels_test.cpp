// Pictures and slider rails as the OpenGL device draws them, read back pixel by pixel.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TAssetManager.h"
#include "framework/graphics/TTexture.h"
#include "framework/script/TLuaTable.h"
#include "framework/script/TScript.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowStyle.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/framework/ui/pixels/WindowPixelsSupport.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00;

class WidgetPixelsTest : public WindowPixelsTest {
protected:
    void SetUp() override {
        WindowPixelsTest::SetUp();
        TAssetManager::SetInstance(&assets);
    }
    void TearDown() override {
        WindowPixelsTest::TearDown();
        TAssetManager::SetInstance(nullptr);
    }
    // A picture whose colour (0xAARRGGBB) depends on where the pixel lies.
    std::unique_ptr<PublishedFile> Publish(const std::string& name, int width, int height,
                                           std::function<uint32_t(int, int)> colourAt) {
        return std::make_unique<PublishedFile>(
            name, EncodePng(RgbaPng(width, height, [&](int x, int y) -> std::array<uint8_t, 4> {
                      const uint32_t c = colourAt(x, y);
                      return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
                  })));
    }
    // The frame's whole picture.
    std::vector<uint32_t> Picture() {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        EXPECT_EQ(device->ReadPixels(device->BackBuffer(), {0, 0, kWidth, kHeight}, pixels.data()), GpuResult::Ok);
        return pixels;
    }

    TAssetManager assets;
};

// 100 x 50 in four quarters, red, green / blue, white, shown at scale 1.5 at (10, 10), as it
// stands, mirrored and turned a quarter clockwise. The samples are the middles of the window's
// quarters: top-left, top-right, bottom-left, bottom-right.
TEST_F(WidgetPixelsTest, APictureIsScaledMirroredAndTurned) {
    const auto quarters = Publish("pics/quarters.png", 100, 50, [](int x, int y) {
        return y < 25 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kWhite);
    });
    struct Case {
        const char* what;
        uint32_t flags;
        bool rotated;
        uint32_t expected[4];
    };
    const Case cases[] = {
        {"plain", 0, false, {kRed, kGreen, kBlue, kWhite}},
        {"hflip", TDrawSpec::kMirrorHorizontally, false, {kGreen, kRed, kWhite, kBlue}},
        {"vflip", TDrawSpec::kMirrorVertically, false, {kBlue, kWhite, kRed, kGreen}},
        {"rotate", 0, true, {kBlue, kRed, kWhite, kGreen}},
        {"rotate hflip", TDrawSpec::kMirrorHorizontally, true, {kWhite, kGreen, kBlue, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage* image = new TImage;
        root->AddChild(image, false);
        image->SetPosition(10, 10);
        image->SetDrawFlags(c.flags);
        image->SetRotated(c.rotated);
        image->SetImage(TTexture::Get("pics/quarters", 0), 1.5f);
        const int w = c.rotated ? 75 : 150, h = c.rotated ? 150 : 75;
        ASSERT_EQ(image->GetRect(), TRect(10, 10, 10 + w, 10 + h));
        Frame();
        const TPoint samples[4] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(10 + samples[i].x, 10 + samples[i].y), c.expected[i]) << i;
        EXPECT_EQ(Pixel(10 + w + 2, 12), kBlack);
        EXPECT_EQ(Pixel(12, 10 + h + 2), kBlack);
        delete image;
    }
}

// Caps of 4 x 8 at both ends, and a middle of 8 x 8 whose left half is green and right half yellow,
// drawn once, stretched over the 92 pixels between the caps, opaque to its last column.
TEST_F(WidgetPixelsTest, TheRailStretchesItsMiddleBetweenTheCaps) {
    const auto start = Publish("pics/rail_start.png", 4, 8, [](int, int) { return kRed; });
    const auto middle = Publish("pics/rail_middle.png", 8, 8, [](int x, int) { return x < 4 ? kGreen : kYellow; });
    const auto end = Publish("pics/rail_end.png", 4, 8, [](int, int) { return kBlue; });
    TScript script;
    const std::string code =
        "gCurrentDefaultStyle = nil;"
        "rail = { w = 100, h = 8, railtop = 'pics/rail_start', railmid = 'pics/rail_middle', railbot = 'pics/rail_end' }";
    ASSERT_EQ(luaL_loadbuffer(script.GetState(), code.data(), code.size(), "rail"), 0);
    ASSERT_EQ(script.RunFunction(0, 0), 0);
    std::unique_ptr<TLuaTable> table(script.GetGlobalTable("rail"));
    TWindowStyle style(table.get());
    TSlider* slider = new TSlider;
    root->AddChild(slider, false);
    slider->SetPosition(20, 150);
    slider->Init(style);
    ASSERT_TRUE(slider->IsHorizontal());
    ASSERT_EQ(slider->GetRailExtent(), 8);
    Frame();
    const std::pair<int, uint32_t> samples[] = {
        {1, kRed}, {3, kRed}, {4, kGreen}, {34, kGreen}, {70, kYellow}, {95, kYellow}, {96, kBlue}, {99, kBlue},
        {101, kBlack},
    };
    for (const auto& [x, colour] : samples) EXPECT_EQ(Pixel(20 + x, 154), colour) << x;
    EXPECT_EQ(Pixel(60, 149), kBlack);
    EXPECT_EQ(Pixel(60, 158), kBlack);
}

// A dialog over no screen at all, its veil half see-through: every frame shows the veil once over
// a cleared picture, never over what the frame before left, however many frames its changes ask
// for (a caret blinking, a name typed).
TEST_F(WidgetPixelsTest, AStillDialogOverNothingShowsTheSamePictureInEveryFrame) {
    const auto veil = Publish("pics/veil.png", kWidth, kHeight, [](int, int) { return 0x80FF0000; });
    Modal* dialog = new Modal(journal, "dialog");
    manager->PushModal(dialog);
    TImage* image = new TImage;
    dialog->AddChild(image, false);
    image->SetImage(TTexture::Get("pics/veil", TTexture::kForceAlpha), 1.0f);
    Filled(dialog, "panel", kGreen, 100, 80, 120, 80);
    std::vector<std::vector<uint32_t>> frames;
    for (int i = 0; i < 3; ++i) {
        clock.Advance(100);
        manager->Invalidate();
        manager->HandleEvent(Event(kEventTick));
        frames.push_back(Picture());
    }
    for (size_t i = 1; i < frames.size(); ++i) {
        size_t changed = 0;
        for (size_t p = 0; p < frames[0].size(); ++p) changed += frames[i][p] != frames[0][p] ? 1 : 0;
        EXPECT_EQ(changed, 0u) << "pixels of frame " << i + 1 << " unlike the first's";
    }
    const uint32_t halfRed = frames[0][size_t(10) * kWidth + 10];
    EXPECT_NEAR(int((halfRed >> 16) & 0xFF), 0x80, 1) << std::hex << halfRed;
    EXPECT_EQ(halfRed & 0xFFFF, 0u) << std::hex << halfRed;
    EXPECT_EQ(Pixel(150, 120), kGreen);
}

}  // namespace
