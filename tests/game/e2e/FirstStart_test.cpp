// A first start of the shipped game: the splash, the name of the first player typed into the name
// dialog, the menu greeting her, the effects volume set and kept in the options, and the window
// closed with a "yes".
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "GameDriver.h"
#include "TourSteps.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TSlider.h"
#include "game/app/CGameMain.h"

namespace {

TEST(FirstStart, NameTypedGreetedOptionsSavedAndQuit) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    const char* kMenu = "scripts/menustate.lua";
    float effectsLevel = -1.0f;
    game.scenario
        .Then(
            "the splash", [&] { return game.Settled(CGameMain::kSplashWindowName); }, [&] { game.TakeShot(); })
        .Then(
            "the name dialog", [&] { return game.Settled("entername_dialog"); },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("nameedit"));
                game.Type("Ada");
            })
        .Then(
            "the name typed", [&] { return GameDriver::TextOf("nameedit") == "Ada"; },
            [&] { EXPECT_TRUE(run.Click("enterok")); })
        .Then(
            "the menu's greeting", [&] { return game.Settled(kMenu); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Ada!");
                EXPECT_TRUE(run.Click("options"));
            })
        .Then(
            "the options", [&] { return game.Settled("options_dialog"); },
            [&] {
                game.TakeShot();
                TSlider* effects = TSlider::Cast(GameDriver::Find("sfxlevelslider"));
                ASSERT_NE(effects, nullptr);
                TRect slider, thumb;
                effects->GetScreenRect(&slider);
                effects->GetThumb()->GetScreenRect(&thumb);
                // The press starts at the centre of the thumb. The release comes at two-fifths of
                // the slider's width on the same row. For example, a slider with left edge 100 and
                // width 300 gives a release at x = 220.
                const TPoint from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
                game.Drag(from, TPoint{slider.left + slider.Width() * 2 / 5, from.y});
            })
        .Then(
            "the effects slider moved",
            [&] {
                const TSlider* effects = TSlider::Cast(GameDriver::Find("sfxlevelslider"));
                // The step waits until the value has dropped below 0.6, which shows that the drag
                // has been taken.
                return effects && effects->GetValue() < 0.6f;
            },
            [&] {
                // The value is kept so the level the game stores can be checked against it.
                effectsLevel = TSlider::Cast(GameDriver::Find("sfxlevelslider"))->GetValue();
                EXPECT_TRUE(run.Click("optionsok"));
            })
        .Then(
            "the menu again", [&] { return game.Settled(kMenu); }, [&] { run.RequestClose(); })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("yes"));
            });

    std::string name, level, current;
    const int code = run.Run([&](TPlatform& platform) {
        const int result = GameMain(&platform, "");
        name = GameDriver::Stored("name", 0);
        level = GameDriver::Stored("soundlevel", 0);
        current = GameDriver::Stored("curuser", -1);
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(name, "Ada");
    // The stored level is the slider value times 1000, truncated. For example, 0.4127 is stored as
    // "412".
    EXPECT_EQ(level, std::to_string(int(effectsLevel * 1000.0)));
    EXPECT_NE(level, "750") << "the level moved";
    // The only player made is the first one, at index 0.
    EXPECT_EQ(current, "0");
    // Between the name dialog and the menu, the splash's picture that stood beneath the dialog.
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", "entername_dialog", "first_dialogs_backdrop",
                                                      kMenu, "options_dialog", kMenu, "yesno", kMenu}));
    game.ExpectShotsDistinct();
    // There is one shot for each of the five `TakeShot` calls: splash, name dialog, menu, options
    // and quit question.
    EXPECT_EQ(game.shots.size(), 5u);
}

// The caret blinks every 400 ms: this long shows it several times.
constexpr uint32_t kBlinks = 2000;
// This is the gap in milliseconds between the keys that `TypeSpaced` sends, so "Ada" lands over
// several blinks.
constexpr uint32_t kKeyInterval = 250;

// The one colour of the shipped veil, 0xAARRGGBB.
uint32_t ShippedVeilColour() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string file = (kShippedGameAssets / "ui/dialog_veil.png").string();
    // If the file cannot be read, a failure is recorded and 0 is returned as the veil.
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        ADD_FAILURE() << file << ": " << image.message;
        return 0;
    }
    // BGRA bytes read as one `uint32_t` on a little-endian machine give 0xAARRGGBB. The stride 0
    // passed next means the rows are packed.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(size_t(image.width) * image.height);
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << file;
    return pixels.empty() ? 0 : pixels[0];
}

// A colour of the screen (0xRRGGBB) with the veil laid over it.
uint32_t Veiled(uint32_t screen, uint32_t veil) {
    // The veil's top byte is its alpha. For example, alpha 128 gives about 0.502, and a screen
    // channel of 200 under a veil channel of 0 becomes int(200 × 0.498 + 0.5) = 100.
    const double alpha = double(veil >> 24) / 255.0;
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double under = double((screen >> shift) & 0xFF), over = double((veil >> shift) & 0xFF);
        out |= uint32_t(under * (1.0 - alpha) + over * alpha + 0.5) << shift;
    }
    return out;
}

int LargestChannelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    // This takes the largest absolute difference over the red, green and blue channels, ignoring
    // the top byte.
    for (int shift : {16, 8, 0}) gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
}

