// Making the display: the full-screen mode and depth, the driver chain's box, the device check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/CDisplay.h"
#include "framework/graphics/TDXContext.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

constexpr uint32_t kMegabyte = 1024 * 1024;

// Each case uses a fresh device, host and log. loggedDepth is the depth asked for, not the one
// used: asking for 24 with 32 and 16 on offer makes a 16-bit mode but logs 24. When no mode of 800
// x 600 and at least 15 bits is listed, the asked depth is used as it is. At least 16 MB of video
// memory keeps 32 bits. 0 MB is treated as unknown, and does not force 16.
TEST(CDisplayTest, FullScreenModeAndDepthTable) {
    struct Case {
        const char* name;
        std::vector<GpuDisplayMode> modes;
        int depthAsked;
        uint32_t freeVideoMemory;
        int modeDepth;   // the depth the display is made with
        int loggedDepth; // "Created screen at %d bpp."
    };
    const std::vector<Case> cases = {
        {"the depth asked for wins", {{800, 600, 16}, {800, 600, 32}}, 32, 64 * kMegabyte, 32, 32},
        {"24 asked, 32 and 16 offered: 16", {{800, 600, 32}, {800, 600, 16}}, 24, 64 * kMegabyte, 16, 24},
        {"no 16-bit mode: the first one found", {{800, 600, 24}, {800, 600, 32}}, 16, 64 * kMegabyte, 24, 16},
        {"modes of another size or below 15 bits do not count", {{1024, 768, 16}, {800, 600, 8}}, 32, 64 * kMegabyte,
         32, 32},
        {"8 MB of video memory: 16 bits", {{800, 600, 32}, {800, 600, 16}}, 32, 8 * kMegabyte, 16, 16},
        {"exactly 16 MB is enough", {}, 32, 16 * kMegabyte, 32, 32},
        {"unknown memory is no reason to drop", {}, 32, 0, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        FakeGpuDevice device;
        FakeDisplayHost host;
        device.modes = c.modes;
        device.caps.freeVideoMemory = c.freeVideoMemory;
        CDisplay display(device, host);
        ASSERT_EQ(display.CreateFullScreen(nullptr, 800, 600, c.depthAsked, 1), GpuResult::Ok);
        EXPECT_EQ(device.lastDisplay.depth, c.modeDepth);
        EXPECT_TRUE(log.Has("Created screen at " + std::to_string(c.loggedDepth) + " bpp.")) << log.Text();
    }
}

TEST(CDisplayTest, RunningOutOfDriversShowsTheBoxOnlyBeforeAnyDisplayWasMade) {
    const std::string sorry =
        "Error: Sorry, but this product isn't compatible with your display. Try using a different display, if you "
        "have the option.";
    LogCapture log;
    FakeGpuDevice device;
    FakeDisplayHost host;
    CDisplay display(device, host);

    // The first attempt fails before any display exists, so the box is shown once and Failed is
    // returned.
    device.FailNext("CreateDisplay", GpuResult::WrongMode);
    EXPECT_EQ(display.CreateFullScreen(nullptr, 800, 600, 32, 1), GpuResult::Failed);
    EXPECT_TRUE(log.Has("Failed to create screen at 32 bpp."));
    EXPECT_TRUE(log.Has("Failed to create a DirectDraw device after trying all GUIDs"));
    ASSERT_EQ(host.messages, std::vector<std::string>{sorry});

    // A success in between means the next failure counts as happening after a display was made.
    ASSERT_EQ(display.CreateFullScreen(nullptr, 800, 600, 32, 1), GpuResult::Ok);
    device.FailNext("CreateDisplay", GpuResult::Failed);
    EXPECT_EQ(display.CreateFullScreen(nullptr, 800, 600, 32, 1), GpuResult::Failed);
    EXPECT_EQ(host.messages.size(), 1u) << "no second box once a display was made";
    // The failed attempt also leaves the device without the display it had before.
    EXPECT_FALSE(device.HasDisplay());
}

TEST(TDXContextTest, DeviceWithoutTextures1024WideIsRefused) {
    struct Case {
        int maxWidth, maxHeight;
        bool made;
    };
    // Both maximum texture sizes must be at least 1024. 512 in either one refuses the device. The
    // device identifier is logged only when the context is made.
    for (const Case c : {Case{2048, 2048, true}, Case{1024, 1024, true}, Case{512, 2048, false}, Case{2048, 512, false}}) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        LogCapture log;
        FakeGpuDevice device;
        FakeDisplayHost host;
        device.caps.maxTextureWidth = c.maxWidth;
        device.caps.maxTextureHeight = c.maxHeight;
        TDXContext context(device, host);
        EXPECT_EQ(context.Create(nullptr, true, 800, 600, 32, 1), c.made);
        EXPECT_EQ(device.HasDisplay(), c.made);
        EXPECT_EQ(log.Has("TDXContext::Create - context does not support 1024x1024 textures! Failing!"), !c.made);
        EXPECT_EQ(log.Has("Device identifier:  \n  Driver: 'Fake driver'\n  Description: 'Scripted device'\n"
                          "  Version: '1.0'\n"),
                  c.made);
    }
}

}  // namespace
