// The platform's cursor on a display over the scripted device: the built-in arrow, remembered
// cursors, display rebuilds and shutting down while textures are still held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "framework/core/TAssetManager.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TSettingsMap.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TPlatformDisplayHost.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/KeepWorkingFolder.h"

namespace {

// Each test gets a fresh platform whose working folder and user data live in a temporary folder, a
// renderer on the fake device, and an open 800 x 600 window. `device` and `display` point into
// objects the renderer owns.
class PlatformCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        // Sets XDG_DATA_HOME so the folders set up below are made inside the scratch folder, and
        // no test touches a real user folder.
        setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
        const TString line = ("-wd=\"" + scratch.Path() + "\"").c_str();
        auto application = TPlatformImpl::Create(line, true, VersionBlock{"Cursor Test", "cursortest", {1, 0, 0, 0}});
        ASSERT_NE(application, nullptr);
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
        auto d = std::make_unique<FakeGpuDevice>();
        // The raw pointer is taken before ownership moves into the renderer, which keeps the
        // device alive for the test.
        device = d.get();
        display = &TRenderer::CreateInstance(std::move(d), std::make_unique<TPlatformDisplayHost>())->GetDisplay();
        // Opening the display loads the built-in arrow, which the tests below look up.
        platform->SetDisplay(800, 600, false);
        ASSERT_TRUE(device->HasDisplay());
    }
    void TearDown() override {
        // A test may already have shut down and reset the platform (see
        // TexturesHeldPastShutDownAreLetGoQuietly), so shutdown only runs while it is still held.
        if (platform) platform->Shutdown();
        TSettingsMap::Clear();
    }
    // The cursor image the next present shows at the given game position.
    GpuSurface PresentedCursorAt(int x, int y) {
        // The move and a full begin/end draw make the fake device record the cursor image it
        // presented.
        display->MouseMoved(x, y);
        EXPECT_TRUE(display->BeginDraw(true));
        display->EndDraw(true);
        return device->presentedCursor;
    }
    std::shared_ptr<TTexture> BuiltIn() {
        return AssetCast<TTexture>(platform->GetAssetManager()->FindAsset("__systemcursor__.png:s:tex").get());
    }

    // Declared first, so it is built before every other member and destroyed after all of them.
    const KeepWorkingFolder keepWorkingFolder;
    os::TemporaryFolder scratch;
    std::unique_ptr<TPlatform> platform;
    FakeGpuDevice* device = nullptr;
    TPlatformData* display = nullptr;
};

TEST_F(PlatformCursorTest, TheFirstDisplayShowsTheBuiltInArrowLoadedOnce) {
    const std::shared_ptr<TTexture> arrow = BuiltIn();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsSlow());
    EXPECT_EQ(arrow->GetWidth(), 32);
    EXPECT_EQ(arrow->GetHeight(), 32);
    const GpuSurface surface = arrow->GetSurface();
    EXPECT_EQ(PresentedCursorAt(100, 100), surface);

    // Its picture: pure white (transparent) around a black tip at the hot spot.
    uint32_t* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(arrow->Lock(&pixels, &pitch));
    // The top byte is masked off so only colour is compared. `pitch` counts pixels per row here,
    // so [2 * pitch + 2] is the pixel at (2, 2), the hot spot passed below.
    EXPECT_EQ(pixels[0] & 0x00FFFFFF, 0x00FFFFFFu);
    EXPECT_EQ(pixels[2 * pitch + 2] & 0x00FFFFFF, 0u);
    EXPECT_EQ(pixels[10 * pitch + 4] & 0x00FFFFFF, 0x00FEFEFEu) << "the arrow's own white is not the key";
    arrow->Unlock();

    // A null image returns to the arrow. The same asset with the same surface shows it was reused,
    // not loaded again.
    platform->SetCursor(nullptr, 2, 2, 0);
    EXPECT_EQ(BuiltIn(), arrow);
    EXPECT_EQ(arrow->GetSurface(), surface) << "not loaded again";
}

TEST_F(PlatformCursorTest, AnImageReplacesTheArrowAndNoneBringsItBack) {
    const GpuSurface arrow = PresentedCursorAt(100, 100);
    const std::shared_ptr<TTexture> hand = TTexture::Create(16, 16, true);
    ASSERT_NE(hand, nullptr);
    platform->SetCursor(hand, 1, 1, 0);
    EXPECT_EQ(PresentedCursorAt(120, 100), hand->GetSurface());
    platform->SetCursor(nullptr, 2, 2, 0);
    // The arrow's surface captured before the hand was set is presented again.
    EXPECT_EQ(PresentedCursorAt(130, 100), arrow);
}

TEST_F(PlatformCursorTest, AfterADisplayRebuildThePresentedCursorIsALiveSurface) {
    const GpuSurface before = PresentedCursorAt(100, 100);
    // Rebuilds the display at the same size; surfaces of the old display are released.
    display->SetDisplay(800, 600, false, true, false, false);
    GpuSurfaceDesc desc;
    // The fake device cannot describe a handle that was released.
    EXPECT_FALSE(device->DescribeSurface(before, &desc)) << "released with the old display";
    const GpuSurface after = PresentedCursorAt(100, 100);
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_TRUE(device->DescribeSurface(after, &desc));
    EXPECT_EQ(desc.width, 32);
}

TEST_F(PlatformCursorTest, TexturesHeldPastShutDownAreLetGoQuietly) {
    std::shared_ptr<TTexture> arrow = BuiltIn();
    std::shared_ptr<TTexture> blank = TTexture::Create(8, 8, true);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(blank, nullptr);
    // The platform is shut down and destroyed while the test still holds both textures.
    platform->Shutdown();
    platform.reset();
    EXPECT_EQ(arrow->GetSurface(), 0u);
    EXPECT_EQ(blank->GetSurface(), 0u);
    // Restore after shutdown gives no surface back.
    blank->Restore();
    EXPECT_EQ(blank->GetSurface(), 0u);
    // The last references go only after the platform is gone, and dropping them must not fail.
    arrow.reset();
    blank.reset();
}

}  // namespace
