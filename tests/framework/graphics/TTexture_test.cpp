// Textures on the scripted device: finding files, keys, sizes, masks, release and restore, and
// the device's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/core/TAssetMap.h"
#include "framework/graphics/TDxTextureData.h"
#include "tests/framework/graphics/TextureTestSupport.h"

namespace {

using Options = TTextureData::Option;

// Open sets up the scripted device and display that each test's textures are made on.
class TextureTest : public FakeRendererTest {};

TEST_F(TextureTest, NamesFindTheirFilesAndCarryTheirOptions) {
    Open();
    PublishedFile bothPng("pics/both.png", FlatPng(4, 2, {255, 0, 0, 255}));
    PublishedFile bothJpg("pics/both.jpg", FlatJpeg(4, 2, {0, 255, 0}));
    PublishedFile onlyJpg("pics/onlyjpg.jpg", FlatJpeg(8, 8, {0, 0, 255}));
    PublishedFile notPng("pics/other.jpg", FlatJpeg(8, 8, {0, 0, 255}));
    PublishedFile wide("pics/wide.png", FlatPng(1025, 1, {1, 2, 3, 255}));
    struct Case {
        const char* name;
        const char* file;  // null: the load fails
        uint32_t set = 0;
        uint32_t clear = 0;
    };
    // Without an extension, a name finds the PNG before the JPEG. A name with an extension finds
    // only that file. The 1025-pixel-wide image is refused unless ?slow asks for a plain
    // system-memory texture. Options can be separated by a space or a comma, and asking for alpha
    // overrides kForceNoAlpha. A .gif is not loaded.
    const Case cases[] = {
        {"pics/both", "pics/both.png", 0, Options::kPlain},
        {"pics/onlyjpg", "pics/onlyjpg.jpg"},
        {"pics/other.png", nullptr},
        {"pics/missing", nullptr},
        {"pics/wide", nullptr},
        {"pics/wide?slow", "pics/wide.png", Options::kPlain | Options::kSystemMemory},
        {"pics/both?simple", "pics/both.png", Options::kPlain, Options::kSystemMemory},
        {"pics/both?alpha mipmap", "pics/both.png", Options::kAlpha | Options::kMipmap, Options::kAlphaFromImage},
        {"pics/both?mipmap,alpha", "pics/both.png", Options::kAlpha | Options::kMipmap, Options::kAlphaFromImage},
        {"pics/both.gif", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is requested with kForceNoAlpha, which the options in the name may still
        // override.
        const std::shared_ptr<TTexture> texture = TTexture::Get(c.name, TTexture::kForceNoAlpha);
        if (!c.file) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetData()->GetFileName().CStr(), c.file);
        EXPECT_EQ(texture->GetData()->GetOptions() & c.set, c.set);
        EXPECT_EQ(texture->GetData()->GetOptions() & c.clear, 0u);
    }
    EXPECT_TRUE(log.Has("pics/wide.png is 1025x1, more than 1024 pixels on a side")) << "refused before decoding";
}

TEST_F(TextureTest, SameRequestFindsTheLiveTextureAndOtherFlagsMakeAnother) {
    Open();
    PublishedFile file("pics/ghost.png", FlatPng(4, 4, {9, 9, 9, 100}));
    PublishedFile mask("pics/ghostmask.png", FlatPng(4, 4, {255, 0, 0, 255}));
    const std::shared_ptr<TTexture> plain = TTexture::Get("pics/ghost", 0);
    ASSERT_NE(plain, nullptr);
    // The same name and flags return the texture that is already live.
    EXPECT_EQ(TTexture::Get("pics/ghost", 0), plain);
    EXPECT_EQ(TTexture::Get("pics\\ghost", 0), plain) << "either separator names the same texture";
    struct Case {
        const char* name;
        std::shared_ptr<TTexture> texture;
        bool alpha;
    };
    // The ghost image has alpha 100, so alpha taken from the image is on. Each other request
    // (forced alpha, no alpha, mipmaps, slow, masked) gives its own texture, and all six are
    // distinct.
    const Case cases[] = {
        {"alpha from the image", plain, true},
        {"alpha forced on", TTexture::Get("pics/ghost", TTexture::kForceAlpha), true},
        {"alpha forced off", TTexture::Get("pics/ghost", TTexture::kForceNoAlpha), false},
        {"mipmapped", TTexture::Get("pics/ghost", TTexture::kMipmap), true},
        {"slow", TTexture::GetSlow("pics/ghost"), true},
        {"masked", TTexture::GetMasked("pics/ghost", "pics/ghostmask", 0), true},
    };
    std::set<TTexture*> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.texture, nullptr);
        EXPECT_EQ(c.texture->HasAlpha(), c.alpha);
        distinct.insert(c.texture.get());
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
    // Slow and masked requests also find their live textures again.
    EXPECT_EQ(TTexture::GetSlow("pics/ghost"), cases[4].texture);
    EXPECT_EQ(TTexture::GetMasked("pics/ghost", "pics/ghostmask", 0), cases[5].texture);