TRect ScreenRectOf(const char* name) {
    TRect rect;
    if (TWindow* window = GameDriver::Find(name))
        window->GetScreenRect(&rect);
    else
        ADD_FAILURE() << "no window " << name;
    // A missing window adds a failure and returns a default-constructed `TRect`.
    return rect;
}

// At the very first start the name dialog stands over the splash's picture, dimmed once by its
// veil, for as long as it waits: pictures of it taken seconds apart, as the caret blinks and a
// name is typed, differ only in the field and its OK button, which shows once there is a name.
TEST(FirstStart, TheNameDialogKeepsTheSplashPictureBeneathIt) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    std::vector<uint32_t> splash;
    std::vector<std::vector<uint32_t>> dialog;
    TRect frame, field, ok;
    uint32_t mark = 0;
    uint64_t frames = 0;
    // `took` reads the whole screen and restarts the timer from which the next wait counts.
    const auto took = [&] {
        dialog.push_back(game.ReadPicture());
        mark = run.Now();
    };
    game.scenario
        .Then(
            "the splash", [&] { return game.Settled(CGameMain::kSplashWindowName); },
            [&] { splash = game.ReadPicture(); })
        .Then(
            "the name dialog", [&] { return game.Settled("entername_dialog"); },
            [&] {
                took();
                frames = GameDriver::FramesDrawn();
                frame = ScreenRectOf("frame");
                field = ScreenRectOf("nameedit");
                ok = ScreenRectOf("enterok");
            })
        .Then(
            "the caret blinking", [&] { return run.Now() - mark >= kBlinks; },
            [&] {
                took();
                // Over 2000 ms, at least three frames must have been drawn.
                EXPECT_GE(GameDriver::FramesDrawn() - frames, 3u) << "the caret blinked in no frame";
                game.TypeSpaced("Ada", kKeyInterval);
            })
        .Then(
            "the name typed", [&] { return GameDriver::TextOf("nameedit") == "Ada" && !game.TypingSpaced(); },
            [&] { mark = run.Now(); })
        .Then(
            "the caret blinking after the name", [&] { return run.Now() - mark >= kBlinks; },
            [&] {
                took();
                EXPECT_TRUE(run.Click("enterok"));
            })
        .Then(
            "the menu", [&] { return game.Settled("scripts/menustate.lua"); }, [&] { run.RequestClose(); })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });
    game.ExpectCleanEnd(run.Run([](TPlatform& platform) { return GameMain(&platform, ""); }));

    // The splash picture must be full-screen, because it is indexed with the same `at` as the
    // dialog pictures.
    ASSERT_EQ(splash.size(), size_t(GameDriver::kScreenWidth * GameDriver::kScreenHeight));
    // There are three pictures: the dialog on arrival, after the caret blinked, and after the name
    // and more blinking.
    ASSERT_EQ(dialog.size(), 3u);
    // Pixels are stored in row-major order, so (x, y) is at y × width + x.
    const auto at = [](int x, int y) { return size_t(y) * GameDriver::kScreenWidth + size_t(x); };
    // Each later picture is compared with the first, skipping the field and the OK button.
    for (size_t shot = 1; shot < dialog.size(); ++shot) {
        int changed = 0;
        for (int y = 0; y < GameDriver::kScreenHeight; ++y)
            for (int x = 0; x < GameDriver::kScreenWidth; ++x)
                if (!field.Contains(TPoint{x, y}) && !ok.Contains(TPoint{x, y}) &&
                    dialog[shot][at(x, y)] != dialog[0][at(x, y)])
                    ++changed;
        EXPECT_EQ(changed, 0) << "picture " << shot + 1 << " differs from the first outside the field and OK";
    }
    // Outside the dialog's frame: the splash's picture under the veil, not a flat page.
    const uint32_t veil = ShippedVeilColour();
    int offThePicture = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < GameDriver::kScreenHeight; ++y)
        for (int x = 0; x < GameDriver::kScreenWidth; ++x) {
            if (frame.Contains(TPoint{x, y})) continue;
            // The top byte is masked off, so only the red, green and blue channels are compared
            // with the splash.
            const uint32_t shown = dialog[0][at(x, y)] & 0xFFFFFF;
            colours.insert(shown);
            // A tolerance of 2 per channel allows for rounding when the veil is blended.
            if (LargestChannelGap(shown, Veiled(splash[at(x, y)] & 0xFFFFFF, veil)) > 2) ++offThePicture;
        }
    EXPECT_EQ(offThePicture, 0) << "pixels beside the dialog that are not the splash's under the veil";
    // More than 100 distinct colours beside the dialog means the page is a picture rather than a
    // near-solid fill.
    EXPECT_GT(colours.size(), 100u) << "the page beside the dialog is all but flat";
    // The splash and the three dialog pictures are written under `TOUR_PICTURE_DIR/first_start`.
    const std::filesystem::path folder = std::filesystem::path(TOUR_PICTURE_DIR) / "first_start";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tour::SavePicture(folder / "splash.png", splash));
    for (size_t shot = 0; shot < dialog.size(); ++shot)
        EXPECT_TRUE(tour::SavePicture(folder / ("name_dialog_" + std::to_string(shot + 1) + ".png"), dialog[shot]));
}

}  // namespace