    // A texture nobody holds any more is loaded again.
    GpuSurface before = 0;
    {
        // Once the only holder goes out of scope, the texture is gone, and the same request loads
        // a new one with a new surface.
        const std::shared_ptr<TTexture> once = TTexture::Get("pics/ghost", TTexture::kForceAlpha | TTexture::kMipmap);
        ASSERT_NE(once, nullptr);
        before = once->GetSurface();
    }
    const std::shared_ptr<TTexture> again = TTexture::Get("pics/ghost", TTexture::kForceAlpha | TTexture::kMipmap);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetSurface(), before);
}

// Each blank texture is registered with the asset manager under its address in hex followed by
// ":tex:r". 200 of them raise the count by 200, and the count returns when the vector is
// destroyed. Even-numbered blanks have alpha.
TEST_F(TextureTest, BlankTexturesAreDistinctAndWithdrawnWhenTheyGo) {
    Open();
    const int before = assets.GetAssetCount();
    {
        std::vector<std::shared_ptr<TTexture>> blanks;
        std::set<TTexture*> distinct;
        for (int i = 0; i < 200; ++i) {
            blanks.push_back(TTexture::Create(8, 4, i % 2 == 0));
            ASSERT_NE(blanks.back(), nullptr);
            distinct.insert(blanks.back().get());
            EXPECT_EQ(AssetCast<TTexture>(assets.FindAsset(TString::Format("%llx:tex:r", static_cast<unsigned long long>(
                                                                reinterpret_cast<uintptr_t>(blanks.back().get())))).get()),
                      blanks.back());
        }
        EXPECT_EQ(distinct.size(), blanks.size());
        EXPECT_EQ(assets.GetAssetCount(), before + 200);
        EXPECT_EQ(blanks[0]->GetWidth(), 8);
        EXPECT_EQ(blanks[0]->GetHeight(), 4);
        EXPECT_TRUE(blanks[0]->HasAlpha());
        EXPECT_FALSE(blanks[1]->HasAlpha());
    }
    EXPECT_EQ(assets.GetAssetCount(), before);
    // A zero or negative side gives no texture.
    EXPECT_EQ(TTexture::Create(0, 4, true), nullptr);
    EXPECT_EQ(TTexture::Create(4, -1, true), nullptr);
}

// A 100 x 60 image is decoded into a 128 x 128 square; the surface is as tall as the device needs,
// and texture coordinates reach as far as the image.
TEST_F(TextureTest, SurfaceSizeFollowsTheDevice) {
    // Width 100 grows to 128 either way. Height 60 grows to 64, or to 128 when the device only
    // takes squares. Texture coordinates stop at the image, so u is 100 / 128 = 0.78125.
    for (bool square : {true, false}) {
        SCOPED_TRACE(square ? "square textures only" : "any textures");
        Open([square](FakeGpuDevice& d, FakeDisplayHost&) { d.caps.squareTexturesOnly = square; });
        PublishedFile file("pics/hundred.png", FlatPng(100, 60, {50, 60, 70, 255}));
        const std::shared_ptr<TTexture> texture = TTexture::Get("pics/hundred", 0);
        ASSERT_NE(texture, nullptr);
        const int surfaceHeight = square ? 128 : 64;
        EXPECT_EQ(texture->GetWidth(), 100);
        EXPECT_EQ(texture->GetHeight(), 60);
        EXPECT_EQ(Describe(texture).width, 128);
        EXPECT_EQ(Describe(texture).height, surfaceHeight);
        EXPECT_EQ(texture->GetSurfaceSize(), (TPoint{128, square ? 128 : 64}));

        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        texture->DrawAt(400, 300, 1.0f, 1.0f, 0.0f, 0);
        renderer->End2d();
        renderer->EndDraw(false);
        ASSERT_EQ(device->lastVertices.size(), 4u);
        EXPECT_FLOAT_EQ(device->lastVertices[2].u, 100.0f / 128.0f);
        EXPECT_FLOAT_EQ(device->lastVertices[2].v, 60.0f / float(surfaceHeight));
        EXPECT_FLOAT_EQ(device->lastVertices[0].u, 0.0f);

        // A blank texture of that size is made square the same way, centred in the growth.
        const std::shared_ptr<TTexture> blank = TTexture::Create(100, 60, true);
        ASSERT_NE(blank, nullptr);
        auto* data = static_cast<TDxTextureData*>(blank->GetData());
        EXPECT_EQ(Describe(blank).width, square ? 128 : 100);
        EXPECT_EQ(Describe(blank).height, square ? 128 : 60);
        EXPECT_EQ(data->GetDevicePadX(), square ? 14 : 0);
        EXPECT_EQ(data->GetDevicePadY(), square ? 34 : 0);
        // The fixture is torn down and set up again so that the next iteration opens a device with
        // other caps.
        TearDown();
        SetUp();
    }
}

TEST_F(TextureTest, MaskGivesTheAlphaFromItsRed) {
    Open();
    PublishedFile colour("pics/colour.png", FlatPng(4, 4, {10, 20, 30, 255}));
    PublishedFile mask("pics/mask.png", EncodePng(RgbaPng(4, 4, [](int x, int) {
                           return std::array<uint8_t, 4>{uint8_t(x * 60), 0, 0, 255};
                       })));
    PublishedFile bigMask("pics/bigmask.png", FlatPng(8, 8, {7, 0, 0, 255}));
    PublishedFile jpgFirst("pics/either.jpg", FlatJpeg(4, 4, {200, 0, 0}));
    PublishedFile pngSecond("pics/either.png", FlatPng(4, 4, {50, 0, 0, 255}));
    PublishedFile pngOnly("pics/pngonly.png", FlatPng(4, 4, {90, 0, 0, 255}));
    struct Case {
        const char* mask;
        int alphaAt[4];  // along the top row; -1: the load fails
        int tolerance = 0;
    };
    // The mask's red becomes the alpha: x * 60 gives 0, 60, 120, 180. Without an extension the
    // mask's JPEG is used before its PNG, and JPEG is lossy, hence the tolerance of 3. A mask of
    // another size is logged and leaves the alpha at 255. A missing mask gives no texture.
    const Case cases[] = {
        {"pics/mask.png", {0, 60, 120, 180}},
        {"pics/mask", {0, 60, 120, 180}},
        {"pics/either", {200, 200, 200, 200}, 3},
        {"pics/pngonly", {90, 90, 90, 90}},
        {"pics/bigmask", {255, 255, 255, 255}},
        {"pics/nomask.png", {-1}},
        {"pics/nomask", {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const std::shared_ptr<TTexture> texture = TTexture::GetMasked("pics/colour", c.mask, 0);
        if (c.alphaAt[0] < 0) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->HasAlpha());
        int pitch = 0;
        const std::vector<uint32_t> pixels = Pixels(texture, &pitch);
        ASSERT_GE(pixels.size(), 4u);
        for (int x = 0; x < 4; ++x) {
            EXPECT_NEAR(int(pixels[x] >> 24), c.alphaAt[x], c.tolerance) << "x " << x;
            // 0x0A141E is the colour image's 10, 20, 30; the mask changes only alpha.
            EXPECT_EQ(pixels[x] & 0x00FFFFFF, 0x000A141Eu) << "the colour is the image's";
        }
    }
    EXPECT_TRUE(log.Has("Mask pics/bigmask.png (8x8) does not match image pics/colour.png (4x4)"));
}

TEST_F(TextureTest, ReleaseFreesTheSurfaceAndRestoreMakesItAgain) {
    Open();
    PublishedFile file("pics/art.png", EncodePng(RgbaPng(4, 2, [](int x, int y) {
                           return std::array<uint8_t, 4>{uint8_t(x * 50), uint8_t(y * 90), 7, 255};
                       })));
    const std::shared_ptr<TTexture> loaded = TTexture::Get("pics/art", 0);
    const std::shared_ptr<TTexture> blank = TTexture::Create(16, 8, true);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(blank, nullptr);
    int pitch = 0;
    const std::vector<uint32_t> image = Pixels(loaded, &pitch);
    uint32_t* pixels = nullptr;
    ASSERT_TRUE(blank->Lock(&pixels, &pitch));
    pixels[0] = 0xFF123456;
    blank->Unlock();

    const GpuSurface loadedSurface = loaded->GetSurface(), blankSurface = blank->GetSurface();
    // After ReleaseAll the textures have no surface, the device no longer knows the old handles,
    // and a lock fails.
    assets.ReleaseAll();
    for (const auto& texture : {loaded, blank}) EXPECT_EQ(texture->GetSurface(), 0u);
    GpuSurfaceDesc gone;
    EXPECT_FALSE(device->DescribeSurface(loadedSurface, &gone));
    EXPECT_FALSE(device->DescribeSurface(blankSurface, &gone));
    EXPECT_FALSE(loaded->Lock(&pixels, &pitch)) << "nothing to lock without a surface";

    // RestoreAll reloads a loaded texture from its file, pixel for pixel. A blank texture is
    // remade at its size, but what was written into it is lost.
    assets.RestoreAll();
    EXPECT_EQ(Pixels(loaded, &pitch), image) << "loaded again from its file";
    EXPECT_EQ(Describe(blank).width, 16);
    EXPECT_EQ(blank->GetWidth(), 16);
    EXPECT_EQ(Pixels(blank, &pitch)[0], 0u) << "a blank texture comes back blank";
}

TEST_F(TextureTest, FailedRestoreIsLoggedAndAsksForADisplayRestoreOnlyWhenTheFileIsThere) {
    Open();
    // The two files are held through pointers so that each case can replace or remove them.
    std::unique_ptr<PublishedFile> colour, mask;
    // The old file withdraws its name when it goes, so it goes first.
    auto publish = [](std::unique_ptr<PublishedFile>& file, const char* name, std::vector<uint8_t> bytes) {
        // Destroying a published file withdraws its name, so the old file goes before the new one
        // is published under the same name.
        file.reset();
        if (!bytes.empty()) file = std::make_unique<PublishedFile>(name, std::move(bytes));
    };
    const std::vector<uint8_t> spoilt = {'x'};
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TTexture>()> make;
        std::function<void()> spoil;
        const char* line;
        bool restoreRequested;
    };
    // Three CreateSurface failures use up every surface kind a blank texture can fall back to. A
    // file that is gone is logged without asking for a display restore. A spoilt file or mask asks
    // for one, and the log line for a mask names both files.
    const Case cases[] = {
        {"blank", [] { return TTexture::Create(16, 8, true); },
         [this] { device->FailNext("CreateSurface", GpuResult::Failed, 3); },
         "TDxTextureData::Restore: Failed to restore 16x8 texture (16,8)", true},
        {"file gone", [] { return TTexture::Get("pics/c", 0); }, [&] { publish(colour, "pics/c.png", {}); },
         "TDxTextureData::Restore: Failed to restore from file pics/c.png.", false},
        {"file spoilt", [] { return TTexture::Get("pics/c", 0); }, [&] { publish(colour, "pics/c.png", spoilt); },
         "TDxTextureData::Restore: Failed to restore from file pics/c.png.", true},
        {"mask spoilt", [] { return TTexture::GetMasked("pics/c", "pics/m", 0); },
         [&] { publish(mask, "pics/m.png", spoilt); },
         "TDxTextureData::Restore: Failed to restore from file pics/c.png and pics/m.png.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publish(colour, "pics/c.png", FlatPng(4, 4, {1, 2, 3, 255}));
        publish(mask, "pics/m.png", FlatPng(4, 4, {1, 2, 3, 255}));
        // The display is set again so that each case starts with no restore requested, as asserted
        // next.
        display->SetDisplay(800, 600, false, true, false, false);
        ASSERT_FALSE(display->IsRestoreRequested());
        const std::shared_ptr<TTexture> texture = c.make();
        ASSERT_NE(texture, nullptr);
        texture->Release();
        c.spoil();
        texture->Restore();
        EXPECT_EQ(texture->GetSurface(), 0u);
        EXPECT_TRUE(log.Has(c.line)) << log.Text();
        EXPECT_EQ(display->IsRestoreRequested(), c.restoreRequested);
    }
}

TEST_F(TextureTest, SurfaceKindsFallBackOneAfterAnother) {
    Open();
    PublishedFile translucent("pics/see.png", FlatPng(4, 4, {1, 2, 3, 100}));
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TTexture>()> make;
        int failures;
        bool made;
        bool alpha, renderTarget, systemMemory;
    };
    const auto alphaTarget = [] { return TTexture::Create(16, 16, true); };
    const auto opaqueTarget = [] { return TTexture::Create(16, 16, false); };
    const auto slowWithAlpha = [] { return TTexture::GetSlow("pics/see"); };
    // With n CreateSurface failures, the nth fallback kind is made. An alpha target stays a render
    // target after one failure, loses that after two, and none is made after three. An opaque
    // target moves to system memory after one failure, and none is made after two. A slow texture
    // loses alpha after two failures and is never a render target.
    const Case cases[] = {
        {"alpha render target", alphaTarget, 0, true, true, true, false},
        {"alpha render target, built format", alphaTarget, 1, true, true, true, false},
        {"alpha render target, not a render target", alphaTarget, 2, true, true, false, false},
        {"alpha render target, nothing left", alphaTarget, 3, false, false, false, false},
        {"opaque render target", opaqueTarget, 0, true, false, true, false},
        {"opaque render target, other memory", opaqueTarget, 1, true, false, true, true},
        {"opaque render target, nothing left", opaqueTarget, 2, false, false, false, false},
        {"plain with alpha, built format", slowWithAlpha, 1, true, true, false, true},
        {"plain with alpha, without alpha", slowWithAlpha, 2, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->FailNext("CreateSurface", GpuResult::Failed, c.failures);
        const std::shared_ptr<TTexture> texture = c.make();
        if (!c.made) {
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        const GpuSurfaceDesc desc = Describe(texture);
        EXPECT_EQ(desc.alpha, c.alpha);
        EXPECT_EQ(desc.renderTarget, c.renderTarget);
        EXPECT_EQ(desc.systemMemory, c.systemMemory);
    }
    EXPECT_TRUE(log.Has("SURFACE request FAILED to get DDPF_ALPHAPIXELS."));
}

TEST_F(TextureTest, RunningOutOfVideoMemorySwitchesToLowMemoryVideo) {
    struct Case {
        const char* name;
        std::function<void(FakeGpuDevice&)> script;
        bool made;
        const char* line;
    };
    // Too little free memory still makes the texture, but the display switches to low-memory
    // video. An OutOfVideoMemory result on all three attempts gives no texture. Either way the
    // switch is saved in the host's settings.
    const Case cases[] = {
        {"too little free memory for a render target", [](FakeGpuDevice& d) { d.caps.freeVideoMemory = 1000; }, true,
         "TDxTextureData::CreateSurface: Out of Memory in 32 bit mode. Tagging to restart."},
        {"the device says so", [](FakeGpuDevice& d) { d.FailNext("CreateSurface", GpuResult::OutOfVideoMemory, 3); },
         false, "OutOfVideoMemory triggered!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.script(*device);
        const std::shared_ptr<TTexture> texture = TTexture::Create(64, 64, true);
        EXPECT_EQ(texture != nullptr, c.made);
        EXPECT_TRUE(log.Has(c.line)) << log.Text();
        EXPECT_TRUE(display->IsLowMemoryVideo());
        EXPECT_NE(host->settings.find("LowMemoryVideo=\"1\""), std::string::npos);
        TearDown();
        SetUp();
    }
}

TEST_F(TextureTest, LostSurfacesAreMadeAgainLater) {
    Open();
    // A lost surface still gives a texture, only without a surface until Restore.
    device->FailNext("CreateSurface", GpuResult::SurfaceLost);
    const std::shared_ptr<TTexture> lost = TTexture::Create(8, 8, true);
    ASSERT_NE(lost, nullptr) << "a lost device is not a failure";
    EXPECT_EQ(lost->GetSurface(), 0u);
    lost->Restore();
    EXPECT_NE(lost->GetSurface(), 0u);

    // Clearing a lost surface restores the surfaces and clears again.
    device->ClearCalls();
    // A lost surface during the fill restores all surfaces once and fills a second time.
    device->FailNext("ColourFill", GpuResult::SurfaceLost);
    ASSERT_NE(TTexture::Create(8, 8, true), nullptr);
    EXPECT_EQ(device->CountCalls("RestoreAllSurfaces"), 1);
    EXPECT_EQ(device->CountCalls("ColourFill"), 2);
}

// What textures hold is their device surfaces as the device made them: grown to squares here, in
// 16-bit words on a low-memory display, a third more with mipmaps, nothing once released; the
// asset manager sums its live textures.
TEST_F(TextureTest, ResidentBytesAreTheDeviceSurfacesOfTheLiveTextures) {
    struct Case {
        const char* name;
        int bitsPerPixel;
        uint32_t getFlags;
        size_t picture;
        size_t blank;
    };
    // The 100 by 60 picture takes a 128 by 128 square, 65536 bytes at 32 bits. Mipmaps add a
    // third, 262144 / 3 = 87381 bytes. 16-bit halves the picture to 32768. The 16 by 8 blank
    // becomes 16 by 16, 1024 or 512 bytes.
    for (const Case& c : {Case{"32-bit", 32, 0, 128 * 128 * 4, 16 * 16 * 4},
                          Case{"mipmapped", 32, TTexture::kMipmap, 128 * 128 * 4 * 4 / 3, 16 * 16 * 4},
                          Case{"16-bit", 16, 0, 128 * 128 * 2, 16 * 16 * 2}}) {
        SCOPED_TRACE(c.name);
        Open([&c](FakeGpuDevice& d, FakeDisplayHost& h) {
            d.caps.squareTexturesOnly = true;
            if (c.bitsPerPixel == 16) {
                d.modes = {{800, 600, 16}};
                h.settings = "<Settings LowMemoryVideo=\"1\"/>";
            }
        });
        PublishedFile file("pics/hundred.png", FlatPng(100, 60, {50, 60, 70, 255}));
        const std::shared_ptr<TTexture> picture = TTexture::Get("pics/hundred", c.getFlags);
        std::shared_ptr<TTexture> blank = TTexture::Create(16, 8, true);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(blank, nullptr);
        EXPECT_EQ(picture->GetResidentBytes(), c.picture);
        EXPECT_EQ(blank->GetResidentBytes(), c.blank);
        EXPECT_EQ(assets.GetResidentBytes(TTexture::TypeKey()), c.picture + c.blank);
        // The total for all assets equals the total for textures, so no other asset here holds
        // bytes.
        EXPECT_EQ(assets.GetResidentBytes(TTexture::TypeKey()), assets.GetResidentBytes(TAsset::TypeKey()));

        blank.reset();
        EXPECT_EQ(assets.GetResidentBytes(TTexture::TypeKey()), c.picture) << "a texture gone holds nothing";
        assets.ReleaseAll();
        EXPECT_EQ(picture->GetResidentBytes(), 0u) << "released: no surface";
        EXPECT_EQ(assets.GetResidentBytes(TTexture::TypeKey()), 0u);
        TearDown();
        SetUp();
    }
}

// On a 16-bit display surfaces are not 32-bit words: a lock converts the image into a buffer of its
// own size and the unlock writes it back.
TEST_F(TextureTest, LockOnASixteenBitSurfaceConvertsAndWritesBack) {
    // A 16-bit mode together with the low-memory setting makes the display 16-bit.
    Open([](FakeGpuDevice& d, FakeDisplayHost& h) {
        d.modes = {{800, 600, 16}};
        h.settings = "<Settings LowMemoryVideo=\"1\"/>";
    });
    ASSERT_EQ(display->GetDisplayDepth(), 16);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "with alpha" : "opaque");
        const std::shared_ptr<TTexture> texture = TTexture::Create(6, 3, alpha);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(Describe(texture).bitsPerPixel, 16);
        uint32_t* pixels = nullptr;
        int pitch = 0;
        ASSERT_TRUE(texture->Lock(&pixels, &pitch));
        // The buffer handed out has the texture's own 6-pixel width as its pitch.
        EXPECT_EQ(pitch, 6);
        EXPECT_EQ(pixels[0], alpha ? 0u : 0xFF000000u);
        pixels[pitch * 2 + 5] = 0x40ABCDEF;
        texture->Unlock();
        uint32_t back = 0;
        ASSERT_EQ(device->ReadPixels(texture->GetSurface(), {5, 2, 6, 3}, &back), GpuResult::Ok);
        // With alpha, the written pixel reads back unchanged. Without alpha, its alpha comes back
        // as 0xFF.
        EXPECT_EQ(back, alpha ? 0x40ABCDEFu : 0xFFABCDEFu);
    }
}

// Asset maps load a name they are given without an asset as a texture while a display exists.
TEST_F(TextureTest, AssetMapsLoadTexturesByName) {
    Open();
    PublishedFile file("pics/map.png", FlatPng(4, 4, {1, 2, 3, 255}));
    // While a renderer exists, TAssetMap loads a bare name as a texture, the same object that
    // TTexture::Get returns.
    TAssetMap map;
    map.Load("pics/map");
    const std::shared_ptr<TTexture> texture = AssetCast<TTexture>(map.Find("pics/map").get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, TTexture::Get("pics/map", 0));
    TRenderer::DestroyInstance();
    TAssetMap later;
    later.Load("pics/map");
    EXPECT_EQ(later.Find("pics/map"), nullptr) << "no display, no texture loader";
}

// A picture asked for that is not there is logged by the file looked for: the screen would only
// show a hole.
TEST_F(TextureTest, AMissingPictureIsLoggedByItsFile) {
    Open();
    // The log names the file looked for: options such as ?slow are left out, and an extension that
    // was given is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"pics/absent", "Texture not found: pics/absent"},
        {"pics/absent.png", "Texture not found: pics/absent.png"},
        {"pics/absent?slow", "Texture not found: pics/absent"},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TTexture::Get(name, 0), nullptr);
        EXPECT_TRUE(log.Has(line)) << log.Text();
    }
}

// Sounds and meshes reach an asset map by the same names: the texture loader leaves names with
// their extension to the loaders of their kind, with no complaint about a picture.
TEST_F(TextureTest, AssetMapsLeaveSoundAndMeshNamesToTheirLoaders) {
    Open();
    PublishedFile sound("sfx/click.ogg", {'O', 'g', 'g', 'S', 0, 2});
    PublishedFile picture("sfx/click.png", FlatPng(4, 4, {1, 2, 3, 255}));
    TAssetMap map;
    // Names with a sound or mesh extension, including one with a query, are left to other loaders,
    // even when a PNG of the same base name exists.
    for (const char* name : {"sfx/click.ogg?group=1000", "sfx/click.ogg", "sfx/gone.ogg", "m/none.mesh"}) {
        SCOPED_TRACE(name);
        map.Load(name);
        EXPECT_EQ(AssetCast<TTexture>(map.Find(name).get()), nullptr);
    }
    EXPECT_FALSE(log.Has("neither a PNG nor a JPEG")) << log.Text();
    EXPECT_FALSE(log.Has("Texture not found")) << log.Text();
    // Without an extension, the same base name loads sfx/click.png.
    map.Load("sfx/click");
    EXPECT_NE(AssetCast<TTexture>(map.Find("sfx/click").get()), nullptr) << "a name without extension is a picture";
}

TEST_F(TextureTest, TexturesOutliveTheDisplayWithoutTouchingIt) {
    Open();
    PublishedFile file("pics/keep.png", FlatPng(4, 4, {1, 2, 3, 255}));
    std::shared_ptr<TTexture> loaded = TTexture::Get("pics/keep", 0);
    std::shared_ptr<TTexture> blank = TTexture::Create(4, 4, true);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(blank, nullptr);
    // Once the renderer is destroyed, the textures report no surface, locks fail, the other calls
    // do nothing, and Create returns null.
    TRenderer::DestroyInstance();
    // Everything a texture can be asked now finds no device and does nothing.
    EXPECT_EQ(loaded->GetSurface(), 0u);
    uint32_t* pixels = nullptr;
    int pitch = 0;
    EXPECT_FALSE(blank->Lock(&pixels, &pitch));
    loaded->Release();
    loaded->Restore();
    loaded->Blt(0, 0, nullptr, blank);
    loaded->DrawAt(1, 1, 1, 1, 0, 0);
    EXPECT_EQ(loaded->GetSurface(), 0u);
    EXPECT_EQ(TTexture::Create(4, 4, true), nullptr) << "no display, no new texture";
}

}  // namespace
